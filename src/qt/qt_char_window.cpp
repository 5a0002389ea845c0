/*
 * Shows character windows as CellCanvas widgets. CanvasWindow passes drawing calls on to the
 * canvas, and its waits run through the Desk until the canvas reports a departure or the close box
 * is pressed. OwnWindow puts the canvas in a scrolling dialog, while Overlay lays it over an
 * existing widget. The two factory functions at the end hand them out as CharWindow.
 */
#include "qt/qt_char_window.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <utility>

#include "qt/cell_canvas.h"
#include "qt/desk_dialog.h"
#include "qt/look.h"

namespace vemo {
namespace {

/// A canvas as a character window, wherever it lies.
class CanvasWindow : public CharWindow {
 public:
  CanvasWindow(Desk& desk, WindowStyle style) : desk_(desk), style_(std::move(style)) {}

  const WindowStyle& style() const override { return style_; }

  void say(Cell at, std::string_view text) override {
    canvas().say(at, text);
    last_said_ = at;
    desk_.stay_alive();
  }

  void clear_rows(int first, int last) override {
    for (int row = first; row <= last; ++row) canvas().clear_row(row);
  }

  void put(const Slot& slot) override { canvas().put(slot); }
  void put(const PushButton& button) override { canvas().put(button); }

  // Overwrites whatever text the departure carried with the widget's text, read after
  // finish_input() because that call can still change it.
  Departure edit(const Slot& slot, const std::string& text) override {
    SlotEdit& widget = canvas().open(slot, text);
    Departure departure = wait_at(widget);
    // However it was left, the slot keeps what the input method showed in it, once it has made
    // something of all the keys that it took there.
    desk_.finish_input(widget);
    departure.text = widget.text().toStdString();
    return departure;
  }

  Departure wait_on_button() override { return wait_at(canvas().focus_button()); }

  // Scrolls to the text said last, where the prompt presumably awaited stands. The first
  // close_box_pressed() throws away a press from before the wait; the one in the lambda ends it.
  KeyPress wait_key() override {
    bring_into_view(CellCanvas::area_of(last_said_, 1, 1));
    close_box_pressed();
    return desk_.wait_key([this] { return close_box_pressed(); });
  }

  void bell() override { QApplication::beep(); }

 protected:
  virtual CellCanvas& canvas() = 0;
  virtual void bring_into_view(const QRect& /*area*/) {}
  /// Whether it was since the last call.
  virtual bool close_box_pressed() { return false; }

 private:
  // A close box press leaves no departure in the canvas, so it comes back as kCancel.
  Departure wait_at(const QWidget& widget) {
    bring_into_view(widget.geometry());
    desk_.wait_until([this] { return canvas().departure() || close_box_pressed(); });
    return canvas().departure().value_or(Departure{.way = Departure::Way::kCancel});
  }

  Desk& desk_;
  WindowStyle style_;
  Cell last_said_;
};

class OwnWindow final : public CanvasWindow {
 public:
  OwnWindow(Desk& desk, const Folder& lj, const WindowStyle& style)
      : CanvasWindow(desk, style),
        dialog_(desk),
        view_(new QScrollArea(&dialog_)),
        canvas_(new CellCanvas(style.rows, style.columns, nullptr)) {
    dialog_.setObjectName("char_window");
    dialog_.set_title_bar(qt_text(style.title), style.close_box);
    dialog_.set_background(picture(lj, style.picture));
    dialog_.setWindowIcon(picture(lj, style.icon));

    if (style.courier) canvas_->setFont(courier_font());
    view_->setFrameShape(QFrame::NoFrame);
    view_->setFocusPolicy(Qt::NoFocus);
    // The scroll area takes ownership of the canvas and turns its background filling on, so
    // filling is turned off again after this call; otherwise the dialog's picture would be hidden.
    view_->setWidget(canvas_);
    view_->viewport()->setAutoFillBackground(false);
    canvas_->setAutoFillBackground(false);

    const QSize largest = largest_window(dialog_);
    const int bar = view_->verticalScrollBar()->sizeHint().width();
    // A canvas that is too tall gets a vertical bar, which costs width, and one that is too wide a
    // horizontal bar, which costs height. So the excess in one direction adds to the other.
    const QSize bars(canvas_->height() > largest.height() ? bar : 0,
                     canvas_->width() > largest.width() ? bar : 0);
    dialog_.setFixedSize((canvas_->size() + bars).boundedTo(largest));
    view_->resize(dialog_.size());
    dialog_.present_on_main_window();
  }

 private:
  CellCanvas& canvas() override { return *canvas_; }

  void bring_into_view(const QRect& area) override {
    view_->ensureVisible(area.left(), area.center().y(), 8 * kCellWidth, 3 * kCellHeight);
  }

  // The answer is taken first, so that it is used up even where the style has no close box.
  bool close_box_pressed() override { return dialog_.take_answer() && style().close_box; }

  // Must stand before `view_`, which is built as its child. Qt deletes the view and the canvas
  // with it.
  DeskDialog<> dialog_;
  QScrollArea* view_;
  CellCanvas* canvas_;
};

class Overlay final : public CanvasWindow {
 public:
  Overlay(Desk& desk, QWidget& backdrop)
      : CanvasWindow(desk, {.rows = backdrop.height() / kCellHeight,
                            .columns = backdrop.width() / kCellWidth}),
        canvas_(style().rows, style().columns, &backdrop) {
    // A child added to a widget that is already visible stays hidden until it is shown.
    canvas_.show();
  }

 private:
  CellCanvas& canvas() override { return canvas_; }

  // A member that is also a child of the backdrop, so this window must be destroyed before the
  // backdrop is.
  CellCanvas canvas_;
};

}  // namespace

std::unique_ptr<CharWindow> open_char_window(Desk& desk, const Folder& lj,
                                             const WindowStyle& style) {
  return std::make_unique<OwnWindow>(desk, lj, style);
}

std::unique_ptr<CharWindow> cover_with_cells(Desk& desk, QWidget& backdrop) {
  return std::make_unique<Overlay>(desk, backdrop);
}

}  // namespace vemo
