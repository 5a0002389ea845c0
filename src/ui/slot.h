#pragma once

#include <compare>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "table/gbk.h"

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

/// How a text came into a slot.
enum class Entry { kTyped, kPasted };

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
  /// For a code that finds a stored unit: a paste is taken as it stands, Chinese included and
  /// without upper case, since a code that came from another program may hold what no key types.
  bool takes_paste_as_it_stands = false;
  /// Without trailing blanks. read_slots() keeps it up to date.
  std::string value;
  /// The bytes that `value` stands for, where it does not give them back: a byte that begins no
  /// GBK character shows as U+FFFD. What the user leaves of them keeps its bytes. Empty where the
  /// value converts to its own bytes.
  Gbk stored;

  /// If it returns false the slot stays open, showing the text as the test leaves it.
  std::function<bool(std::string&)> valid;
  /// Called with the bytes of the value when the slot is left with a changed value.
  std::function<void(GbkView)> store;

  bool upper_case() const { return mask == Mask::kUpperCase || mask == Mask::kDigitThenUpperCase; }
  /// Whether the slot takes an input method.
  bool takes_words() const {
    return typing == Typing::kWords && mask == Mask::kText && choices.empty();
  }
  /// Whether `text`, typed as a whole, may stand in the slot. What may not is refused.
  bool admits(std::string_view text) const { return admits(text, text, Entry::kTyped); }
  /// Whether the slot may show `text` once `inserted`, a part of it, was typed or pasted. What
  /// stood there before is not tried again, so that a stored value that no key could type can be
  /// kept, shortened and corrected.
  bool admits(std::string_view text, std::string_view inserted, Entry entry) const;
  bool filled_by(std::string_view text) const;
  /// Shows a stored text, which keeps its bytes where the user leaves them.
  void show_stored(GbkView bytes);
  /// The value that the slot has when it is left showing `text`. Nothing for a number slot whose
  /// text is no number, as what is left of a stored value that was none: that is not stored as 0.
  std::optional<std::string> value_of(std::string_view text) const;
  /// The bytes of `text`: the characters that are left of `stored` keep theirs, the others are
  /// converted. Nothing if GBK lacks one of those.
  std::optional<Gbk> bytes_of(std::string_view text) const;
};

/// The part of `after` that is not in `before`, where the one came from the other by a single
/// edit: what lies between their common beginning and their common end, by whole characters.
std::string_view inserted_between(std::string_view before, std::string_view after);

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
