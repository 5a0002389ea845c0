// vemo-sample DIR [COUNT]: writes invented units into DIR as ordinary backup files, to be loaded
// through the menu's merge and history import.

#include <fmt/core.h>

#include <exception>
#include <optional>

#include "sample_office.h"
#include "table/number.h"

int main(int argc, char* argv[]) {
  const std::optional<vemo::Number> count = vemo::Number::parse(argc == 3 ? argv[2] : "200");
  if (argc < 2 || argc > 3 || argv[1][0] == '-' || !count || *count < 0) {
    fmt::print(stderr,
               "用法：vemo-sample 目录 [单位数]\n在目录中生成虚构单位的年报和定报备份文件。\n");
    return 2;
  }
  try {
    vemo::write_sample_backups({vemo::system_files(), argv[1]},
                               static_cast<std::size_t>(count->whole()));
    fmt::print("已在{}中生成2015年至2017年各期的备份文件，每期{}个虚构单位。\n", argv[1],
               count->str());
    return 0;
  } catch (const std::exception& error) {
    fmt::print(stderr, "{}\n", error.what());
    return 1;
  }
}
