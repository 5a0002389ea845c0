#pragma once

#include "common/context.h"

// The commands of the comparison with earlier periods; shell/commands.cpp says what each does.

namespace vemo {

void drls1(Context& context);
void drls2(Context& context);
void ls11(Context& context);
void ls12(Context& context);

void compare_annual_prev_year(Context& context);
void compare_annual_q3(Context& context);
void compare_periodic_annual(Context& context);
void compare_periodic_prev_period(Context& context);
void compare_periodic_prev_year(Context& context);

}  // namespace vemo
