// vemo: runs Tovaro, with the current folder as the start folder.

#include <QApplication>

#include "qt/main/display.h"
#include "qt/program.h"

int main(int argc, char* argv[]) {
  if (!vemo::can_show_windows(argv[0])) return 1;
  const QApplication application(argc, argv);
  vemo::Program program(std::filesystem::current_path());
  return program.goapp().run_menu() ? 0 : 1;
}
