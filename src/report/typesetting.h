#pragma once

#include <string_view>

#include "report/page.h"

namespace vemo {

enum class Alignment { kLeft, kCentre, kRight };

struct TextStyle {
  double size;
  Alignment alignment = Alignment::kLeft;
  bool bold = false;
};

/// The blank between a box's side and its text.
constexpr double kCellPadding = 3;
/// The height of a line, in the size of its text.
constexpr double kLineSpacing = 1.1;

/// Puts the whole of `text` into `box`. Text that is too long is set smaller and, unless it is
/// right-aligned as figures are, wrapped; it is never clipped.
void set_text(Page& page, const Box& box, std::string_view text, const TextStyle& style);

void rule_box(Page& page, const Box& box, bool heavy = false);

}  // namespace vemo
