#pragma once

#include "common/context.h"

// The commands of the annual summaries; shell/commands.cpp says what each does.

namespace vemo {}  // namespace vemo
