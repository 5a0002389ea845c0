/*
 * Lays texts into rows of cells and reads them back, keeping the two cells of a Chinese character
 * consistent when one of them is overwritten.
 */
#include "ui/text_grid.h"

#include <algorithm>
#include <iterator>

#include "files/utf8.h"

namespace vemo {

TextGrid::TextGrid(int rows, int columns) : cells_(rows, std::vector<std::string>(columns, " ")) {}

bool TextGrid::contains(Cell at) const {
  return at.row >= 0 && at.row < std::ssize(cells_) && at.column >= 0 &&
         at.column < std::ssize(cells_[at.row]);
}

void TextGrid::write(Cell at, std::string_view text) {
  for (const std::string_view character : characters_of(text)) {
    const int end = at.column + columns_of(character);
    if (!contains(at) || !contains({at.row, end - 1})) return;
    std::vector<std::string>& row = cells_[at.row];
    // Half a Chinese character cannot stay behind on either side.
    if (row[at.column].empty()) row[at.column - 1] = " ";
    if (end < std::ssize(row) && row[end].empty()) row[end] = " ";
    // Must come before the assignment: for a one-column character both lines mean the same cell,
    // and the other order would erase it.
    row[end - 1].clear();
    row[at.column] = character;
    at.column = end;
  }
}

void TextGrid::clear_row(int row) {
  if (contains({row, 0})) std::fill(cells_[row].begin(), cells_[row].end(), " ");
}

std::string TextGrid::row(int row) const {
  std::string text;
  for (const std::string& cell : cells_.at(row)) text += cell;
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

// The second cell of a Chinese character is empty, not a blank, so it ends the count too. Outside
// the grid the result is 0.
int TextGrid::room_at(Cell at) const {
  Cell end = at;
  while (contains(end) && cells_[end.row][end.column] == " ") ++end.column;
  return end.column - at.column;
}

}  // namespace vemo
