#pragma once

#include "common/context.h"

namespace vemo {

/// Edits the office's identity and the report period.
void ld11(Context& context);

}  // namespace vemo
