/*
 * Backs up the I202 data, summary or code table to a file named after the report period, and
 * merges such a file back in. Both directions take the file name and the key from backup_of(), so
 * that a merge looks for the name under which the backup was written. The two commands at the end
 * open the same form with the same list of kinds and differ in their texts, their variant and the
 * function that handles the chosen kind.
 */
#include "common/list_choice_form.h"
#include "exchange/backup_file.h"
#include "quarterly/commands.h"
#include "quarterly/transfer_steps.h"
#include "table/order.h"

namespace vemo {
namespace {

constexpr std::string_view kKindList = "lz/dbsjml";

// Holds what the two directions need for one kind. The defaults suit data and summary, which are
// merged into the same target; only the code table replaces the target and the title.
struct I202Backup {
  /// The report period follows.
  std::string file;
  std::string_view source;
  std::string_view no_records;
  MergeTarget target = kIntoI202Data;
  std::string_view merge_title = "定报数据合并";
  std::string_view merged;
};

I202Backup backup_of(I202Kind kind) {
  if (kind == I202Kind::kData) {
    return {.file = "ld1s",
            .source = kI202Data,
            .no_records = "没有I202表数据，不能备份",
            .merged = "定报表原始数据已经成功合并"};
  }
  if (kind == I202Kind::kSummary) {
    return {.file = "ld1j",
            .source = kI202Summary,
            .no_records = "没有汇总结果，不能备份",
            .merged = "定报表上报结果已经成功合并"};
  }
  // Whatever is neither data nor summary is handled as the code table, so a new kind would need
  // its own branch above.
  return {.file = "ld3s",
          .source = kI202Codes,
          .no_records = "没有代码表，不能备份",
          .target = {.table = kI202Codes, .scratch = "lz/zr_ld3", .key = "a1"},
          .merge_title = "定报代码合并",
          .merged = "代码表已经成功合并  "};
}

void back_up(Transfer& run, I202Kind kind) {
  const I202Backup backup = backup_of(kind);
  const Table source(run.lj(), backup.source);
  // An empty table is reported before any intermediate file is written.
  if (source.empty()) return run.report("定报数据备份", backup.no_records);

  const std::string file = backup.file + run.period_suffix();
  // A summary is written as its economic type groups; the other kinds keep their records, ordered
  // by the key that the merge uses.
  const Records records =
      kind == I202Kind::kSummary ? economic_type_groups(source) : sorted(source, backup.target.key);
  const Table copy = write_intermediate(source, records, file);
  // The intermediate copy has to exist by now, because its size is passed on here. A false result
  // ends the run before the backup is written.
  if (!begin_writing(run, copy, copy.size())) return;
  write_backup(run, copy, file, "a1");
  report_written(run, copy.size(), run.aa());
}

/// Lets the user correct the number and the name under which a lower office's summary comes in,
/// and stores them in its file, in one step. Returns the file as it then is.
Table roll_up(Ui& ui, const Table& summary) {
  constexpr int kNumberWidth = 4;
  const Field a1 = summary.field("a1");
  const Field a = summary.field("a");
  // The first character of a1 is left out of the slot and put back when the file is updated: of
  // "30012" the user edits "0012". Both start values come from the first record, so the summary
  // must not be empty.
  Gbk number(summary[0].text(a1).from(1).left(kNumberWidth).trimmed_right());
  Gbk name(summary[0].text(a));

  const std::unique_ptr<CharWindow> window =
      ui.open_window({.title = "定报上报结果合并代码核对", .rows = 3, .columns = 60});
  const auto slot = [&](int row, std::string_view label, std::string field, int width, Mask mask,
                        Typing typing, Gbk& value) -> Slot {
    window->say({row, 2}, label);
    Slot made{.name = std::move(field),
              .at = behind({row, 2}, label),
              .width = width,
              .mask = mask,
              .typing = typing,
              .store = [&value](GbkView typed) { value = Gbk(typed); }};
    made.show_stored(value);
    return made;
  };
  Slot slots[] = {
      slot(0, "报表编号:", "number", kNumberWidth, Mask::kDigits, Typing::kKeys, number),
      slot(2, "单位名称:", "a", static_cast<int>(a.width), Mask::kText, Typing::kWords, name)};
  read_slots(*window, slots);

  return update_table(summary, [&](RecordBuffer& row) {
    // Each updated row keeps its own first character, padded to one place so that the number
    // begins in the second place even if a1 was empty. The name is the same for all of them.
    row.set(a1, padded(row.text(a1).left(1), 1) + number);
    row.set(a, name);
  });
}

void merge_backup(Transfer& run, I202Kind kind) {
  const I202Backup backup = backup_of(kind);
  Merge merge(run.lj(), backup.target);
  if (!run.key_wait_prompt()) return;
  std::optional<Table> file = open_backup(run, backup.file + run.period_suffix(), backup.target.key,
                                          ".dbf文件,请仔细查对，请按键返回！");
  if (!file) return;
  // An empty summary skips the correction, which reads the first record. The dialog comes before
  // the hourglass because it waits for the user.
  if (kind == I202Kind::kSummary && !file->empty()) file = roll_up(run.ui(), *file);

  run.show_hourglass();
  merge.add_by_name(*file);
  finish_merge(run, merge, backup.merge_title, backup.merged);
}

}  // namespace

void bfdb(Context& context) {
  i202_transfer_form(context,
                     {.caption = "定报表数据备份",
                      .variant = kW1,
                      .prompt = "请选择需要备份的数据库类型：",
                      .kinds = listed_items(context.lj, kKindList),
                      .chooser = "按此选择数据库备份去向"},
                     back_up);
}

void hbdb(Context& context) {
  i202_transfer_form(context,
                     {.caption = "定报表数据合并",
                      .variant = kR1,
                      .prompt = "请选择需要合并的数据库类型：",
                      .kinds = listed_items(context.lj, kKindList),
                      .chooser = "按此选择合并数据库来源"},
                     merge_backup);
}

}  // namespace vemo
