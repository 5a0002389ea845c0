#include "qt/slot_edit.h"

#include <QApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QValidator>
#include <algorithm>
#include <utility>

#include "qt/look.h"

namespace vemo {

/// Keeps from a slot what it may not show, and puts what is typed into it in upper case where
/// it takes that.
class SlotValidator final : public QValidator {
 public:
  SlotValidator(const Slot& slot, const Entry& entry, QObject* parent)
      : QValidator(parent), slot_(slot), entry_(entry) {}

  void begin(const QString& text) { accepted_ = text; }

  State validate(QString& text, int& /*cursor*/) const override {
    // Only what was typed or pasted now is tried; what stood there already, as a stored value
    // that no key types, may stay.
    std::string shown = text.toStdString();
    const std::string before = accepted_.toStdString();
    const std::string_view inserted = inserted_between(before, shown);
    const auto from = static_cast<std::size_t>(inserted.data() - shown.data());
    const bool as_it_stands = entry_ == Entry::kPasted && slot_.takes_paste_as_it_stands;
    if (slot_.upper_case() && !as_it_stands) {
      for (std::size_t at = from; at < from + inserted.size(); ++at) {
        if (shown[at] >= 'a' && shown[at] <= 'z') {
          shown[at] = static_cast<char>(shown[at] - 'a' + 'A');
        }
      }
      text = QString::fromStdString(shown);
    }
    if (!slot_.admits(shown, std::string_view(shown).substr(from, inserted.size()), entry_)) {
      return Invalid;
    }
    accepted_ = text;
    return Acceptable;
  }

 private:
  const Slot& slot_;
  const Entry& entry_;
  /// What the slot showed after the last edit that it took.
  mutable QString accepted_;
};

namespace {

using Way = Departure::Way;

bool takes_words(const Slot& slot) { return slot.takes_words(); }

Qt::InputMethodHints hints_for(const Slot& slot) {
  if (takes_words(slot)) return Qt::ImhNone;
  const Qt::InputMethodHints keys = Qt::ImhLatinOnly | Qt::ImhNoPredictiveText;
  switch (slot.mask) {
    case Mask::kDigits:
      return keys | Qt::ImhDigitsOnly;
    case Mask::kNumber:
      return keys | Qt::ImhFormattedNumbersOnly;
    case Mask::kUpperCase:
    case Mask::kDigitThenUpperCase:
      return keys | Qt::ImhPreferUppercase;
    case Mask::kText:
      break;
  }
  return keys;
}

bool is_latin_letters(const QString& text) {
  return !text.isEmpty() && std::ranges::all_of(text, [](QChar character) {
    return (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z');
  });
}

QString without_syllable_breaks(const QString& shown) {
  QString kept;
  for (qsizetype at = 0; at < shown.size(); ++at) {
    const bool between_letters = at > 0 && at + 1 < shown.size() &&
                                 is_latin_letters(shown.mid(at - 1, 1)) &&
                                 is_latin_letters(shown.mid(at + 1, 1));
    if (shown[at] != ' ' || !between_letters) kept += shown[at];
  }
  return kept;
}

}  // namespace

std::optional<Way> way_of(const QKeyEvent& event) {
  switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return Way::kEnter;
    case Qt::Key_Tab:
      return event.modifiers().testFlag(Qt::ShiftModifier) ? Way::kPrevious : Way::kNext;
    case Qt::Key_Down:
      return Way::kNext;
    case Qt::Key_Backtab:
    case Qt::Key_Up:
      return Way::kPrevious;
    case Qt::Key_PageDown:
      return Way::kFinish;
    case Qt::Key_Escape:
      return Way::kCancel;
    default:
      return std::nullopt;
  }
}

SlotEdit::SlotEdit(OnDeparture on_departure, QWidget* parent)
    : QLineEdit(parent), on_departure_(std::move(on_departure)) {
  setFrame(false);
  // Takes back the margins that a line edit keeps, so that its text stands in the cells.
  setTextMargins(-2, -1, -3, -1);
  setFocusPolicy(Qt::NoFocus);
  setContextMenuPolicy(Qt::NoContextMenu);
  connect(this, &QLineEdit::inputRejected, this, &QApplication::beep);
  connect(this, &QLineEdit::textEdited, this, [this](const QString& typed) {
    if (cursorPosition() < typed.size() || !slot_.filled_by(typed.toStdString())) return;
    // Letters typed ahead of the input method must not carry the rest of the word elsewhere.
    if (may_be_pinyin_ && takes_input_method()) return;
    QApplication::beep();
    on_departure_(Way::kEnter, slot_.at);
  });
}

void SlotEdit::show_value(const Slot& slot) {
  slot_ = slot;
  setObjectName(qt_text(slot.name));
  setAlignment(slot.mask == Mask::kNumber ? Qt::AlignRight : Qt::AlignLeft);
  setReadOnly(true);
  preedit_.clear();
  setText(qt_text(slot.value));
  setCursorPosition(0);
  set_colour(Qt::white);
}

void SlotEdit::open(const Slot& slot, const std::string& text) {
  slot_ = slot;
  if (validator_ == nullptr) {
    validator_ = new SlotValidator(slot_, entry_, this);
    setValidator(validator_);
  }
  validator_->begin(qt_text(text));
  setReadOnly(false);
  // After setReadOnly(), which turns the input method back on.
  setInputMethodHints(hints_for(slot));
  setAttribute(Qt::WA_InputMethodEnabled, takes_words(slot));
  preedit_.clear();
  setText(qt_text(text));
  set_colour(QColor(0xFF, 0xF6, 0xC8));
  setFocus();
  setSelection(static_cast<int>(this->text().size()), -static_cast<int>(this->text().size()));
}

bool SlotEdit::takes_input_method() const { return !isReadOnly() && takes_words(slot_); }

QString SlotEdit::keep_preedit(
    const std::function<void(const std::function<bool()>& handed_over)>& wait) {
  QString shown = preedit_;
  if (shown.isEmpty()) return shown;
  // What the input method hands over is the clerk's text; what it shows may differ, as by the
  // blanks between syllables. Some hand it over as they are told to forget it; the others forget
  // it, and the slot takes it as shown. Qt's own part of the input method may hand over what it
  // shows at once, before the input method answers: that is not taken.
  handed_over_.clear();
  resetting_ = true;
  QGuiApplication::inputMethod()->reset();
  resetting_ = false;
  wait([this] { return !handed_over_.isEmpty(); });
  preedit_.clear();
  if (!handed_over_.isEmpty() && handed_over_ != shown) return handed_over_;
  // What it shows, as it was shown or handed over as shown: a blank between letters only parts
  // syllables, for a blank chooses a word and never stands in pinyin.
  QString kept = without_syllable_breaks(shown);
  const int handed_over = static_cast<int>(handed_over_.size());
  QInputMethodEvent commit;
  commit.setCommitString(kept, -handed_over, handed_over);
  QLineEdit::inputMethodEvent(&commit);
  return kept;
}

void SlotEdit::inputMethodEvent(QInputMethodEvent* event) {
  // An input method that has only just started may hand over the first letters as they are.
  if (resetting_) return;
  may_be_pinyin_ = is_latin_letters(event->commitString());
  QLineEdit::inputMethodEvent(event);
  if (isReadOnly()) return;
  preedit_ = event->preeditString();
  handed_over_ += event->commitString();
}

QVariant SlotEdit::inputMethodQuery(Qt::InputMethodQuery query) const {
  // What Qt asks before it hands a key to the input method.
  if (query == Qt::ImEnabled) return takes_input_method();
  return QLineEdit::inputMethodQuery(query);
}

bool SlotEdit::event(QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress && isReadOnly()) {
    on_departure_(Way::kClick, slot_.at);
    return true;
  }
  // Here and not in keyPressEvent(), which never sees Tab.
  if (event->type() == QEvent::KeyPress) {
    const auto& key = static_cast<QKeyEvent&>(*event);
    if (key.modifiers() == Qt::AltModifier) return true;  // Meant for the menu, not as a letter.
    may_be_pinyin_ = is_latin_letters(key.text());
    if (const std::optional<Way> way = way_of(key)) {
      on_departure_(*way, slot_.at);
      return true;
    }
  }
  const bool pastes = (event->type() == QEvent::KeyPress &&
                       static_cast<QKeyEvent&>(*event).matches(QKeySequence::Paste)) ||
                      (event->type() == QEvent::MouseButtonRelease &&
                       static_cast<QMouseEvent&>(*event).button() == Qt::MiddleButton);
  entry_ = pastes ? Entry::kPasted : Entry::kTyped;
  const bool handled = QLineEdit::event(event);
  entry_ = Entry::kTyped;
  return handled;
}

void SlotEdit::paintEvent(QPaintEvent* event) {
  QLineEdit::paintEvent(event);
  // Slots on neighbouring rows touch; the line tells them apart.
  QPainter(this).fillRect(0, height() - 1, width(), 1, QColor(0x60, 0x70, 0x88, 0x70));
}

void SlotEdit::set_colour(const QColor& colour) {
  QPalette colours = palette();
  colours.setColor(QPalette::Base, colour);
  setPalette(colours);
}

}  // namespace vemo
