#pragma once

#include <QLineEdit>
#include <functional>
#include <optional>

#include "ui/slot.h"

namespace vemo {

/// How the key `event` leaves a slot or a button, if it does.
std::optional<Departure::Way> way_of(const QKeyEvent& event);

/// The widget of a slot. It only shows its value until it is opened.
class SlotEdit final : public QLineEdit {
 public:
  using OnDeparture = std::function<void(Departure::Way, Cell)>;

  SlotEdit(OnDeparture on_departure, QWidget* parent);

  const Slot& slot() const { return slot_; }
  void show_value(const Slot& slot);
  /// Takes the keyboard, with `text` selected so that typing replaces it.
  void open(const Slot& slot, const std::string& text);

 private:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void set_colour(const QColor& colour);

  Slot slot_;
  OnDeparture on_departure_;
};

}  // namespace vemo
