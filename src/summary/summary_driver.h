#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "common/context.h"
#include "summary/pre_summary_check.h"
#include "summary/summary_tables.h"

namespace vemo {

struct SummaryTexts {
  std::string_view checking;
  std::string_view refused;
  std::string_view working;
  std::string_view done;
};

constexpr SummaryTexts kAnnualSummaryTexts{
    .checking = "年报表正在进行汇总前检查请稍候",
    .refused = "法人表或者QAN102-2表年报检查有差错, 不能汇总，请按任意键返回！",
    .working = "QAN102-2表年报正在汇总,请稍候...",
    .done = "QAN102-2表年报汇总完毕,按任意键返回!"};

struct Summary {
  std::string_view units = kAnnualUnits;
  SummaryTexts texts = kAnnualSummaryTexts;
  /// Without one, the error list decides as the last audit or check left it.
  std::optional<PreSummaryCheck> check;
  SummaryTables tables;
  /// Each summary table is also copied to a worksheet that is named after its group.
  bool spreadsheets = false;
};

/// Checks the units and, unless there are errors, classifies and totals them. A rule or a section
/// that cannot be evaluated stops it before anything is changed.
void summary_driver(Context& context, const Summary& summary);

/// Opens the window in which a summary tells what it is doing, and rings.
std::unique_ptr<CharWindow> open_status_window(Ui& ui);

}  // namespace vemo
