/*
 * Gives every command the same signature, a Context by reference and no result. A command that
 * refuses or is cancelled simply returns, so its caller cannot tell it from one that ran to its
 * end.
 */
#pragma once

#include "common/context.h"

// The commands of the periodic report; shell/commands.cpp says what each does.

namespace vemo {

void clear_periodic(Context& context);
void browse_periodic(Context& context);

void d10(Context& context);
void d11(Context& context);

void d20(Context& context);
void d201(Context& context);
void d21(Context& context);
void d21a(Context& context);
void d212(Context& context);

void vemoxsd1(Context& context);
void vemoxsd(Context& context);
void print_periodic_transcript(Context& context);
void list_unit_changes(Context& context);

void d32p(Context& context);
void d32p1(Context& context);
void d32p2(Context& context);
void d32p3(Context& context);
void d32p4(Context& context);
void dyhz104d(Context& context);

}  // namespace vemo
