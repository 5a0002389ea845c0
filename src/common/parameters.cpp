/*
 * Reads the report period from the parameter table; the two wrappers differ only in how they tell
 * the user that it is unset, and still return nothing then.
 */
#include "common/parameters.h"

namespace vemo {

std::optional<ReportPeriod> report_period(const Folder& lj) {
  const Table data(lj, kParameters);
  const Record record = data.first_record();
  // The year is copied into a Gbk of its own, since the table is closed over only within this
  // function.
  const ReportPeriod period{Gbk(record.text(data.field("year"))),
                            static_cast<int>(record.number(data.field("mom")).whole())};
  if (period.year.view().blank() || period.mom == 0) return std::nullopt;
  return period;
}

std::optional<ReportPeriod> period_or_dialog(Context& context) {
  std::optional<ReportPeriod> period = report_period(context.lj);
  if (!period) context.ui.xqts2("    定报日期没有设定，请做<参数设置>！");
  return period;
}

std::optional<ReportPeriod> period_or_wait_message(Context& context, const WindowStyle& window) {
  std::optional<ReportPeriod> period = report_period(context.lj);
  if (!period) {
    wait_message(*context.ui.open_window(window), "    定报日期没有设定，请做<参数设置>");
  }
  return period;
}

}  // namespace vemo
