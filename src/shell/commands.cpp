/*
 * Connects the name of a command with the function that runs it. One constant table holds the
 * rows; the application asks find_command for a name, gets a pointer to the row and calls its run
 * with the shared Context. The menu names commands only as text, so a name misspelt there still
 * compiles and becomes an error when the user chooses it. A command returns nothing: it reports
 * failure by throwing, and run_command in shell/application.cpp catches the exception and tells
 * the user.
 */
#include "shell/commands.h"

#include "annual/commands.h"
#include "exchange/commands.h"
#include "history/commands.h"
#include "periodic/commands.h"
#include "quarterly/commands.h"
#include "shell/parameter_window.h"
#include "summary/commands.h"

namespace vemo {
namespace {

// Whatever the dialog answers is dropped, so the command ends the same way for either choice. The
// call goes to the member of Ui, not back to this function, although both have one name.
void xqts1(Context& context) { context.ui.xqts1("确定吗？"); }

// A new command needs a row here and a declaration from one of the included headers; the array
// takes its length from the rows. The compiler cannot notice a name paired with another command's
// function. The menu has no item for rows such as m111 or m201, so they are started by name. Names
// must stay unique, since a second row of the same name would not be found. The views point at
// literals, which last as long as the program.
constexpr Command kCommands[] = {
    {"ld11", ld11, "参数设置：本单位情况和定报年月"},
    {"xqts1", xqts1, "显示确认对话框，不改动数据"},

    // The annual report.
    {"clear_annual", clear_annual, "年报数据初始化：删除全部年报数据"},
    {"browse_annual", browse_annual, "查看已录的年报数据"},
    {"m10", m10, "录入、修改年报法人表101-1"},
    {"m11", m11, "录入、修改QAN102-2表"},
    {"m11y", m11y, "录入、修改102-1表"},
    {"m111", m111, "录入、修改劳动情况表附表"},
    {"m20", m20, "审核年报法人表101-1"},
    {"m201", m201, "审核年报法人表101-1，只查汇总要用的代码"},
    {"m21", m21, "QAN102-2表平衡审核"},
    {"m21y", m21y, "102-1表平衡审核"},
    {"m21a", m21a, "法人表101-1和QAN102-2表一并审核"},
    {"m211", m211, "法人表101-1、QAN102-2表和附表一并审核"},
    {"m212", m212, "QAN102-2表其他关系审核"},
    {"m212y", m212y, "102-1表其他关系审核"},
    {"vemoxs1", vemoxs1, "打印一个单位的年报法人表101-1"},
    {"vemoxs", vemoxs, "打印一个单位的QAN102-2表"},
    {"vemoxsy", vemoxsy, "打印一个单位的102-1表"},

    // Annual summaries and their prints.
    {"m32p", m32p, "汇总QAN102-2表"},
    {"m32py", m32py, "汇总102-1表岗位工资"},
    {"m32p1", m32p1, "汇总QAN102-2表，只查汇总要用的代码，私营单列"},
    {"m32p2", m32p2, "汇总四上单位的QAN102-2表"},
    {"m32p3", m32p3, "汇总QAN102-2表，不含从一套表导入的单位"},
    {"m32p1s", m32p1s, "汇总QAN102-2表，私营并入其他地方，另存电子表格"},
    {"m32p1sy", m32p1sy, "同m32p1s，但不做汇总前检查"},
    {"m32p1g", m32p1g, "同m32p1s"},
    {"m33p", m33p, "汇总劳动情况表附表"},
    {"gjhz", gjhz, "按ld/hy1定义的各行汇总QAN102-2表"},
    {"dyhz1041", dyhz1041, "打印QAN102-2表汇总表"},
    {"dyhz1041y", dyhz1041y, "打印102-1表汇总表"},
    {"dyhz1041g", dyhz1041g, "按格式ld/dy1041g打印QAN102-2表汇总表"},
    {"dyhz1041s", dyhz1041s, "按格式ld/dy1041s打印QAN102-2表汇总表"},
    {"dyhz1042", dyhz1042, "打印从业人员变动情况汇总表"},
    {"dyhz1043", dyhz1043, "打印劳动情况表附表汇总表"},
    {"dyhzgj1", dyhzgj1, "打印gjhz汇总的人数"},
    {"dyhzgj2", dyhzgj2, "打印gjhz汇总的工资"},
    {"scgl", scgl, "生成年报过录表"},
    {"dygl", dygl, "打印年报过录表"},

    // The periodic report.
    {"clear_periodic", clear_periodic, "定报数据初始化：删除全部定报数据"},
    {"browse_periodic", browse_periodic, "查看已录的定报数据"},
    {"d10", d10, "录入、修改定报法人表101-1"},
    {"d11", d11, "录入、修改QAN202-2表"},
    {"d20", d20, "审核定报法人表101-1"},
    {"d201", d201, "审核定报法人表101-1，只查汇总要用的代码"},
    {"d21", d21, "QAN202-2表平衡审核"},
    {"d21a", d21a, "法人表101-1和QAN202-2表一并审核"},
    {"d212", d212, "QAN202-2表其他关系审核，先确认月平均工资的界限"},
    {"vemoxsd1", vemoxsd1, "打印一个单位的定报法人表101-1"},
    {"vemoxsd", vemoxsd, "打印一个单位的QAN202-2表"},
    {"print_periodic_transcript", print_periodic_transcript, "打印定报过录表"},
    {"list_unit_changes", list_unit_changes, "打印定报比年报增加和减少的单位"},

    // Periodic summaries and their print.
    {"d32p", d32p, "汇总QAN202-2表"},
    {"d32p1", d32p1, "汇总QAN202-2表，只查汇总要用的代码，私营单列"},
    {"d32p2", d32p2, "汇总四上单位的QAN202-2表"},
    {"d32p3", d32p3, "汇总QAN202-2表，不含从一套表导入的单位"},
    {"d32p4", d32p4, "同d32p1，但用模板ld/hbtg，另存电子表格"},
    {"dyhz104d", dyhz104d, "打印QAN202-2表汇总表，平均工资按月计"},

    // Backup, merge, export and import.
    {"open_annual_backup", open_annual_backup, "菜单中的年报数据备份，即xq21"},
    {"xq21", xq21, "备份全部年报数据"},
    {"xq21a", xq21a, "备份四上单位的年报数据"},
    {"xq21b", xq21b, "备份年报数据，不含从一套表导入的单位"},
    {"xq21d", xq21d, "备份全部定报数据"},
    {"xq21da", xq21da, "备份四上单位的定报数据"},
    {"xq21db", xq21db, "备份定报数据，不含从一套表导入的单位"},
    {"open_annual_merge", open_annual_merge, "菜单中的年报数据合并，即xq22"},
    {"xq22", xq22, "把年报备份按单位代码合并进来"},
    {"xq22d", xq22d, "把本期定报备份按单位代码合并进来"},
    {"zhdb_n2", zhdb_n2, "为网上直报系统导出年报法人表LD1011.txt"},
    {"zhdb_n3", zhdb_n3, "为网上直报系统导出QAN102-2表I102.txt"},
    {"zhdb_d2", zhdb_d2, "为网上直报系统导出定报法人表LD1011.txt"},
    {"zhdb_d3", zhdb_d3, "为网上直报系统导出本期QAN202-2表"},
    {"zhdb_n", zhdb_n, "导出带I202分类代码的单位名单ld101.txt"},
    {"zhdb_n1", zhdb_n1, "导入网上直报系统的年报文本文件"},
    {"zhdb_d1", zhdb_d1, "导入网上直报系统的定报文本文件"},
    {"zhdb_n4", zhdb_n4, "导入一套表系统的年报数据"},
    {"zhdb_d4", zhdb_d4, "导入一套表系统的定报数据"},
    {"zhdb_n5", zhdb_n5, "导入一套表系统中非四上单位的年报数据"},
    {"zhdb_d5", zhdb_d5, "导入一套表系统中非四上单位的定报数据"},
    {"sanshang", sanshang, "导入四上单位名录MLK.txt"},

    // Earlier periods.
    {"drls1", drls1, "选择并导入年报比较要用的历史数据"},
    {"drls2", drls2, "选择并导入定报比较要用的历史数据"},
    {"ls11", ls11, "导入2015年年报历史数据"},
    {"ls12", ls12, "导入2016年3季度历史数据"},
    {"compare_annual_prev_year", compare_annual_prev_year, "年报与2015年年报比较审核"},
    {"compare_annual_q3", compare_annual_q3, "年报与2016年3季度定报比较审核"},
    {"compare_periodic_annual", compare_periodic_annual, "定报与2016年年报比较审核"},
    {"compare_periodic_prev_period", compare_periodic_prev_period, "定报与上期比较审核"},
    {"compare_periodic_prev_year", compare_periodic_prev_year, "定报与去年同期比较审核"},

    // The older quarterly form I202.
    {"m61", m61, "把年报单位登记到I202代码表"},
    {"ld23", ld23, "录入、修改I202代码表"},
    {"ld21", ld21, "录入、修改I202表"},
    {"ld431a", ld431a, "删除全部I202表数据"},
    {"ld431c", ld431c, "删除全部I202代码表"},
    {"dbsh", dbsh, "选择并运行I202表的各项审核"},
    {"ld330", ld330, "审核I202代码表"},
    {"ld311", ld311, "I202表审核：未录的报表编号"},
    {"ld312", ld312, "I202表审核：记录增减"},
    {"ld313", ld313, "I202表审核：行平衡"},
    {"ld314", ld314, "I202表审核：综合表的列平衡"},
    {"ld315", ld315, "I202表审核：其他关系"},
    {"jc", jc, "设定I202表其他关系审核的界限"},
    {"ld41", ld41, "按经济类型汇总I202表"},
    {"dy4041", dy4041, "打印I202表的一组汇总结果"},
    {"dy4042", dy4042, "打印I202表的汇总表LD404-2"},
    {"vemoxd", vemoxd, "打印一个单位的I202基层表"},

    // Its backup, merge, export and import.
    {"bfdb", bfdb, "备份I202表的原始数据、汇总结果或代码表"},
    {"hbdb", hbdb, "合并I202表的原始数据、下级上报结果或代码表"},
    {"zhdb_d2old", zhdb_d2old, "把I202表的原始数据或汇总结果导出为文本文件"},
    {"zhdb_d1old", zhdb_d1old, "从文本文件导入I202表的原始数据或下级上报结果"},
    {"zhdb_d3old", zhdb_d3old, "把一套表系统查询下载的vemo30d.txt导入I202表"},
};

}  // namespace

// The span views the static table itself, in the order of its rows, so it stays valid for the
// whole run and the caller frees nothing.
std::span<const Command> all_commands() { return kCommands; }

// Goes through the rows from the top and compares whole names, case included: m32p finds its own
// row and not m32p1, and M32P finds none. The pointer leads into the constant table, so it may be
// kept.
const Command* find_command(std::string_view name) {
  for (const Command& command : kCommands) {
    if (command.name == name) return &command;
  }
  // run_command turns this null into an error for the user instead of calling through it.
  return nullptr;
}

}  // namespace vemo
