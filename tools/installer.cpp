// vemo-install DIR: makes DIR a start folder, adding what is missing and touching nothing else.

#include <fmt/core.h>

#include <exception>

#include "common/installation.h"

namespace {

int install_into(const vemo::Path& folder) {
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

template <typename Character>
int run(int argc, Character* argv[]) {
  if (argc != 2 || argv[1][0] == '-') {
    fmt::print(stderr,
               "用法：vemo-install 目录\n在目录中建立本系统的工作目录；已有的文件保持不变。\n");
    return 2;
  }
  return install_into(vemo::Path(argv[1]));
}

}  // namespace

// Windows gives a folder with Chinese in its name whole only in wide characters.
#ifdef _WIN32
int wmain(int argc, wchar_t* argv[]) { return run(argc, argv); }
#else
int main(int argc, char* argv[]) { return run(argc, argv); }
#endif
