#pragma once

#include "common/context.h"

// The commands of the older quarterly form I202; shell/commands.cpp says what each does.

namespace vemo {

void bfdb(Context& context);
void hbdb(Context& context);
void zhdb_d2old(Context& context);
void zhdb_d1old(Context& context);
void zhdb_d3old(Context& context);

}  // namespace vemo
