/*
 * Builds a report from a stored layout and the given records and opens its preview.
 */
#include "common/preview.h"

#include <fmt/chrono.h>

#include <ctime>
#include <utility>

namespace vemo {

void preview_then_print(Context& context, std::string_view layout, const Table& table,
                        Records records, ReportValues values) {
  // Records and values are moved into the report, while the date is today's in local time, taken
  // at each call.
  context.ui.preview(
      Report(read_layout(context.lj, layout),
             {.table = table,
              .records = std::move(records),
              .values = std::move(values),
              .date = fmt::format("{:%Y.%m.%d}", fmt::localtime(std::time(nullptr)))}));
}

}  // namespace vemo
