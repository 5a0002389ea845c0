#pragma once

#include <vector>

#include "table/table_editor.h"
#include "ui/char_window.h"

// The body of the I202 entry screen, rows 1 to 34, which reproduces the paper form.

namespace vemo {

/// Paints the column heads and the labels.
void paint_form_lines(CharWindow& win);

/// Shows a placeholder in every slot, for the time between records.
void ld211(CharWindow& win);

/// The slots on d1 to d30 of the record at `position`, in the order of the form.
std::vector<Slot> ld212(TableEditor& data, std::size_t position);

}  // namespace vemo
