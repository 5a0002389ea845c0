#pragma once

#include <QPixmap>
#include <string_view>
#include <vector>

#include "qt/desk.h"

namespace vemo {

struct Message {
  std::string_view caption;
  std::string_view text;
  std::vector<std::string_view> buttons;
  QPixmap background;
  /// Beside the text, if not null.
  QPixmap icon;
  /// Otherwise only the buttons close the dialog.
  bool escapes = false;
};

/// Shows the message in the middle of the screen and returns the index of the button pressed. The
/// dialog is nine pixels wide for each byte of the text, which wraps rather than leave the screen.
int show_message(Desk& desk, const Message& message);

}  // namespace vemo
