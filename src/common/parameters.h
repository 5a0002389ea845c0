#pragma once

#include <optional>
#include <string_view>

#include "common/context.h"

namespace vemo {

/// The one-record table of the office's identity and the report period.
constexpr std::string_view kParameters = "data";

struct ReportPeriod {
  Gbk year;
  /// The number of months, from January on, that the periodic figures cover. Never 0.
  int mom;
};

/// Nothing while the year is blank or the month is 0.
std::optional<ReportPeriod> report_period(const Folder& lj);

/// As report_period(), but an unset period is also refused in the message dialog.
std::optional<ReportPeriod> period_or_dialog(Context& context);

/// As report_period(), but an unset period is also refused by a wait message in a `window`.
std::optional<ReportPeriod> period_or_wait_message(Context& context, const WindowStyle& window);

}  // namespace vemo
