#pragma once

// Whether the windows have a screen to go to. Without one Qt ends the program with an abort and a
// core dump; the programs say instead, in one line, what they need.

#include <fmt/core.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>
#include <QStringList>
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

/// The platforms that Qt has a plugin for, in small letters, as their plugins name them.
inline QStringList platforms_with_plugins() {
  const auto add_keys = [](const QJsonObject& plugin, QStringList& platforms) {
    if (!plugin.value("IID").toString().startsWith(
            "org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface")) {
      return;
    }
    for (const QJsonValue key : plugin.value("MetaData").toObject().value("Keys").toArray()) {
      platforms << key.toString().toLower();
    }
  };
  QStringList platforms;
  for (const QStaticPlugin& plugin : QPluginLoader::staticPlugins()) {
    add_keys(plugin.metaData(), platforms);
  }
  QStringList folders;
  if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM_PLUGIN_PATH")) {
    folders << qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH");
  }
  for (const QString& folder : QCoreApplication::libraryPaths()) folders << folder + "/platforms";
  for (const QString& folder : folders) {
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files)) {
      // What the plugin says of itself, read without loading it.
      add_keys(QPluginLoader(file.absoluteFilePath()).metaData(), platforms);
    }
  }
  return platforms;
}

/// Why Qt cannot take the platform that the environment names, or nothing if it can: Qt ends the
/// program with an abort where it has no plugin for it. The name may list several platforms, for
/// the first that works, each with options after a colon.
inline std::string missing_platform(const QString& named) {
  const QStringList platforms = platforms_with_plugins();
  for (const QString& each : named.split(';', Qt::SkipEmptyParts)) {
    if (platforms.contains(each.section(':', 0, 0).trimmed().toLower())) return {};
  }
  return fmt::format(
      "没有图形显示平台{}的Qt插件（环境变量QT_QPA_PLATFORM），请改正该变量或安装该插件",
      named.toStdString());
}

/// Why the windows cannot be shown, and what to do, or nothing if they can. Where only Wayland can
/// show them, Qt is told to use it, as it would try X first.
inline std::string missing_display() {
  // Whoever names the platform knows what it needs, as tests that run offscreen do, as long as Qt
  // has it.
  if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    return missing_platform(qEnvironmentVariable("QT_QPA_PLATFORM"));
  }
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
  return missing + "，请在桌面的终端窗口中运行";
#else
  return {};
#endif
}

/// False, once it has said so, if the windows of `program` cannot be shown.
inline bool can_show_windows(const char* program) {
  const std::string missing = missing_display();
  if (missing.empty()) return true;
  fmt::print(stderr, "{}：{}\n", std::filesystem::path(program).filename().string(), missing);
  return false;
}

}  // namespace vemo
