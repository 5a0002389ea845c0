#pragma once

#include "ui/char_window.h"

// The slots that head both I202 entry screens.

namespace vemo {

/// A blank slot that may be left blank or with a text that begins with an economic type.
Slot form_number_slot(Cell at);

/// Shows the number of a record in at least `width` digits; 0 blanks it.
void show_record_number(CharWindow& win, Cell at, int width, std::size_t position);

}  // namespace vemo
