#pragma once

#include "common/context.h"

// The commands of the older quarterly form I202; shell/commands.cpp says what each does.

namespace vemo {}  // namespace vemo
