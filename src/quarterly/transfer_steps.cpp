/*
 * Supplies the steps that the I202 export and import forms share, so that their dialogue and
 * messages stay alike. i202_transfer_form() opens the form and calls back with the chosen kind. A
 * writing run then goes through begin_writing() and report_written(), an importing one through
 * finish_merge().
 */
#include "quarterly/transfer_steps.h"

#include <fmt/core.h>

#include "files/error.h"
#include "table/order.h"

namespace vemo {
namespace {

constexpr std::size_t kQuotedKindWidth = 18;

I202Kind kind_of(const std::string& item) {
  for (const I202Kind kind : {I202Kind::kData, I202Kind::kSummary, I202Kind::kCodes}) {
    // The enumerators are the characters themselves, so "2-定报表上报结果" gives kSummary.
    if (item.starts_with(static_cast<char>(kind))) return kind;
  }
  throw Error(Fault::kBadInstallation, fmt::format("数据库类型“{}”应以1、2或3开头", item));
}

/// The chosen item as messages quote it.
std::string quoted_kind(const Transfer& run) {
  // Cut in GBK, where a Chinese character takes two bytes: "1-定报表原始数据" needs 2 + 14 = 16 and is
  // quoted whole.
  return to_gbk(run.kind()).view().left(kQuotedKindWidth).utf8();
}

}  // namespace

// The callback refers to the parameter `run` itself, so it must not be called after this function
// has returned.
void i202_transfer_form(Context& context, const I202TransferForm& form,
                        void (*run)(Transfer&, I202Kind)) {
  file_transfer_form(
      context,
      {.caption = form.caption,
       .variant = form.variant,
       .chooser = form.chooser,
       .needs_period = true,
       .status_visible = false,
       .instructions = form.instructions,
       .kinds = DropDownList{.prompt = form.prompt, .items = fixed_items(form.kinds)}},
      [&](Transfer& transfer) { run(transfer, kind_of(transfer.kind())); });
}

Records economic_type_groups(const Table& summary) {
  return selected(summary.records(),
                  [a2 = summary.field("a2")](Record row) { return row.text(a2) <= "5"; });
}

bool begin_writing(Transfer& run, const Table& layout, std::size_t count) {
  // The space is tested only if the prompt let the run go on.
  if (!run.key_wait_prompt() ||
      !run.free_space_test(layout.schema().record_size(), "软盘空间不够，请换盘 !")) {
    return false;
  }
  run.show(fmt::format("{}{} 条记录", quoted_kind(run), count));
  run.show_hourglass();
  return true;
}

void report_written(Transfer& run, std::size_t count, std::string_view destination) {
  run.show(fmt::format("共备份了 {} 条记录", count));
  run.report_beside_status("定报数据备份",
                           fmt::format("{}已经成功备份到{}", quoted_kind(run), destination));
}

void finish_merge(Transfer& run, Merge& merge, std::string_view title, std::string_view success) {
  const MergeCounts counts = merge.merge_by_key(run, kReplacedByMerge);
  if (counts.replaced == 0) run.show(fmt::format("共装入 {} 条记录", counts.incoming));
  run.report_beside_status(title, success);
}

}  // namespace vemo
