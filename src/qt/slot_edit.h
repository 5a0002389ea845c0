#pragma once

#include <QLineEdit>
#include <functional>
#include <optional>

#include "ui/slot.h"

namespace vemo {

/// How the key `event` leaves a slot or a button, if it does.
std::optional<Departure::Way> way_of(const QKeyEvent& event);

/// The widget of a slot. It only shows its value until it is opened.
class SlotValidator;

class SlotEdit final : public QLineEdit {
 public:
  using OnDeparture = std::function<void(Departure::Way, Cell)>;

  SlotEdit(OnDeparture on_departure, QWidget* parent);

  const Slot& slot() const { return slot_; }
  void show_value(const Slot& slot);
  /// Takes the keyboard, with `text` selected so that typing replaces it. Only a slot for text
  /// takes an input method; codes, numbers and answers are typed as keys.
  void open(const Slot& slot, const std::string& text);
  /// Whether the input method may take keys for this slot: only an open slot for text does.
  bool takes_input_method() const;
  /// Takes in, and returns, what the input method still shows as being typed: what it hands over
  /// when told to forget it, as long as `wait` waits for `handed_over` to hold, or else the word
  /// as it was shown.
  QString keep_preedit(const std::function<void(const std::function<bool()>& handed_over)>& wait);
  /// Whether the input method shows a word in the slot that it has not handed over.
  bool shows_preedit() const { return !preedit_.isEmpty(); }

 private:
  bool event(QEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
  void paintEvent(QPaintEvent* event) override;
  void set_colour(const QColor& colour);

  Slot slot_;
  OnDeparture on_departure_;
  SlotValidator* validator_ = nullptr;
  /// Whether the change that the line edit makes now is a paste.
  Entry entry_ = Entry::kTyped;
  /// What the input method shows in the slot and has not yet handed over.
  QString preedit_;
  /// What the input method has handed over since keep_preedit() told it to forget its word.
  QString handed_over_;
  bool resetting_ = false;
  /// Whether what was typed last may be the start of a word that the input method makes: then
  /// the slot is not left when it is full.
  bool may_be_pinyin_ = false;
};

}  // namespace vemo
