#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "ui/slot.h"

namespace vemo {

enum class KeyPress { kEscape, kOther };

struct WindowStyle {
  std::string title;
  int rows = 0;
  int columns = 0;
  /// Files of the start folder. Without a picture the window has a plain colour.
  std::string picture = "icon/grey.jpg";
  std::string icon = "icon/tongji.ico";
  /// The close box acts as Esc.
  bool close_box = false;
  /// Letters and digits are set in Courier. The cells are the same.
  bool courier = false;
};

/// A window of character cells. It is on the screen, centred, for as long as this object lives.
class CharWindow {
 public:
  virtual ~CharWindow() = default;

  virtual const WindowStyle& style() const = 0;

  /// Writes over what stands there, and shows it at once.
  virtual void say(Cell at, std::string_view text) = 0;
  /// Removes the texts and slots of these rows, both included.
  virtual void clear_rows(int first, int last) = 0;
  void clear() { clear_rows(0, style().rows - 1); }

  /// Shows a slot with its value, in place of any slot at the same cell. It stays, for display
  /// only, until its row is cleared.
  virtual void put(const Slot& slot) = 0;
  virtual void put(const PushButton& button) = 0;

  /// Lets the user edit a slot that was put, beginning with `text`. Commands use read_slots().
  virtual Departure edit(const Slot& slot, const std::string& text) = 0;
  virtual Departure wait_on_button() = 0;

  virtual KeyPress wait_key() = 0;
  virtual void bell() = 0;
};

/// Shows `slots` and lets the user go through them, storing each as it is left. The read ends past
/// the last slot, on PageDown, or on Esc, which drops the edit of the current slot. With a button
/// the slots and the button form a ring, and the button ends the read. Returns false after Esc.
bool read_slots(CharWindow& window, std::span<Slot> slots,
                const std::optional<PushButton>& button = std::nullopt);

/// Reads one slot and returns its value.
std::string read_slot(CharWindow& window, Slot slot);

/// The cell just behind `label` when that stands `at`.
Cell behind(Cell at, std::string_view label);

/// Shows `message` alone in the window until a key is pressed.
void wait_message(CharWindow& window, std::string_view message);

/// Asks `question` with a one-character slot behind it that takes only Y or N. True only for Y.
bool yes_no_prompt(CharWindow& window, Cell at, std::string_view question,
                   bool needs_enter = false);

}  // namespace vemo
