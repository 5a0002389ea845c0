/*
 * Builds the form number slot with its check, and shows a record number as a slot that is put on
 * the window but not read here.
 */
#include "quarterly/header_slots.h"

#include <algorithm>
#include <string>

#include "files/utf8.h"
#include "quarterly/form_layout.h"

namespace vemo {

Slot form_number_slot(Cell at) {
  return {.name = "a1",
          .at = at,
          .width = 1 + kUnitCodeWidth,
          .mask = Mask::kDigitThenUpperCase,
          .takes_paste_as_it_stands = true,
          .valid = [](std::string& text) {
            return text.empty() || begins_with_economic_type(to_gbk(text));
          }};
}

// A number too long for `width` widens the slot: 1234 with a width of 3 gets 4 columns.
void show_record_number(CharWindow& win, Cell at, int width, std::size_t position) {
  const std::string number = position == 0 ? "" : std::to_string(position);
  win.put({.name = "record_number",
           .at = at,
           .width = std::max(width, columns_of(number)),
           .mask = Mask::kNumber,
           .value = number});
}

}  // namespace vemo
