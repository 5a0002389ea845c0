#pragma once

// Whether the windows have a screen to go to. Without one Qt ends the program with an abort and a
// core dump; the programs say instead, in one line, what they need.

#include <fmt/core.h>

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

namespace vemo {

/// Why the windows cannot be shown, or nothing if they can.
inline std::string missing_display() {
  // Whoever names the platform knows what it needs, as tests that run offscreen do.
  if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return {};
  if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) return {};
#if QT_CONFIG(xcb)
  const QByteArray display = qgetenv("DISPLAY");
  if (display.isEmpty()) return "没有图形显示（DISPLAY未设置）";
  xcb_connection_t* connection = xcb_connect(display.constData(), nullptr);
  const bool connected = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  if (!connected) return fmt::format("无法连接图形显示{}", display.constData());
#endif
  return {};
}

/// False, once it has said so, if the windows of `program` cannot be shown.
inline bool can_show_windows(const char* program) {
  const std::string missing = missing_display();
  if (missing.empty()) return true;
  fmt::print(stderr, "{}：{}，请在桌面的终端窗口中运行\n",
             std::filesystem::path(program).filename().string(), missing);
  return false;
}

}  // namespace vemo
