/*
 * Lays out the entry screens of the two labour forms, QAN102-2 and 102-1, from one table of lines.
 * labour_lines pours that table into two columns and leaves out the occupations where the form has
 * none. m11 and m11y put header, lines, supplement and signatories together and hand the result to
 * unit_entry_loop. All positions are absolute, so a line more or less in the table means that the
 * last row, the supplement, the signatories and the window height must be checked together.
 */
#include "annual/labour_entry.h"

#include "annual/commands.h"
#include "annual/unit_entry_loop.h"
#include "common/unit_table.h"

namespace vemo {
namespace {

// Gives the bare bool a name, both in the table of lines and in the calls of labour_lines.
constexpr bool kOccupations = true;

struct LabourLine {
  const char* label;
  // Lines that leave this at its default are subheadings: they take up a row but have nothing to
  // enter.
  const char* field = "";
  /// Only form 102-1 has the lines by occupation.
  bool occupations = false;
};

// In reading order: down the left column, then down the right.
constexpr LabourLine kLines[] = {
    {"一、从业人员年末人数              01", "w01"},
    {"    其中：女性                    02", "w02"},
    {"    其中：非全日制                03", "w03"},
    {"    其中：外省市户籍              69", "w69"},
    {"  按人员类型分：                  －"},
    {"    在岗职工                      05", "w05"},
    {"    劳务派遣人员                  06", "w06"},
    {"    其他从业人员                  07", "w07"},
    {"  按职业类型分：                  －", "", kOccupations},
    {"    中层及以上管理人员            71", "w71", kOccupations},
    {"    专业技术人员                  72", "w72", kOccupations},
    {"    办事人员和有关人员            73", "w73", kOccupations},
    {"    商业和服务业人员              74", "w74", kOccupations},
    {"    生产、运输设备操作及有关人员  75", "w75", kOccupations},
    {"  按学历分：                      －"},
    {"    研究生及以上                  86", "w86"},
    {"    大学本科                      87", "w87"},
    {"    大学专科                      88", "w88"},
    {"    高中、中专及技校              89", "w89"},
    {"    初中及以下                    90", "w90"},
    {"二、从业人员平均人数              08", "w08"},
    {"  按人员类型分：                  －"},
    {"   在岗职工                       09", "w09"},
    {"   劳务派遣人员                   10", "w10"},
    {"   其他从业人员                   11", "w11"},
    {"  按职业类型分：                  －", "", kOccupations},
    {"    中层及以上管理人员            76", "w76", kOccupations},
    {"    专业技术人员                  77", "w77", kOccupations},
    {"    办事人员和有关人员            78", "w78", kOccupations},
    {"    商业和服务业人员              79", "w79", kOccupations},
    {"    生产、运输设备操作及有关人员  80", "w80", kOccupations},
    {"三、从业人员工资总额              12", "w12"},
    {"  按人员类型分：                  －"},
    {"    在岗职工工资总额              13", "w13"},
    {"      基本工资                    14", "w14"},
    {"      绩效工资                    15", "w15"},
    {"      工资性津贴和补贴            16", "w16"},
    {"      其他工资                    17", "w17"},
    {"    劳务派遣人员工资总额          18", "w18"},
    {"    其他从业人员工资总额          19", "w19"},
    {"  按职业类型分：                  －", "", kOccupations},
    {"    中层及以上管理人员            81", "w81", kOccupations},
    {"    专业技术人员                  82", "w82", kOccupations},
    {"    办事人员和有关人员            83", "w83", kOccupations},
    {"    商业和服务业人员              84", "w84", kOccupations},
    {"    生产、运输设备操作及有关人员  85", "w85", kOccupations},
    {"四、离岗职工年末人数              66", "w66"},
    {"    离岗职工平均人数              67", "w67"},
    {"    离岗职工生活费                68", "w68"},
    {"五、直接管理的劳务外包人员年末人数96", "w96"},
};

/// The lines in two columns that begin on row 2; the left one ends on `last_row`.
Screen labour_lines(bool occupations, int last_row) {
  // The two columns hold 2*(last_row-1) lines. For QAN102-2, last_row 17 gives 32, exactly the
  // lines that are left without the occupations, so one more common line needs a larger last_row.
  // For 102-1, last_row 28 gives room for 54, and all 50 lines are used: 27 on the left and 23 on
  // the right.
  constexpr int kFirstRow = 2;
  Screen screen;
  // Label and entry slot have their own columns, 1 and 38 here and 48 and 84 on the right, so the
  // slots line up whatever the length of a label.
  ScreenItem next{.at = {kFirstRow, 1}, .slot_column = 38};
  for (const LabourLine& line : kLines) {
    // The skip comes before the test for a full column, so a line that is left out neither takes a
    // row nor starts the right column.
    if (line.occupations && !occupations) continue;
    // There is no third column: past the end of the right one, this would start again at its top,
    // over the lines already placed.
    if (next.at.row > last_row) next = {.at = {kFirstRow, 48}, .slot_column = 84};
    screen.push_back({next.at, line.label, line.field, next.slot_column});
    ++next.at.row;
  }
  return screen;
}

}  // namespace

// Takes up rows 0 and 1, which is why labour_lines begins on row 2. The code is shown but cannot
// be typed over here.
Screen labour_header() {
  return {
      {.at = {0, 1}, .label = "组织机构代码: ", .field = "b01", .shown_only = true},
      {{0, 28}, "顺序号:", "b0011"},
      {{0, 45}, "统一社会信用代码:", "b109"},
      {.at = {1, 1}, .label = "企业(单位)名称:", .field = "b02", .typing = Typing::kWords},
  };
}

// The fields end in 1 (dwfzr1, fr1, name1) because form 101-1 stores its own signatories in the
// same record under the names without it.
Screen labour_signatories(int row) {
  return {
      {.at = {row, 1}, .label = "单位负责人:", .field = "dwfzr1", .typing = Typing::kWords},
      {.at = {row, 34}, .label = "统计负责人:", .field = "fr1", .typing = Typing::kWords},
      {.at = {row, 67}, .label = "填表人:", .field = "name1", .typing = Typing::kWords},
      {{row + 1, 1}, "联系电话:", "tele1"},
      {{row + 1, 30}, "分机:", "ext1"},
      {{row + 1, 59}, "报出日期:", "b8001"},
  };
}

void m11(Context& context) {
  // Row 18 is the first below the lines, which end on row 17; a larger last_row has to push this
  // down, and the signatories on rows 20 and 21 with it.
  const Screen supplement = {{{18, 1}, "补充资料:本表包括的法人单位数", "w52"}};
  unit_entry_loop(
      context, {.units = kAnnualUnits,
                .window = {.title = " 劳动情况QAN102-2表数据录入/修改", .rows = 30, .columns = 94},
                .form = labour_header() + labour_lines(!kOccupations, 17) + supplement +
                        labour_signatories(20),
                .refusal = "该单位法人表101-1未录,不能录入QAN102-2表.按任意键退出",
                .default_signatories = true,
                .deletion_note = "注：删除I102-2表时，同时会删除法人单位信息101-1表！！！",
                .averages = {kStaffAverages}});
}

void m11y(Context& context) {
  // Starts right below the left column, which ends on row 28. Rows 29 and 30 carry only text, the
  // three fields stand on 31 to 33, and row 34 stays free before the signatories on 35 and 36.
  const Screen supplement = {
      {{29, 1}, "补充资料："},
      {{30, 1}, "       不能填报“从业人员”和“工资总额”数据的法人单位填报"},
      {{31, 1}, "       发放工资的法人单位：组织机构代码(49)", "w49"},
      {{32, 1}, "                           统一社会信用代码(51)", "w51"},
      {.at = {33, 1},
       .label = "                           单位详细名称(50)",
       .field = "w50",
       .typing = Typing::kWords},
  };
  // Unlike m11, this form also asks for the averages by occupation, since only its screen has the
  // occupation lines.
  unit_entry_loop(context,
                  {.units = kAnnualUnits,
                   .window = {.title = " 劳动情况102-1表数据录入/修改", .rows = 41, .columns = 94},
                   .form = labour_header() + labour_lines(kOccupations, 28) + supplement +
                           labour_signatories(35),
                   .refusal = "该单位法人表101-1未录,不能录入102-1表.按任意键退出",
                   .default_signatories = true,
                   .deletion_note = "注：删除102-1表时，同时会删除法人单位信息101-1表！！！",
                   .averages = {kStaffAverages, kOccupationAverages}});
}

}  // namespace vemo
