/*
 * Shows a window of character cells. The grid holds the text, a label paints each row of it, and
 * slots and one button lie above the labels. Changes of text go to the grid first, then to the
 * label, and fit_slots adapts the slots of that row. Opening a slot or focusing the button clears
 * the departure; a slot's callback, a click or a key on the button sets it, and the owner reads it
 * from there.
 */
#include "qt/cell_canvas.h"

#include <QKeyEvent>
#include <QPainter>
#include <algorithm>
#include <iterator>

#include "files/utf8.h"
#include "qt/look.h"

namespace vemo {
namespace {

using Way = Departure::Way;

constexpr int kMargin = 8;

/// Paints every character into its own cells, so that the columns hold at any scale and with any
/// font. A Chinese character fills its two cells in the Chinese font, whatever the font of the
/// rest.
class RowLabel final : public QLabel {
 public:
  using QLabel::QLabel;

 private:
  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter painter(this);
    const QFont narrow = font();
    const QFont wide = song_font();
    const std::string row = text().toStdString();
    int left = 0;
    for (const std::string_view character : characters_of(row)) {
      // The position follows from the columns alone, not from the font: after one Chinese
      // character the next starts at 2 * kCellWidth, after one Latin letter at kCellWidth.
      const int columns = columns_of(character);
      const int width = columns * kCellWidth;
      painter.setFont(columns > 1 ? wide : narrow);
      if (character != " ") {
        // A glyph larger than its cells is still drawn whole, as clipping is off.
        painter.drawText(QRect(left, 0, width, kCellHeight), Qt::AlignCenter | Qt::TextDontClip,
                         qt_text(character));
      }
      left += width;
    }
  }
};

}  // namespace

CellCanvas::CellCanvas(int rows, int columns, QWidget* parent)
    : QWidget(parent), grid_(rows, columns), button_(new QPushButton(this)) {
  setFont(song_font());
  setFixedSize(columns * kCellWidth + 2 * kMargin, rows * kCellHeight + 2 * kMargin);
  for (int row = 0; row < rows; ++row) {
    // The canvas is the parent and deletes the labels, so rows_ holds plain pointers.
    QLabel* label = rows_.emplace_back(new RowLabel(this));
    // Left to itself, Qt would guess the format and might take a text with angle brackets for rich
    // text.
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(area_of({row, 0}, 1, columns));
  }
  button_->setObjectName("button");
  button_->hide();
  button_->raise();
  // Lets eventFilter see the keys before the button acts on them.
  button_->installEventFilter(this);
  connect(button_, &QPushButton::clicked, this, [this] { departure_ = {.way = Way::kFinish}; });
}

QRect CellCanvas::area_of(Cell at, int rows, int columns) {
  return {kMargin + at.column * kCellWidth, kMargin + at.row * kCellHeight, columns * kCellWidth,
          rows * kCellHeight};
}

void CellCanvas::say(Cell at, std::string_view text) {
  // Text for a row below the window is dropped, which also keeps the index into rows_ in range.
  if (at.row >= std::ssize(rows_)) return;
  grid_.write(at, text);
  rows_[at.row]->setText(qt_text(grid_.row(at.row)));
  // New text may take room from a slot or give it back, so the slots are fitted once the grid has
  // it.
  fit_slots(at.row);
  // Paints at once, so that the text is seen even if the program goes on working without handling
  // events.
  rows_[at.row]->repaint();
}

void CellCanvas::clear_row(int row) {
  if (row >= std::ssize(rows_)) return;
  grid_.clear_row(row);
  rows_[row]->clear();
  // Each slot of the row is deleted together with its entry, so that no pointer to a deleted
  // widget stays in the map.
  std::erase_if(slots_, [row](const auto& entry) {
    if (entry.first.row == row) delete entry.second;
    return entry.first.row == row;
  });
}

void CellCanvas::put(const Slot& slot) {
  // A cell without a slot yields a null pointer here, and the reference puts the new widget into
  // the map. A second slot at the same cell reuses the widget.
  SlotEdit*& edit = slots_[slot.at];
  if (edit == nullptr) {
    edit =
        new SlotEdit([this](Way way, Cell at) { departure_ = {.way = way, .clicked = at}; }, this);
  }
  edit->show_value(slot);
  fit_slots(slot.at.row);
  edit->show();
}

void CellCanvas::put(const PushButton& button) {
  button_->setText(qt_text(button.caption));
  button_->setGeometry(area_of(button.at, button.rows, button.columns));
  button_->setDefault(button.is_default);
  button_->show();
}

/// A slot that would run into the next text, the next slot or the edge is drawn shorter.
void CellCanvas::fit_slots(int row) {
  // Relies on cells being ordered by row and then by column, so that the slots of a row lie
  // together from left to right.
  const auto end = slots_.lower_bound({row + 1, 0});
  for (auto entry = slots_.lower_bound({row, 0}); entry != end; ++entry) {
    const Cell at = entry->first;
    // A slot of width 16 at column 16 gets 14 columns if the next slot is at column 30, and 10 if
    // the text leaves room for only 10. With no room at all it still starts from one column.
    int columns = std::min(entry->second->slot().width, std::max(grid_.room_at(at), 1));
    if (const auto next = std::next(entry); next != end) {
      columns = std::min(columns, next->first.column - at.column);
    }
    entry->second->setGeometry(area_of(at, 1, columns));
  }
}

SlotEdit& CellCanvas::open(const Slot& slot, const std::string& text) {
  // The slot must have been put before; at() throws for a cell that has none.
  SlotEdit& edit = *slots_.at(slot.at);
  edit.open(slot, text);
  // Cleared after opening, so that a departure reported while the slot opens is forgotten too.
  departure_.reset();
  return edit;
}

QWidget& CellCanvas::focus_button() {
  button_->setFocus(Qt::TabFocusReason);
  departure_.reset();
  return *button_;
}

bool CellCanvas::eventFilter(QObject* /*button*/, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const std::optional<Way> way = way_of(static_cast<QKeyEvent&>(*event));
  // Enter on the button means that the user is done, not that the next slot follows. Other ways of
  // leaving are kept as they are.
  if (way) departure_ = {.way = *way == Way::kEnter ? Way::kFinish : *way};
  // A key that counts as a departure is swallowed here, and the others go on to the button.
  return way.has_value();
}

}  // namespace vemo
