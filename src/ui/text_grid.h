#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ui/slot.h"

namespace vemo {

/// The text of a character window. What falls outside the grid is dropped.
class TextGrid {
 public:
  TextGrid(int rows, int columns);

  void write(Cell at, std::string_view text);
  void clear_row(int row);

  /// Without trailing blanks.
  std::string row(int row) const;
  /// How many blank cells follow from `at`, up to the next text or the edge.
  int room_at(Cell at) const;

 private:
  bool contains(Cell at) const;

  /// A Chinese character stands in the first of its two cells, and the second is empty.
  std::vector<std::vector<std::string>> cells_;
};

}  // namespace vemo
