#pragma once

#include "files/watched_file_system.h"
#include "qt/qt_ui.h"
#include "shell/application.h"

namespace vemo {

/// The whole program on the start folder `start_folder`, with its main window on the screen. A
/// QApplication must exist.
class Program {
 public:
  explicit Program(const Path& start_folder);

  QtMainWindow& window() { return window_; }
  QtUi& ui() { return ui_; }
  cApplication& goapp() { return goapp_; }

 private:
  /// Stands first, since the look must be set before there is a window.
  struct Look {
    Look();
  } look_;
  QtMainWindow window_;
  QtUi ui_;
  WatchedFileSystem files_;
  cApplication goapp_;
};

}  // namespace vemo
