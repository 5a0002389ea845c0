// vemo-install DIR: makes DIR a start folder, adding what is missing and touching nothing else.

#include <fmt/core.h>

#include <exception>

#include "command_line.h"
#include "common/installation.h"

int run_tool(const std::vector<std::string>& arguments) {
  // An empty name would stand for the folder that the tool runs in.
  if (arguments.size() != 1 || arguments[0].empty() || arguments[0].starts_with('-')) {
    fmt::print(stderr,
               "用法：vemo-install 目录\n在目录中建立本系统的工作目录；已有的文件保持不变。\n");
    return 2;
  }
  const vemo::Path folder = vemo::path_of(arguments[0]);
  try {
    const vemo::Folder lj(vemo::system_files(), folder);
    const std::size_t added = vemo::install(vemo::installation_sources(), lj);
    fmt::print("工作目录{}已就绪，新增{}个文件。\n", vemo::text_of(folder), added);
    return 0;
  } catch (const std::exception& error) {
    fmt::print(stderr, "{}\n", error.what());
    return 1;
  }
}
