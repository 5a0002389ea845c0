/*
 * Loads the backup file of an earlier period into its history table. The menu commands drls1 and
 * drls2 offer a list, the choice opens a transfer form, and the form's callback runs load_history,
 * which reads the file into a scratch table and then writes the history table from it. ls11 and
 * ls12 open the form directly for one fixed period.
 */
#include <fmt/core.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/list_choice_form.h"
#include "exchange/backup_file.h"
#include "exchange/merge_by_key.h"
#include "history/commands.h"

namespace vemo {
namespace {

/// How an import tells its success.
struct Outcome {
  std::string_view title;
  // Follows the record count directly, hence the leading space in the texts.
  std::string_view after_count;
};

constexpr Outcome kAnnual{"年报数据合并", " 条记录,年报数据合并成功"};
constexpr Outcome kPeriodic{"定报数据合并", " 条记录,定报数据合并成功"};

/// An earlier period. Its history table is named after its backup file.
struct EarlierPeriod {
  std::string_view file;
  Outcome outcome;
};

// A declined prompt or a backup that does not open ends the run with the history table as it was.
// That table's schema shapes both the scratch and the result, whatever the layout of the backup.
void load_history(Transfer& run, const EarlierPeriod& period) {
  const Table history(run.lj(), fmt::format("ld/{}b", period.file));
  const Table empty_scratch = make_scratch(history, MergeTarget().scratch);
  if (!run.key_wait_prompt()) return;
  const std::optional<Table> backup = open_backup(run, period.file);
  if (!backup) return;

  // The history table is touched only once the whole file has been read into the scratch.
  run.show_hourglass();
  TableWriter incoming(run.lj(), empty_scratch.name(), history.schema(), Durability::kWorkFile);
  incoming.add_by_name(FieldCopier::for_incoming(backup->schema(), history.schema(),
                                                 limits_of(history.fields(MergeTarget().key))),
                       backup->records());
  const Table scratch = incoming.commit();
  run.show(fmt::format("现在装入 {} 条记录", scratch.size()));
  run.show("正 在 装 入 , 请 稍 等 ......");
  // Only the scratch records are passed on, with no records of the old history table among them.
  // The scratch is a mere work file, while this write asks to be flushed.
  write_table(run.lj(), history.name(), history.schema(), scratch.records(), Durability::kFlushed);

  run.report(period.outcome.title,
             fmt::format("共装入 {}{}", scratch.size(), period.outcome.after_count));
}

void history_import(Context& context, std::string caption, const EarlierPeriod& period) {
  // The callback refers to `period`, which for ls11 and ls12 is a temporary, so it may run only
  // until history_import returns.
  file_transfer_form(context,
                     {.caption = std::move(caption),
                      .variant = kR2,
                      .chooser = "按此选择数据所在目录来源",
                      .needs_folder = true},
                     [&](Transfer& run) { load_history(run, period); });
}

/// Offers `items` and calls `open_import` with the index of each that the user chooses.
void history_chooser(Context& context, std::vector<std::string> items,
                     const std::function<void(std::size_t)>& open_import) {
  list_choice_form(context,
                   {.caption = "历史数据导入",
                    .background = "icon/clouds.jpg",
                    .list = {.prompt = "请选择要导入的数据：",
                             .headings = {"     数据类型"},
                             .items = fixed_items(std::move(items))},
                    .action = "确定"},
                   [&](const Choice& choice) { open_import(choice.index); });
}

struct ChooserItem {
  const char* text;
  EarlierPeriod period;
};

constexpr ChooserItem kPeriodicMenuItems[] = {
    {"1、2016年年报", {"vemo16", kAnnual}},       {"2、2017年1季报", {"vemod1703", kPeriodic}},
    {"3、2017年2季报", {"vemod1706", kPeriodic}}, {"4、2016年1季报", {"vemod1603", kPeriodic}},
    {"5、2016年2季报", {"vemod1606", kPeriodic}}, {"6、2016年3季报", {"vemod1609", kPeriodic}},
};

/// The import form of the periodic menu, for whichever period was chosen.
void ls21(Context& context, const EarlierPeriod& period) {
  history_import(context, "历史数据导入", period);
}

}  // namespace

void ls11(Context& context) {
  history_import(context, "2015年年度历史数据导入", {"vemo15", kAnnual});
}

void ls12(Context& context) {
  history_import(context, "2016年3季度历史数据导入", {"vemod1609", kPeriodic});
}

void drls1(Context& context) {
  // The index follows the order of the texts, so 0 is the 2015 annual report; reordering them
  // means changing the test below.
  history_chooser(context, {"1、2015年年报", "2、2016年3季报"},
                  [&](std::size_t item) { item == 0 ? ls11(context) : ls12(context); });
}

void drls2(Context& context) {
  std::vector<std::string> items;
  for (const ChooserItem& item : kPeriodicMenuItems) items.emplace_back(item.text);
  // Text and period come from the same array entry, so index 2 opens vemod1706 without a second
  // list to keep in step.
  history_chooser(context, std::move(items),
                  [&](std::size_t item) { ls21(context, kPeriodicMenuItems[item].period); });
}

}  // namespace vemo
