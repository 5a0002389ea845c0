/*
 * Describes the entry screen of form 101-1 and starts it for the annual table. legal_entity_screen
 * joins the fixed layout with the table, the deletion note and the prefill sources of its caller,
 * and m10 passes the result to unit_entry_loop. Nothing is read or stored here: the functions only
 * build the description that the loop works from.
 */
#include "annual/legal_entity_entry.h"

#include <utility>

#include "annual/commands.h"
#include "common/unit_table.h"

namespace vemo {
namespace {

// Row 4 is only a heading for the two fields below it, and row 18 stays free to set off the
// signatories. The head of the unit occurs twice, as b033 in the body and as dwfzr among the
// signatories.
Screen legal_entity_form() {
  return {
      {.at = {0, 1}, .label = "101 组织机构代码: ", .field = "b01", .shown_only = true},
      {{0, 40}, "109 社会信用代码:", "b109"},
      {.at = {1, 1}, .label = "102 单位详细名称:", .field = "b02", .typing = Typing::kWords},
      {{2, 1}, "301 统计登记号:", "no"},
      {{3, 1}, "302 统计管理单位代码:", "b001"},
      {{4, 1}, "103 行业类别（ GB/T 4754-2011）主要业务活动（或主要产品） "},
      {.at = {5, 7},
       .label = "主要业务活动（或主要产品） ",
       .field = "b076",
       .typing = Typing::kWords},
      {{6, 7}, "行业代码 ", "b07"},
      {.at = {7, 1}, .label = "105 单位所在地详细地址:", .field = "addr", .typing = Typing::kWords},
      {{8, 5}, "区划代码:", "b052"},
      {.at = {9, 1}, .label = "106 单位注册地详细地址:", .field = "b606", .typing = Typing::kWords},
      {{10, 5}, "区划代码:", "b85"},
      {.at = {11, 1}, .label = "201 单位负责人:", .field = "b033", .typing = Typing::kWords},
      {{11, 40}, "邮政编码:", "zipcode"},
      {{12, 1}, "205 登记注册类型:", "b06"},
      {{13, 1}, "206 企业控股情况:", "b19"},
      {{14, 1}, "207 隶属关系:", "b08"},
      {{15, 1}, "208 营业状态:", "b12"},
      {{16, 1}, "209 执行会计标准类别:", "b80"},
      {{17, 1}, "211 机构类型:", "b211"},
      {.at = {19, 1}, .label = "单位负责人:", .field = "dwfzr", .typing = Typing::kWords},
      {.at = {19, 34}, .label = "统计负责人:", .field = "fr", .typing = Typing::kWords},
      {.at = {20, 1}, .label = "填表人:", .field = "name", .typing = Typing::kWords},
      {{20, 30}, "联系电话:", "tele"},
      {{20, 59}, "报出日期:", "b800"},
  };
}

UnitSource unit_register() {
  // Field names are paired by position, so both lists must keep the same order and length. These
  // 23 names stand in both, and one more is added to each: dwfzr of the register fills dwfzr and
  // also b033.
  const std::string same =
      "b02 b001 b052 b85 b06 b19 b08 b12 b80 addr zipcode dwfzr fr name tele no sbz qx b07 b076 "
      "b606 b211 axe";
  // The register knows the head of the unit only as its signatory.
  return {.table = "ld/lddm", .fields = same + " dwfzr", .into = same + " b033"};
}

}  // namespace

EntryScreen legal_entity_screen(std::string_view units, std::string_view deletion_note,
                                std::vector<UnitSource> sources) {
  // The register goes to the end so that the sources of the caller come first. The vector is a
  // copy, so the caller's own is not changed.
  sources.push_back(unit_register());
  return {.units = units,
          .window = {.title = " 法人单位基本情况101-1表数据录入/修改", .rows = 27, .columns = 90},
          .confirmation_columns = 62,
          .form = legal_entity_form(),
          .sources = std::move(sources),
          .deletion_note = deletion_note};
}

void m10(Context& context) {
  // The note warns about both forms because m11 enters QAN102-2 into the same table: a unit has
  // one record there for the two.
  unit_entry_loop(context,
                  legal_entity_screen(kAnnualUnits,
                                      "注：删除法人单位信息101-1表时，同时会删除QAN102-2表！！！"));
}

}  // namespace vemo
