/*
 * Sets up the entry of the two forms of a periodic unit, which share the table kPeriodicUnits.
 * Each command describes its form, with the annual table as a source of first values, and leaves
 * the dialogue to unit_entry_loop. Form 101-1 comes first: the labour form carries a refusal for
 * units that lack it.
 */
#include "annual/labour_entry.h"
#include "annual/legal_entity_entry.h"
#include "common/unit_table.h"
#include "periodic/commands.h"

namespace vemo {
namespace {

/// What a new periodic unit takes over from its annual record: form 101-1, but for the credit code.
constexpr const char* kTakenFromAnnual =
    "b02 b0011 no b001 b07 b076 b901 b902 b903 b904 b052 b606 b85 b06 b19 b08 b12 b80 addr zipcode "
    "dwfzr fr name tele sbz qx b033 b211 b800 axe";

// The two columns of figures on the form.
constexpr int kThisQuarter = 47;
constexpr int kSinceJanuary = 58;

// An entry gives the cell, the text, the field and the column of its slot; the first has no field
// and is only a heading. Head counts at the end of a period stand at column 47, averages and wages
// at 58. Rows 8, 13 and 18 stay free to part the blocks.
Screen labour_lines() {
  return {
      {{2, 1}, "           指  标  名  称           单位 代码   本季      1-本季     "},
      {{3, 1}, "一、从业人员期末人数                 人   01", "w01", kThisQuarter},
      {{4, 1}, "      其中：外省市户籍               人   69", "w69", kThisQuarter},
      {{5, 1}, "    1、在岗职工                      人   05", "w05", kThisQuarter},
      {{6, 1}, "    2、劳务派遣人员                  人   06", "w06", kThisQuarter},
      {{7, 1}, "    3、其他从业人员                  人   07", "w07", kThisQuarter},
      {{9, 1}, "二、从业人员平均人数                 人   08", "w08", kSinceJanuary},
      {{10, 1}, "    1、在岗职工                      人   09", "w09", kSinceJanuary},
      {{11, 1}, "    2、劳务派遣人员                  人   10", "w10", kSinceJanuary},
      {{12, 1}, "    3、其他从业人员                  人   11", "w11", kSinceJanuary},
      {{14, 1}, "三、从业人员工资总额                千元  12", "w12", kSinceJanuary},
      {{15, 1}, "    1、在岗职工工资总额             千元  13", "w13", kSinceJanuary},
      {{16, 1}, "    2、劳务派遣人员工资总额         千元  18", "w18", kSinceJanuary},
      {{17, 1}, "    3、其他从业人员工资总额         千元  19", "w19", kSinceJanuary},
      {{19, 1}, "四、离岗职工年末人数                 人   66", "w66", kThisQuarter},
      {{20, 1}, "    离岗职工平均人数                 人   67", "w67", kSinceJanuary},
      {{21, 1}, "    离岗职工生活费                  千元  68", "w68", kSinceJanuary},
      {{22, 1}, "五、直接管理的劳务外包人员期末人数   人   96", "w96", kThisQuarter},
  };
}

}  // namespace

void d10(Context& context) {
  // Form 101-1 also takes over b109, which d11 goes without. The blank before it keeps it apart
  // from axe, the last name of the list.
  const UnitSource annual{kAnnualUnits, std::string(kTakenFromAnnual) + " b109"};
  unit_entry_loop(
      context,
      legal_entity_screen(kPeriodicUnits,
                          "注：删除法人单位信息101-1表时，同时会删除QAN202-2表！！！", {annual}));
}

// The labour form is joined from three screens, of which only the middle one is special to the
// periodic report. Its deletion note warns of form 101-1 because the two forms share one table.
void d11(Context& context) {
  // clang-format off
  constexpr std::string_view kRefusal = "该单位法人表101-1未录，不能录入QAN202-2表，请确保系统中年报数据存在,或者重新录入法人表101-1。按任意键退出。";
  // clang-format on
  unit_entry_loop(
      context, {.units = kPeriodicUnits,
                .window = {.title = " 劳动情况QAN202-2表数据录入/修改", .rows = 30, .columns = 94},
                .form = labour_header() + labour_lines() + labour_signatories(24),
                .sources = {{kAnnualUnits, kTakenFromAnnual}},
                .refusal = kRefusal,
                .default_signatories = true,
                .deletion_note = "注：删除QAN202-2表时，同时会删除法人单位信息101-1表！！！",
                .averages = {kStaffAverages}});
}

}  // namespace vemo
