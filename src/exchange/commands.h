#pragma once

#include "common/context.h"

// The commands of the data exchange; shell/commands.cpp says what each does.

namespace vemo {

void open_annual_backup(Context& context);
void xq21(Context& context);
void xq21a(Context& context);
void xq21b(Context& context);
void xq21d(Context& context);
void xq21da(Context& context);
void xq21db(Context& context);

void open_annual_merge(Context& context);
void xq22(Context& context);
void xq22d(Context& context);

void zhdb_n2(Context& context);
void zhdb_n3(Context& context);
void zhdb_d2(Context& context);
void zhdb_d3(Context& context);
void zhdb_n(Context& context);

void zhdb_n1(Context& context);
void zhdb_d1(Context& context);
void zhdb_n4(Context& context);
void zhdb_d4(Context& context);
void zhdb_n5(Context& context);
void zhdb_d5(Context& context);
void sanshang(Context& context);

}  // namespace vemo
