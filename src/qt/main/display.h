#pragma once

// Whether the windows have a screen to go to. Without one Qt ends the program with an abort and a
// core dump; the programs say instead, in one line, what they need.

#include <fmt/core.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

namespace vemo {

#if QT_CONFIG(xcb)
/// Whether Qt can show windows through the Wayland server that the environment names: it needs
/// the server's socket and a platform plugin of its own for it, which not every installation has.
inline bool can_use_wayland() {
  const QByteArray name = qgetenv("WAYLAND_DISPLAY");
  if (name.isEmpty()) return false;
  std::filesystem::path socket(name.constData());
  if (socket.is_relative()) {
    socket = std::filesystem::path(qgetenv("XDG_RUNTIME_DIR").constData()) / socket;
  }
  std::error_code unknown;
  if (!std::filesystem::exists(socket, unknown)) return false;
  for (const QString& folder : QCoreApplication::libraryPaths()) {
    const std::filesystem::path platforms =
        std::filesystem::path(folder.toStdString()) / "platforms";
    for (const auto& entry : std::filesystem::directory_iterator(platforms, unknown)) {
      if (entry.path().filename().string().starts_with("libqwayland")) return true;
    }
  }
  return false;
}
#endif

/// Why the windows cannot be shown, or nothing if they can. Where only Wayland can show them, Qt is
/// told to use it, as it would try X first.
inline std::string missing_display() {
  // Whoever names the platform knows what it needs, as tests that run offscreen do.
  if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return {};
#if QT_CONFIG(xcb)
  const QByteArray display = qgetenv("DISPLAY");
  std::string missing;
  if (display.isEmpty()) {
    missing = "没有图形显示（DISPLAY未设置）";
  } else {
    xcb_connection_t* connection = xcb_connect(display.constData(), nullptr);
    const bool connected = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    if (connected) return {};
    missing = fmt::format("无法连接图形显示{}", display.constData());
  }
  if (can_use_wayland()) {
    qputenv("QT_QPA_PLATFORM", "wayland");
    return {};
  }
  if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
    missing += fmt::format("，Wayland显示{}也无法使用", qgetenv("WAYLAND_DISPLAY").constData());
  }
  return missing;
#else
  return {};
#endif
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
