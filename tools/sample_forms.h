#pragma once

#include <cstddef>

#include "files/folder.h"

namespace vemo {

/// Fills the I202 code table and data table of the start folder `lj` with `count` invented forms
/// for a first quarter, in place of what they hold. One form in a hundred is composite, and all
/// pass the checks of the summary.
void write_sample_forms(const Folder& lj, std::size_t count);

}  // namespace vemo
