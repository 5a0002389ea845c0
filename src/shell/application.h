#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "common/context.h"

namespace vemo {

/// The main window as the application object uses it.
class MainWindow {
 public:
  virtual ~MainWindow() = default;

  /// The command of the bar that the user chooses next. Nothing once the run is to end.
  virtual std::optional<std::string> wait_for_command() = 0;
  /// Closes a view that a command left beside the menu.
  virtual void close_view() = 0;
  /// Returns when no such view is open.
  virtual void wait_for_view() = 0;
};

/// Tells the user what ended the command `command`.
void ErrorHandler(Ui& ui, std::string_view command, const std::exception& error);

/// The application object: it holds the start folder for the run and runs one command at a time.
class cApplication {
 public:
  cApplication(Context context, MainWindow& window)
      : context_(std::move(context)), window_(window) {}

  /// Runs what the user chooses from the menu until the run ends. False if it could not begin.
  bool run_menu();
  /// Runs one command. False if it could not begin or ended in the error handler.
  bool run_by_name(std::string_view name);

 private:
  bool take_start_folder();
  bool run_command(std::string_view name);

  Context context_;
  MainWindow& window_;
  std::unique_ptr<FolderLock> lock_;
};

}  // namespace vemo
