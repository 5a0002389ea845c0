/*
 * Expands {name} placeholders from left to right; inserted text is appended and not scanned again,
 * so braces inside a value stay as they are.
 */
#include "report/report_data.h"

namespace vemo {

std::string ReportData::fill(std::string_view pattern, std::optional<Record> record) const {
  std::string text;
  for (;;) {
    const std::size_t open = pattern.find('{');
    const std::size_t close = pattern.find('}', open);
    if (close == std::string_view::npos) return text.append(pattern);

    text += pattern.substr(0, open);
    const std::string_view name = pattern.substr(open + 1, close - open - 1);
    if (const auto value = values.find(name); value != values.end()) {
      // The field is looked up before the record is tested, so an unknown name fails even without
      // a record.
      text += value->second;
    } else if (const Field field = table.field(name); record) {
      text += record->display(field);
    }
    pattern.remove_prefix(close + 1);
  }
}

}  // namespace vemo
