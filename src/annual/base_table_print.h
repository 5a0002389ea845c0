#pragma once

#include <string>
#include <string_view>

#include "common/context.h"
#include "common/unit_table.h"

namespace vemo {

struct BaseTablePrint {
  std::string caption;
  std::string background = "icon/clouds.jpg";
  std::string action;
  std::string_view report;
  std::string_view units = kAnnualUnits;
  /// The fields by which the units are listed, and the heading of the first.
  std::string_view code = "b01";
  std::string_view name = "b02";
  std::string code_heading = "单位代码";
};

/// Lets the user pick one unit after the other and previews its filled-in form.
void base_table_print(Context& context, const BaseTablePrint& print);

}  // namespace vemo
