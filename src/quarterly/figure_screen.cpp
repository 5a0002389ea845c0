/*
 * Lays out the body of an entry screen from one table of form lines, whose order alone decides the
 * screen rows. Painting the labels and building the slots are separate walks over that table, and
 * both count rows from kFirstRow, so a label and its slot meet on the same row. One template does
 * the slot walk for both callers: ld211 fills it with placeholders, ld212 with slots tied to a
 * record.
 */
#include "quarterly/figure_screen.h"

#include <string>
#include <string_view>

#include "common/record_screen.h"

namespace vemo {
namespace {

// Row 1 holds the column heads. The 33 form lines then fill rows 2 to 34, and a line inserted in
// the table moves those after it down.
constexpr int kFirstRow = 2;
constexpr int kUnitColumn = 39;
constexpr int kLineColumn = 45;
// The columns of the slots: at the end of the quarter, from January on, and behind one label.
constexpr int kQuarter = 50;
constexpr int kCumulated = 65;
// A placeholder here spans columns 40 to 47 and so covers the code column, which is free because
// the line of d29 has no code.
constexpr int kBehindLabel = 40;

constexpr int kPlaceholderWidth = 8;

struct FormLine {
  int indent;
  std::string_view label;
  std::string_view unit;
  // Empty also suppresses the unit, as on the lines of d27 to d30.
  std::string_view line;
  /// Empty for a heading.
  std::string_view field;
  int slot_column;
};

constexpr FormLine kFormLines[] = {
    {1, "一、从业人员期末人数", "人", "01", "d1", kQuarter},
    {7, "其中：管理人员", "人", "04", "d2", kQuarter},
    {3, "(一)在岗职工", "人", "05", "d3", kQuarter},
    {3, "(二)劳务派遣人员", "人", "06", "d4", kQuarter},
    {7, "其中：直接支付工资劳务派遣人员", "人", "60", "d5", kQuarter},
    {3, "(三)其他从业人员", "人", "07", "d6", kQuarter},
    {7, "其中：聘用的港澳台和外籍人员", "人", "61", "d7", kQuarter},
    {1, "二、从业人员平均人数", "人", "08", "d8", kCumulated},
    {3, "(一)在岗职工", "人", "09", "d9", kCumulated},
    {3, "(二)劳务派遣人员", "人", "10", "d10", kCumulated},
    {7, "其中：直接支付工资劳务派遣人员", "人", "62", "d11", kCumulated},
    {3, "(三)其他从业人员", "人", "11", "d12", kCumulated},
    {7, "其中：聘用的港澳台和外籍人员", "人", "63", "d13", kCumulated},
    {1, "三、从业人员工资总额", "千元", "12", "d14", kCumulated},
    {3, "(一)在岗职工工资总额", "千元", "13", "d15", kCumulated},
    {3, "(二)劳务派遣人员工资总额", "千元", "18", "d16", kCumulated},
    {7, "其中：直接支付工资劳务派遣人员", "千元", "64", "d17", kCumulated},
    {3, "(三)其他从业人员工资总额", "千元", "19", "d18", kCumulated},
    {7, "其中：聘用的港澳台和外籍人员", "千元", "65", "d19", kCumulated},
    {1, "四、从业人员平均工资", "元", "20", "d20", kCumulated},
    {5, "在岗职工平均工资", "元", "21", "d21", kCumulated},
    {5, "劳务派遣人员平均工资", "元", "22", "d22", kCumulated},
    {5, "其他从业人员平均工资", "元", "23", "d23", kCumulated},
    {1, "五、离岗职工年末人数", "人", "66", "d24", kQuarter},
    {5, "离岗职工平均人数", "人", "67", "d25", kCumulated},
    {5, "离岗职工生活费", "千元", "68", "d26", kCumulated},
    {1, "补充资料:（限有资质的建筑业法人填报）", "", "", "", 0},
    {3, "有总承包和专业承包资质的建筑业法人单位：", "", "", "", 0},
    {5, "从业人员年末人数中  其中：工程技术人员(41)", "", "", "d27", kQuarter},
    {25, "其中：一级建造师(42)", "", "", "d28", kQuarter},
    {5, "计算建筑业劳动生产率的平均人数(45)", "", "", "d29", kBehindLabel},
    {3, "有劳务分包资质的建筑业法人单位：", "", "", "", 0},
    {5, "从业人员年末人数  其中：现场施工人员(47)", "", "", "d30", kQuarter},
};

template <class MakeSlot>
std::vector<Slot> slots_of_figures(MakeSlot make_slot) {
  std::vector<Slot> slots;
  int row = kFirstRow;
  for (const FormLine& line : kFormLines) {
    if (!line.field.empty()) slots.push_back(make_slot(line.field, Cell{row, line.slot_column}));
    // Counted for headings too: d26 is on row 27, the two headings after it use rows 28 and 29,
    // and d27 lands on row 30.
    ++row;
  }
  return slots;
}

}  // namespace

void paint_form_lines(CharWindow& win) {
  int row = kFirstRow - 1;
  win.say({row, 10}, "指  标  名  称");
  win.say({row, kUnitColumn}, "单位");
  // One column to the left, so that a head four columns wide is centred over the two-digit codes.
  win.say({row, kLineColumn - 1}, "代码");
  win.say({row, kQuarter + 4}, "本季");
  win.say({row, kCumulated + 2}, "1-本季");
  for (const FormLine& line : kFormLines) {
    win.say({++row, line.indent}, line.label);
    if (line.line.empty()) continue;
    win.say({row, kUnitColumn}, line.unit);
    win.say({row, kLineColumn}, line.line);
  }
}

void ld211(CharWindow& win) {
  const auto placeholder = [](std::string_view field, Cell at) {
    return Slot{.name = std::string(field),
                .at = at,
                .width = kPlaceholderWidth,
                .mask = Mask::kNumber,
                .value = "0"};
  };
  for (const Slot& slot : slots_of_figures(placeholder)) win.put(slot);
}

std::vector<Slot> ld212(TableEditor& data, std::size_t position) {
  return slots_of_figures(
      [&](std::string_view field, Cell at) { return field_slot(data, position, field, at); });
}

}  // namespace vemo
