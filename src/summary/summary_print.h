#pragma once

#include <span>
#include <string>
#include <string_view>

#include "common/average_wage.h"
#include "common/context.h"

namespace vemo {

constexpr AverageWage kPrintedAverages[] = {
    {"w101", "w12", "w08"},  // all employed
    {"w102", "w13", "w09"},  // on-post staff
    {"w103", "w18", "w10"},  // dispatched workers
    {"w104", "w19", "w11"},  // other employed
    {"w105", "w68", "w67"},  // off-post staff
};

struct SummaryPrint {
  std::string caption = "从业人员和劳动报酬汇总表打印";
  std::string prompt = "请选择从业人员和劳动报酬汇总表：";
  /// The names of the summary tables begin with this.
  std::string_view family = "ld/hbt";
  bool offers_private_group = true;
  std::string_view print_table = "ld/dy104";
  /// A group has no data if this field of its first row is 0. Empty if any row will do.
  std::string_view no_data_field = "w52";
  std::span<const AverageWage> averages = kPrintedAverages;
  /// The averages are per month of the report period, which must be set.
  bool monthly = false;
  std::string_view report;
};

/// Lets the user choose groups, one after the other, and previews the summary table of each.
void summary_print(Context& context, const SummaryPrint& print);

}  // namespace vemo
