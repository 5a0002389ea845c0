#pragma once

#include <string>
#include <vector>

// A laid-out page. All measures are points (1/72 inch) from the top left corner of the paper.

namespace vemo {

struct Paper {
  double width;
  double height;
};

constexpr Paper kA4Portrait{595, 842};
constexpr Paper kA4Landscape{842, 595};

struct Box {
  double left;
  double top;
  double width;
  double height;

  double right() const { return left + width; }
  double bottom() const { return top + height; }
};

/// One line of fixed-pitch text: `size` high, and half of `size` wide for each column.
struct PageText {
  double left;
  double top;
  double size;
  bool bold;
  std::string text;
};

struct PageRule {
  double from_x;
  double from_y;
  double to_x;
  double to_y;
  bool heavy = false;
};

struct Page {
  /// Lightly shaded, beneath all else.
  std::vector<Box> shades;
  std::vector<PageRule> rules;
  std::vector<PageText> texts;
};

}  // namespace vemo
