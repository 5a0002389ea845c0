#pragma once

#include <string_view>

#include "common/context.h"

namespace vemo {

/// Shows `records` of `table` in the report layout `layout`, such as "ld/sh", and lets the user
/// print them. Returns when the preview is closed.
void preview_then_print(Context& context, std::string_view layout, const Table& table,
                        Records records, ReportValues values = {});

}  // namespace vemo
