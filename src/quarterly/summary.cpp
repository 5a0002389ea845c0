/*
 * Runs the I202 summary from the user's range to the finished tables. ld41 gets the report period
 * and a range condition, stops if the checks count an error, then refreshes the classes in the
 * data table and hands the records in range to write_summary_tables. The condition is parsed
 * twice: once to accept the input and again in in_range to select the records.
 */
#include <optional>
#include <string>

#include "common/parameters.h"
#include "files/error.h"
#include "quarterly/audits.h"
#include "quarterly/commands.h"
#include "quarterly/summary_tables.h"
#include "quarterly/tables.h"
#include "table/condition.h"
#include "table/field_copier.h"
#include "table/order.h"
#include "table/table_editor.h"

namespace vemo {
namespace {

// Parses the text just to see whether it throws. Blank text passes and later selects the whole
// table; a fault other than kBadCondition is passed on to the caller.
bool is_range_condition(GbkView text, const Schema& data) {
  try {
    if (!text.blank()) Condition(text, data);
    return true;
  } catch (const Error& error) {
    if (error.fault() != Fault::kBadCondition) throw;
    return false;
  }
}

/// Offers the stored condition until the user confirms a sound one, and stores that. Nothing if the
/// user gives up by Esc.
std::optional<Gbk> ask_range_condition(Context& context) {
  TableEditor settings(context.lj, kI202Settings);
  const Record stored = settings.table().first_record();
  const Field cs5 = settings.table().field("cs5");
  const Table data(context.lj, kI202Data);

  const std::unique_ptr<CharWindow> win =
      context.ui.open_window({.title = "汇总条件录入", .rows = 5, .columns = 80});
  win->say({1, 0}, "范围");
  Slot slot{.name = cs5.name,
            .at = {1, 5},
            .width = static_cast<int>(cs5.width),
            // A condition may compare a name with Chinese text.
            .typing = Typing::kWords,
            .needs_enter = true,
            .value = stored.display(cs5)};
  const PushButton confirm{.at = {3, 35}, .caption = "确  定", .is_default = true};
  // The slot outlives a failed round, so after an error the user corrects the typed text instead
  // of starting again.
  while (read_slots(*win, {&slot, 1}, confirm)) {
    Gbk text = to_gbk(slot.value);
    if (is_range_condition(text, data.schema())) {
      // Stored before the checks run, so that it is offered again even if they fail.
      settings.set(stored.position(), cs5, text);
      return text;
    }
    context.ui.xqts2("输入语法错误，重新输入!");
  }
  return std::nullopt;
}

/// All checks run, whatever the earlier ones found, and on all forms, whatever the range.
bool passes_checks(const Folder& lj) {
  std::size_t errors = 0;
  for (const auto check : {ld3301, ld3121, ld3131, ld3141}) errors += check(lj);
  return errors == 0;
}

/// Gives every data record the classes that its form now has in the code table.
Table refresh_classes(const Folder& lj) {
  const Table data(lj, kI202Data);
  const Table codes(lj, kI202Codes);
  const Lookup forms(codes, "a1");
  const Field a1 = data.field("a1");
  const FieldCopier classes(codes.schema(), data.schema(), "a2 a3 a4");
  // A blank record stands in for a form number missing from the code table, so such data records
  // lose their old classes.
  const RecordBuffer unregistered(codes.schema());
  return update_table(data, [&](RecordBuffer& record) {
    classes.copy(forms.first(record.text(a1)).value_or(unregistered), record);
  });
}

Records in_range(const Table& data, GbkView condition_text) {
  if (condition_text.blank()) return data.records();
  const Condition condition(condition_text, data.schema());
  return selected(data.records(), [&](Record record) { return condition.holds(record); });
}

}  // namespace

void ld41(Context& context) {
  const WindowStyle status_window{.title = "状态表", .rows = 25, .columns = 80};
  constexpr Cell kStatus{11, 27};

  const std::optional<ReportPeriod> period = period_or_wait_message(context, status_window);
  if (!period) return;
  const std::optional<Gbk> range = ask_range_condition(context);
  if (!range) return;

  std::unique_ptr<CharWindow> status = context.ui.open_window(status_window);
  status->say(kStatus, "I202-1表正在检查,请稍候...");
  if (!passes_checks(context.lj)) {
    context.ui.xqts2("I202表检查有差错, 不能汇总，请按任意键继续！");
    return;
  }

  status->clear();
  status->say(kStatus, "I202表正在汇总,请稍候...");
  // After the checks, so that the update is not made when one fails, and before in_range, so that
  // a condition on a2, a3 or a4 sees the new classes.
  const Table data = refresh_classes(context.lj);
  write_summary_tables(data, in_range(data, *range), period->mom);
  status.reset();
  context.ui.xqts2("I202表汇总完毕,按任意键返回!");
}

}  // namespace vemo
