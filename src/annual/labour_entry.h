#pragma once

#include "common/record_screen.h"

// What the screens of all labour forms share.

namespace vemo {

/// Rows 0 and 1: code, sequence number, credit code and name.
Screen labour_header();

/// The signatories, on `row` and the next.
Screen labour_signatories(int row);

}  // namespace vemo
