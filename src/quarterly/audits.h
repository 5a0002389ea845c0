#pragma once

#include <cstddef>

#include "files/folder.h"

// The silent twins of the I202 audits. Each refills the error list just as its audit does, shows
// nothing, and returns the number of its findings.

namespace vemo {

/// Leaves the code table in its normal form.
std::size_t ld3301(const Folder& lj);
std::size_t ld3121(const Folder& lj);
/// These two also empty the summary's results.
std::size_t ld3131(const Folder& lj);
std::size_t ld3141(const Folder& lj);

}  // namespace vemo
