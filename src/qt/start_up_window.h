#pragma once

#include <QWidget>

#include "files/folder.h"

namespace vemo {

/// What fills the main window behind all else: the program's name on a picture.
QWidget* make_start_up_window(const Folder& lj);

}  // namespace vemo
