/*
 * Declares functions that take a Context& and return nothing, the form in which Command::run in
 * shell/commands.h can hold their addresses.
 */
#pragma once

#include "common/context.h"

// The commands of the annual summaries; shell/commands.cpp says what each does.

namespace vemo {

void m32p(Context& context);
void m32py(Context& context);
void m32p1(Context& context);
void m32p2(Context& context);
void m32p3(Context& context);
void m32p1s(Context& context);
void m32p1sy(Context& context);
void m32p1g(Context& context);
void m33p(Context& context);
void gjhz(Context& context);

void dyhz1041(Context& context);
void dyhz1041y(Context& context);
void dyhz1041g(Context& context);
void dyhz1041s(Context& context);
void dyhz1042(Context& context);
void dyhz1043(Context& context);
// This one and dyhzgj2 print what gjhz has summarised, the headcount here and the wages there.
void dyhzgj1(Context& context);
void dyhzgj2(Context& context);

void scgl(Context& context);
void dygl(Context& context);

}  // namespace vemo
