// vemo: runs Tovaro, with the current folder as the start folder.

#include <QApplication>

#include "qt/program.h"

int main(int argc, char* argv[]) {
  const QApplication application(argc, argv);
  vemo::Program program(std::filesystem::current_path());
  return program.goapp().run_menu() ? 0 : 1;
}
