#include <fmt/core.h>

#include "common/average_wage.h"
#include "common/unit_table.h"
#include "exchange/commands.h"
#include "exchange/direct_reporting_files.h"
#include "exchange/merge_by_key.h"
#include "table/delimited_text.h"
#include "table/order.h"

namespace vemo {
namespace {

constexpr std::string_view kBasicDataFile = "ld1011.txt";
constexpr std::string_view kBasicDataScratch = "ld/zr2_vemo";

struct DirectReportingImport {
  std::string caption;
  std::string chooser;
  std::vector<std::string> instructions;
  std::string_view units;
  DirectReportingFile labour;
  MergeOutcome outcome;
};

Table read_basic_data(Transfer& run, const Schema& schema) {
  TableWriter scratch(run.lj(), kBasicDataScratch, schema, Durability::kWorkFile);
  read_delimited({run.folder(), kBasicDataFile, kLd1011.rules()}, schema,
                 schema.fields(kLd1011.fields), [&](RecordBuffer& unit) { scratch.add(unit); });
  return scratch.commit();
}

/// Gives a labour row the form 101-1 of the first row of `basic_data` with its code. Without such
/// a partner it has none, not even the items that its own line repeats.
RecordEdit take_basic_data(const Table& basic_data) {
  Fields items = basic_data.fields(kLd1011.fields);
  const Field b01 = items.front();
  items.erase(items.begin());
  return [items, b01, partners = Lookup(basic_data, "b01"),
          nobody = RecordBuffer(basic_data.schema())](RecordBuffer& unit) {
    const Record partner = partners.first(unit.text(b01)).value_or(nobody);
    for (const Field& item : items) unit.set_stored(item, partner.stored(item));
  };
}

void import_files(Transfer& run, const DirectReportingImport& member) {
  Merge merge(run.lj(), {.table = member.units});
  make_scratch(merge.target(), kBasicDataScratch);
  const std::string labour_file = member.labour.name(run.period_suffix());
  if (!run.key_wait_prompt() ||
      !run.file_test({labour_file, std::string(kBasicDataFile)},
                     fmt::format("无{0}{1}或者{0}{2}文件请仔细查对，请按键继续！", run.aa(),
                                 labour_file, kBasicDataFile))) {
    return;
  }

  run.show_hourglass();
  const Schema& schema = merge.schema();
  const Table basic_data = read_basic_data(run, schema);
  const RecordEdit pair = take_basic_data(basic_data);
  const RecordEdit average = store_averages(schema, kStaffAverages);
  read_delimited({run.folder(), labour_file, member.labour.rules()}, schema,
                 schema.fields(member.labour.fields), [&](RecordBuffer& unit) {
                   pair(unit);
                   average(unit);
                   merge.add(unit);
                 });
  report_merge(run, merge.merge_by_key(run, kReplacedByImport), member.outcome);
}

void direct_reporting_import(Context& context, const DirectReportingImport& member) {
  file_transfer_form(context,
                     {.caption = member.caption,
                      .variant = kR1,
                      .chooser = member.chooser,
                      .needs_folder = true,
                      .needs_period = member.labour.periodic,
                      .instructions = member.instructions},
                     [&](Transfer& run) { import_files(run, member); });
}

}  // namespace

void zhdb_n1(Context& context) {
  direct_reporting_import(
      context, {.caption = "网上直报2.5系统年报数据导入",
                .chooser = "按此选择年报数据文件来源",
                .instructions =
                    {"操作说明：",
                     "1、将网上直报2.5系统上要下载数据单位的LD1011表，I102-2表审核通过并验收；",
                     "2、通过网上数据接口数据下载功能分别下载LD1011表I102-2表数据，存为txt文件；",
                     "3、数据导入前将2.5系统下载下来的年报LD1011表和I102-2表数据放在同一目录下，",
                     "分别命名为LD1011.txt和I102.txt，并确认两文件数据条数一致。",
                     "4、通过年报数据导入功能，选择文件路径，导入数据。"},
                .units = kAnnualUnits,
                .labour = kI102,
                .outcome = annual_import("I102-2表数据导入完毕")});
}

void zhdb_d1(Context& context) {
  direct_reporting_import(
      context, {.caption = "网上直报2.5系统数据导入（定报）",
                .chooser = "按此选择（定报）数据文件来源",
                .instructions =
                    {"操作说明：",
                     "1、将网上直报2.5系统上要下载数据单位的LD1011表，I202-2表审核通过并验收；",
                     "2、通过网上数据接口数据下载功能分别下载LD1011表I202-2表数据，存为txt文件；",
                     "3、数据导入前将2.5系统下载下来的年报LD1011表和I202-2表数据放在同一目录下，",
                     "4、通过年报数据导入功能，选择文件路径，导入数据。"},
                .units = kPeriodicUnits,
                .labour = kI202,
                .outcome = periodic_import("I202-2表数据导入完毕")});
}

}  // namespace vemo
