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
  /// Takes the keyboard, with `text` selected so that typing replaces it. Only a slot for text
  /// takes an input method; codes, numbers and answers are typed as keys.
  void open(const Slot& slot, const std::string& text);
  /// Takes in what the input method still shows as being typed, as when the user chose it, and
  /// returns it.
  QString commit_preedit();

 private:
  bool event(QEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
  void paintEvent(QPaintEvent* event) override;
  void set_colour(const QColor& colour);

  Slot slot_;
  OnDeparture on_departure_;
  /// What the input method shows in the slot and has not yet handed over.
  QString preedit_;
  /// Whether the input method has handed over text since commit_preedit() asked it to.
  bool handed_over_ = false;
};

}  // namespace vemo
