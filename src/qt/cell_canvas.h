#pragma once

#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <map>
#include <optional>
#include <vector>

#include "qt/slot_edit.h"
#include "ui/text_grid.h"

namespace vemo {

/// The inside of a character window: a label for each row, and slots and a button above them.
class CellCanvas final : public QWidget {
 public:
  CellCanvas(int rows, int columns, QWidget* parent);

  /// The pixels of some cells.
  static QRect area_of(Cell at, int rows, int columns);

  void say(Cell at, std::string_view text);
  void clear_row(int row);
  void put(const Slot& slot);
  void put(const PushButton& button);

  /// Opens a slot that was put, or gives the button the keyboard, and forgets any departure.
  SlotEdit& open(const Slot& slot, const std::string& text);
  QWidget& focus_button();
  /// How the user has left it since, without its text.
  const std::optional<Departure>& departure() const { return departure_; }

 private:
  bool eventFilter(QObject* button, QEvent* event) override;
  void fit_slots(int row);

  TextGrid grid_;
  std::vector<QLabel*> rows_;
  std::map<Cell, SlotEdit*> slots_;
  QPushButton* button_;
  std::optional<Departure> departure_;
};

}  // namespace vemo
