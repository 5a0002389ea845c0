#pragma once

#include <QDialog>
#include <QMainWindow>
#include <memory>

#include "qt/desk.h"
#include "shell/application.h"
#include "shell/menu.h"

namespace vemo {

/// The main window with the menu bar. It is on the screen from its construction on.
class QtMainWindow final : public QMainWindow, public MainWindow {
 public:
  explicit QtMainWindow(const Folder& lj);

  Desk& desk() { return desk_; }

  /// Shows `grid` in a window beside the menu.
  void open_view(Grid grid);

  std::optional<std::string> wait_for_command() override;
  void close_view() override;
  void wait_for_view() override;

 private:
  void add_items(QWidget& parent, const std::vector<MenuItem>& items, int depth);
  /// Answers the close box: the run may end only between commands.
  bool ShutDown();
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  /// Keys for the view that reach the menu bar, which keeps the focus after a bar was chosen.
  bool eventFilter(QObject* receiver, QEvent* event) override;
  /// Esc closes the view; other keys move about in it.
  void send_to_view(QKeyEvent& key);

  Desk desk_;
  std::unique_ptr<QDialog> view_;
  bool between_commands_ = false;
  /// An empty name asks for the end of the run.
  std::optional<std::string> chosen_;
};

}  // namespace vemo
