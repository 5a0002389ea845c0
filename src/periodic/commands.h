#pragma once

#include "common/context.h"

// The commands of the periodic report; shell/commands.cpp says what each does.

namespace vemo {}  // namespace vemo
