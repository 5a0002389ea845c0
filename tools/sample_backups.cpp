// vemo-sample DIR [COUNT]: writes invented units into DIR as ordinary backup files, to be loaded
// through the menu's merge and history import.

#include <fmt/core.h>

#include <exception>
#include <optional>

#include "command_line.h"
#include "sample_office.h"
#include "table/number.h"

int run_tool(const std::vector<std::string>& arguments) {
  const std::optional<vemo::Number> count =
      vemo::Number::parse(arguments.size() == 2 ? arguments[1] : "200");
  if (arguments.empty() || arguments.size() > 2 || arguments[0].starts_with('-') || !count ||
      *count < 0) {
    fmt::print(stderr,
               "用法：vemo-sample 目录 [单位数]\n在目录中生成虚构单位的年报和定报备份文件。\n");
    return 2;
  }
  try {
    vemo::write_sample_backups({vemo::system_files(), vemo::path_of(arguments[0])},
                               static_cast<std::size_t>(count->whole()));
    fmt::print("已在{}中生成2015年至2017年各期的备份文件，每期{}个虚构单位。\n", arguments[0],
               count->str());
    return 0;
  } catch (const std::exception& error) {
    fmt::print(stderr, "{}\n", error.what());
    return 1;
  }
}
