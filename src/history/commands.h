#pragma once

#include "common/context.h"

// The commands of the comparison with earlier periods; shell/commands.cpp says what each does.

namespace vemo {}  // namespace vemo
