#pragma once

#include <QScrollArea>

#include "report/page.h"

namespace vemo {

/// One page on a dark ground, at some magnification.
class PageView final : public QScrollArea {
 public:
  // Beside these a zoom is a percentage of the paper's real size.
  static constexpr int kFitWidth = 0;
  static constexpr int kFitPage = -1;

  explicit PageView(Paper paper);

  void show_page(Page page);
  void set_zoom(int zoom);

 private:
  class Sheet;

  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

  Paper paper_;
  Sheet* sheet_;
  int zoom_ = kFitWidth;
};

}  // namespace vemo
