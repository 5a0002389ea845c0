#pragma once

#include <memory>

#include "files/folder.h"
#include "qt/desk.h"
#include "ui/char_window.h"

namespace vemo {

/// A character window of its own. It scrolls if the screen is too small for it.
std::unique_ptr<CharWindow> open_char_window(Desk& desk, const Folder& lj,
                                             const WindowStyle& style);

/// Character cells laid over `backdrop`, a widget of the main window.
std::unique_ptr<CharWindow> cover_with_cells(Desk& desk, QWidget& backdrop);

}  // namespace vemo
