/*
 * Lays text out inside a box and draws the box's lines, both by appending to the page's lists.
 * set_text wraps the text for a trial size, measures it and tries again a little smaller until it
 * fits; only then does it place the lines, from the top down.
 */
#include "report/typesetting.h"

#include <algorithm>
#include <string>
#include <vector>

#include "files/utf8.h"

namespace vemo {
namespace {

constexpr double kShrinkStep = 0.97;
constexpr double kSmallestSize = 1;

std::vector<std::string> lines_of(std::string_view text, int columns) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    for (std::string& line : wrapped(text.substr(start, end - start), columns)) {
      lines.push_back(std::move(line));
    }
    start = end + 1;
  }
  return lines;
}

}  // namespace

void set_text(Page& page, const Box& box, std::string_view text, const TextStyle& style) {
  if (text.find_first_not_of(' ') == std::string_view::npos) return;
  const double room = box.width - 2 * kCellPadding;

  double size = style.size;
  std::vector<std::string> lines;
  const auto height = [&] { return static_cast<double>(lines.size()) * size * kLineSpacing; };
  for (;; size *= kShrinkStep) {
    // A column is half the size wide: a room of 60 at size 10 gives 12 columns. The small addition
    // keeps a quotient just under a whole number from losing a column in the cast.
    lines = lines_of(text, static_cast<int>(room / (size / 2) + 1e-6));
    const bool fits = style.alignment == Alignment::kRight ? lines.size() == 1 : true;
    // Below the smallest size the last attempt is taken as it is, so the loop ends even if nothing
    // fits.
    if ((fits && height() <= box.height) || size < kSmallestSize) break;
  }

  // Centres the block: one line of size 10 in a box 20 high is 11 high, so it starts 4.5 down,
  // plus 0.5 for half the extra line spacing.
  double top = box.top + (box.height - height()) / 2 + size * (kLineSpacing - 1) / 2;
  for (std::string& line : lines) {
    const double spare = room - columns_of(line) * size / 2;
    const double indent = style.alignment == Alignment::kRight    ? spare
                          : style.alignment == Alignment::kCentre ? spare / 2
                                                                  : 0;
    page.texts.push_back(
        {box.left + kCellPadding + indent, top, size, style.bold, std::move(line)});
    top += size * kLineSpacing;
  }
}

void rule_box(Page& page, const Box& box, bool heavy) {
  page.rules.push_back({box.left, box.top, box.right(), box.top, heavy});
  page.rules.push_back({box.left, box.bottom(), box.right(), box.bottom(), heavy});
  page.rules.push_back({box.left, box.top, box.left, box.bottom(), heavy});
  page.rules.push_back({box.right(), box.top, box.right(), box.bottom(), heavy});
}

}  // namespace vemo
