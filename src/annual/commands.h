#pragma once

#include "common/context.h"

// The commands of the annual report; shell/commands.cpp says what each does.

namespace vemo {

void clear_annual(Context& context);
void browse_annual(Context& context);

void m10(Context& context);
void m11(Context& context);
void m11y(Context& context);
void m111(Context& context);

void m20(Context& context);
void m201(Context& context);
void m21(Context& context);
void m21y(Context& context);
void m21a(Context& context);
void m211(Context& context);
void m212(Context& context);
void m212y(Context& context);

void vemoxs1(Context& context);
void vemoxs(Context& context);
void vemoxsy(Context& context);

}  // namespace vemo
