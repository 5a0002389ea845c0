#pragma once

#include "common/context.h"

// The commands of the older quarterly form I202; shell/commands.cpp says what each does.

namespace vemo {

void m61(Context& context);
void ld23(Context& context);
void ld21(Context& context);
void ld431a(Context& context);
void ld431c(Context& context);

void dbsh(Context& context);
void ld330(Context& context);
void ld311(Context& context);
void ld312(Context& context);
void ld313(Context& context);
void ld314(Context& context);
void ld315(Context& context);
void jc(Context& context);

void ld41(Context& context);
void dy4041(Context& context);
void dy4042(Context& context);
void vemoxd(Context& context);

void bfdb(Context& context);
void hbdb(Context& context);
void zhdb_d2old(Context& context);
void zhdb_d1old(Context& context);
void zhdb_d3old(Context& context);

}  // namespace vemo
