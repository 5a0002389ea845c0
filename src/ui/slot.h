#pragma once

#include <compare>
#include <functional>
#include <string>
#include <string_view>

namespace vemo {

/// A place in a character window. A Chinese character takes two columns.
struct Cell {
  int row = 0;
  int column = 0;

  auto operator<=>(const Cell&) const = default;
};

/// What may be typed into a slot.
enum class Mask {
  kText,
  kUpperCase,
  /// A digit, then anything, in upper case.
  kDigitThenUpperCase,
  kDigits,
  /// A signed number with at most the slot's decimals, shown right-aligned.
  kNumber,
};

/// How the user types into a slot.
enum class Typing {
  /// Only what the keys themselves type: codes, numbers, dates, telephones. The slot takes no input
  /// method and refuses Chinese, also pasted. A slot that says nothing is typed so, so that a new
  /// slot for a code cannot take Chinese by oversight.
  kKeys,
  /// Chinese as well, through an input method: names, addresses, persons, conditions.
  kWords,
};

/// A place where the user types a value. All its texts are UTF-8.
struct Slot {
  /// Names the widget; for a slot on a field it is the field's name.
  std::string name;
  Cell at;
  /// In GBK bytes.
  int width = 1;
  Mask mask = Mask::kText;
  /// Words only where the mask takes any text and there are no choices.
  Typing typing = Typing::kKeys;
  int decimals = 0;
  /// If not empty, the only characters that the slot takes.
  std::string choices;
  /// Otherwise the slot is left by itself, with the bell, when its last position is filled.
  bool needs_enter = false;
  /// Without trailing blanks. read_slots() keeps it up to date.
  std::string value;

  /// If it returns false the slot stays open, showing the text as the test leaves it.
  std::function<bool(std::string&)> valid;
  /// Called when the slot is left with a changed value.
  std::function<void(const std::string&)> store;

  bool upper_case() const { return mask == Mask::kUpperCase || mask == Mask::kDigitThenUpperCase; }
  /// Whether the slot takes an input method.
  bool takes_words() const {
    return typing == Typing::kWords && mask == Mask::kText && choices.empty();
  }
  /// Whether `text` may stand in the slot while the user types. What may not is refused.
  bool admits(std::string_view text) const;
  bool filled_by(std::string_view text) const;
  /// The value that the slot has when it is left showing `text`.
  std::string value_of(std::string_view text) const;
};

/// A button that ends a read.
struct PushButton {
  Cell at;
  int rows = 2;
  int columns = 10;
  std::string caption;
  /// Enter in any slot presses it.
  bool is_default = false;
};

/// How the user left a slot or a button.
struct Departure {
  enum class Way {
    /// Enter, or the last position filled.
    kEnter,
    /// Tab or Down.
    kNext,
    /// Shift+Tab or Up.
    kPrevious,
    kClick,
    /// PageDown, or the button pressed.
    kFinish,
    /// Esc, or the close box.
    kCancel,
  };

  Way way = Way::kEnter;
  /// What the slot showed.
  std::string text;
  /// The slot that was clicked.
  Cell clicked;
};

}  // namespace vemo
