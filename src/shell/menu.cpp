/*
 * Builds the menu as a tree of values: main_menu makes the pads, and one function each for the
 * annual and the periodic report fills their popups. A leaf carries only the name of a command,
 * which the table in shell/commands.cpp must hold in exactly the same spelling. Prompts and names
 * are views, so they must come from literals or other text that outlives the menu.
 */
#include "shell/menu.h"

#include <utility>

namespace vemo {
namespace {

// Leaves command empty, since an item either runs a command or opens a popup.
MenuItem popup(std::string_view prompt, std::vector<MenuItem> bars) {
  return {.prompt = prompt, .popup = std::move(bars)};
}

// clang-format off
std::vector<MenuItem> annual_bars() {
  return {
      {"1.年报数据初始化", "clear_annual"},
      popup("2.录入/修改", {
          {"法人表录入\\修改", "m10"},
          {"QAN102-2表录入\\修改", "m11"},
          {"102-1表录入\\修改", "m11y"}}),
      {"3.已录数据查看", "browse_annual"},
      {"4.法人表基层表打印", "vemoxs1"},
      popup("5.劳资表基层表打印", {
          {"QAN102-2", "vemoxs"},
          {"102-1", "vemoxsy"}}),
      popup("6.数据审核", {
          {"法人101-1表审核", "m20"},
          {"QAN102-2表平衡审核", "m21"},
          {"QAN102-2其他关系审核", "m212"},
          {"102-1表平衡审核", "m21y"},
          {"102-1其他关系审核", "m212y"},
          popup("与历史数据比较审核", {
              {"与2015年年报比较", "compare_annual_prev_year"},
              {"与2016年3季度比较", "compare_annual_q3"}})}),
      popup("7.汇总", {
          {"汇总QAN102-2", "m32p"},
          {"汇总102-1岗位工资", "m32py"}}),
      popup("8.汇总表打印", {
          {"QAN102-2从业人员及工资总额", "dyhz1041"},
          {"102-1从业人员及工资总额", "dyhz1041y"}}),
      popup("9.过录表", {
          {"生成过录表", "scgl"},
          {"打印过录表", "dygl"}}),
      {"10.数据备份", "open_annual_backup"},
      {"11.数据合并", "open_annual_merge"},
      {"12.历史数据导入", "drls1"},
  };
}

// Has its own commands even where a prompt matches one of the annual popup: data backup is xq21d
// here and open_annual_backup there.
std::vector<MenuItem> periodic_bars() {
  return {
      {"1.数据初始化", "clear_periodic"},
      popup("2.数据输入/维护", {
          {"法人表录入\\修改", "d10"},
          {"QAN202-2表录入\\修改", "d11"}}),
      {"3.已录数据查看", "browse_periodic"},
      {"4.法人表基层表打印", "vemoxsd1"},
      {"5.QAN202-2表基层表打印", "vemoxsd"},
      popup("6.数据审核", {
          {"法人101-1表审核", "d20"},
          {"QAN202-2表平衡审核", "d21"},
          {"QAN202-2其他关系审核", "d212"},
          popup("与历史数据比较审核", {
              {"与16年年报数据比较", "compare_periodic_annual"},
              {"与上期数据比较", "compare_periodic_prev_period"},
              {"与去年同期数据比较", "compare_periodic_prev_year"}})}),
      {"7.数据汇总", "d32p"},
      {"8.汇总表打印", "dyhz104d"},
      {"9.过录表打印", "print_periodic_transcript"},
      {"10.单位增减情况", "list_unit_changes"},
      {"11.数据备份", "xq21d"},
      {"12.数据合并", "xq22d"},
      {"13.历史数据导入", "drls2"},
  };
}
// clang-format on

}  // namespace

std::vector<MenuItem> main_menu() {
  // The last pad has a prompt and nothing else, which is what makes it the exit; with a command it
  // would no longer end the program.
  return {
      {"A. < 参数设置 >", "ld11"},
      popup("B. < 2016年年报 >", annual_bars()),
      popup("C. < 2017年定报 >", periodic_bars()),
      {"D. < 退出系统 >"},
  };
}

}  // namespace vemo
