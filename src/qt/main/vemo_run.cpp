// vemo-run NAME: runs the one command NAME, with the current folder as the start folder.

#include <fmt/core.h>

#include <QApplication>

#include "qt/main/display.h"
#include "qt/program.h"
#include "shell/commands.h"

int main(int argc, char* argv[]) {
  const vemo::Command* command = argc == 2 ? vemo::find_command(argv[1]) : nullptr;
  if (command == nullptr) {
    fmt::print("用法：vemo-run 命令\n\n");
    for (const vemo::Command& each : vemo::all_commands()) {
      fmt::print("{:<30}{}\n", each.name, each.description);
    }
    return argc == 1 ? 0 : 2;
  }
  if (!vemo::can_show_windows(argv[0])) return 1;
  const QApplication application(argc, argv);
  vemo::Program program(std::filesystem::current_path());
  return program.goapp().run_by_name(command->name) ? 0 : 1;
}
