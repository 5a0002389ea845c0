/*
 * Shows a page in a scroll area, painted in points by paint_page and scaled to pixels. The zoom is
 * remembered so that a resize can work out the scale again, while a new page keeps the scale and
 * starts at its top.
 */
#include "qt/page_view.h"

#include <QKeyEvent>
#include <QScrollBar>
#include <algorithm>
#include <utility>

#include "qt/printing.h"

namespace vemo {
namespace {

constexpr double kPixelsPerPoint = 96.0 / 72;
constexpr int kBorder = 12;

}  // namespace

class PageView::Sheet final : public QWidget {
 public:
  Page page;
  double scale = 1;

 private:
  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.scale(scale, scale);
    paint_page(painter, page);
  }
};

PageView::PageView(Paper paper) : paper_(paper), sheet_(new Sheet) {
  setObjectName("page");
  setBackgroundRole(QPalette::Dark);
  setAlignment(Qt::AlignCenter);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setWidget(sheet_);
}

void PageView::show_page(Page page) {
  sheet_->page = std::move(page);
  sheet_->update();
  verticalScrollBar()->setValue(0);
}

// A zoom of 150 gives 96 / 72 * 1.5 = 2 pixels for a point. The fitted scales start from
// maximumViewportSize(), which does not depend on whether the horizontal scroll bar is needed at
// the moment.
void PageView::set_zoom(int zoom) {
  zoom_ = zoom;
  const double to_width = (maximumViewportSize().width() - kBorder) / paper_.width;
  const double to_height = (maximumViewportSize().height() - kBorder) / paper_.height;
  sheet_->scale = zoom == kFitWidth  ? to_width
                  : zoom == kFitPage ? std::min(to_width, to_height)
                                     : kPixelsPerPoint * zoom / 100;
  sheet_->resize((QSizeF(paper_.width, paper_.height) * sheet_->scale).toSize());
}

void PageView::resizeEvent(QResizeEvent* event) {
  set_zoom(zoom_);
  QScrollArea::resizeEvent(event);
}

void PageView::keyPressEvent(QKeyEvent* event) {
  // The arrows scroll; the page keys turn pages, which is the window's business.
  if (event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown) {
    // An ignored key goes on to the parent, and so reaches PreviewWindow::keyPressEvent.
    event->ignore();
  } else {
    QScrollArea::keyPressEvent(event);
  }
}

}  // namespace vemo
