/*
 * Leads the user through the slots of a window and builds simple prompts on that. read_slots()
 * shows everything, then moves from place to place by the way in which the user left the last one.
 * edit_until_left() lets go of a slot only when its value is accepted or the edit is cancelled, so
 * values are stored one by one, and Esc does not take back those stored earlier.
 */
#include "ui/char_window.h"

#include <algorithm>
#include <vector>

#include "files/utf8.h"

namespace vemo {
namespace {

using Way = Departure::Way;

/// Edits `slot` until the user leaves it for good, and stores its value unless that is by Esc.
Departure edit_until_left(CharWindow& window, Slot& slot, std::span<const Slot> all) {
  // Holds what the user typed across refusals, so that each new round of editing continues from
  // it; slot.value stays unchanged until the text is accepted.
  std::string text = slot.value;
  for (;;) {
    Departure departure = window.edit(slot, text);
    if (departure.way == Way::kCancel) {
      window.put(slot);
      return departure;
    }
    text = departure.text;
    const auto is_clicked = [&](const Slot& other) { return other.at == departure.clicked; };
    // A click that hits no slot does not leave this one: editing goes on with the typed text.
    if (departure.way == Way::kClick && std::none_of(all.begin(), all.end(), is_clicked)) continue;

    // A value left as it was shown stays as it is stored, even where it is no number.
    const std::optional<std::string> value = text == slot.value ? text : slot.value_of(text);
    if (!value) {
      window.bell();
      continue;
    }
    text = *value;
    // This runs for an unchanged value too, so a slot that starts out invalid can be left only by
    // Esc.
    if (slot.valid && !slot.valid(text)) {
      window.bell();
      continue;
    }
    // Compared after value_of(), so typing that comes to the same value stores nothing.
    if (text != slot.value) {
      const std::optional<Gbk> bytes = slot.bytes_of(text);
      if (!bytes) {
        window.bell();
        continue;
      }
      if (slot.store) slot.store(*bytes);
      slot.show_stored(*bytes);
    }
    window.put(slot);
    return departure;
  }
}

}  // namespace

bool read_slots(CharWindow& window, std::span<Slot> slots,
                const std::optional<PushButton>& button) {
  for (const Slot& slot : slots) window.put(slot);
  if (button) window.put(*button);

  // The place behind the last slot is the button, or else the end of the read.
  const std::size_t last = slots.size();
  // Without a button the loop ends once `place` reaches `last`, at once if there are no slots.
  // With one, only the returns below end it.
  for (std::size_t place = 0; place < last || button;) {
    const Departure departure =
        place < last ? edit_until_left(window, slots[place], slots) : window.wait_on_button();
    switch (departure.way) {
      case Way::kEnter:
        if (button && button->is_default) return true;
        [[fallthrough]];
      case Way::kNext:
        // With three slots, 2 leads to 3, the button or the end, and from the button 3 leads back
        // to 0.
        place = (place + 1) % (last + 1);
        break;
      case Way::kPrevious:
        // Going back from the first slot reaches the button, or stays put if there is none.
        place = place > 0 ? place - 1 : button ? last : 0;
        break;
      case Way::kClick:
        for (std::size_t other = 0; other < last; ++other) {
          if (slots[other].at == departure.clicked) place = other;
        }
        break;
      case Way::kFinish:
        return true;
      case Way::kCancel:
        return false;
    }
  }
  return true;
}

// The slot is a copy, so the caller's own keeps its value; after Esc the value passed in is
// returned.
std::string read_slot(CharWindow& window, Slot slot) {
  read_slots(window, {&slot, 1});
  return slot.value;
}

Cell behind(Cell at, std::string_view label) { return {at.row, at.column + columns_of(label)}; }

void wait_message(CharWindow& window, std::string_view message) {
  const WindowStyle& style = window.style();
  const std::vector<std::string> lines = wrapped(message, style.columns - 2);
  window.clear();
  // All lines start at the column that centres the first one. wrapped() gives at least one line,
  // so front() is valid even for an empty message.
  Cell at{(style.rows - static_cast<int>(lines.size())) / 2,
          (style.columns - columns_of(lines.front())) / 2};
  for (const std::string& line : lines) {
    window.say(at, line);
    ++at.row;
  }
  window.wait_key();
}

bool yes_no_prompt(CharWindow& window, Cell at, std::string_view question, bool needs_enter) {
  window.say(at, question);
  // The slot starts with "N", so Esc or leaving it untouched counts as no.
  return read_slot(window, {.name = "answer",
                            .at = behind(at, question),
                            .mask = Mask::kUpperCase,
                            .choices = "YN",
                            .needs_enter = needs_enter,
                            .value = "N"}) == "Y";
}

}  // namespace vemo
