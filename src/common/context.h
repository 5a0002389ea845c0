#pragma once

#include "files/folder.h"
#include "ui/ui.h"

namespace vemo {

/// All that a command may touch.
struct Context {
  /// The start folder, which holds the program's own tables.
  Folder lj;
  Ui& ui;
};

}  // namespace vemo
