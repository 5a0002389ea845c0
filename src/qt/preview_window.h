#pragma once

#include "qt/desk.h"
#include "report/report.h"

namespace vemo {

/// Shows `report` page by page, and prints it as often as the user asks, until it is closed.
void show_preview(Desk& desk, const Report& report);

}  // namespace vemo
