#include "qt/window_hints.h"

#include <QGuiApplication>
#include <array>
#include <cstdlib>
#include <memory>
#include <string_view>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

namespace vemo {
namespace {

constexpr const char* kNoMinimising = "vemo_no_minimising";

#if QT_CONFIG(xcb)

// The Motif window manager hints, as window managers still read them.
constexpr uint32_t kFunctionsGiven = 1U << 0;
constexpr uint32_t kDecorationsGiven = 1U << 1;
constexpr uint32_t kMove = 1U << 2;
constexpr uint32_t kClose = 1U << 5;
constexpr uint32_t kBorder = 1U << 1;
constexpr uint32_t kTitle = 1U << 3;
constexpr uint32_t kMenu = 1U << 4;

xcb_connection_t* x11_connection() {
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 == nullptr ? nullptr : x11->connection();
}

xcb_atom_t atom(xcb_connection_t& connection, std::string_view name) {
  const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> reply(
      xcb_intern_atom_reply(
          &connection,
          xcb_intern_atom(&connection, 0, static_cast<uint16_t>(name.size()), name.data()),
          nullptr),
      &free);
  return reply == nullptr ? xcb_atom_t{XCB_ATOM_NONE} : reply->atom;
}

#endif

}  // namespace

void offer_no_minimising(QWidget& window, bool close_box) {
  window.setProperty(kNoMinimising, true);
#if QT_CONFIG(xcb)
  xcb_connection_t* connection = x11_connection();
  if (connection == nullptr) return;
  // Qt writes the hints when it creates the window and when its flags change, not when it shows it.
  const auto handle = static_cast<xcb_window_t>(window.winId());
  const xcb_atom_t hints = atom(*connection, "_MOTIF_WM_HINTS");
  // Flags, functions, decorations, input mode, status. Such a window keeps its size, and some
  // window managers offer to maximise any window that may be resized.
  const std::array<uint32_t, 5> values{kFunctionsGiven | kDecorationsGiven,
                                       kMove | (close_box ? kClose : 0U),
                                       kBorder | kTitle | (close_box ? kMenu : 0U), 0, 0};
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, handle, hints, hints, 32,
                      static_cast<uint32_t>(values.size()), values.data());
  xcb_flush(connection);
#else
  static_cast<void>(close_box);
#endif
}

bool may_be_minimised(const QWidget& window) { return !window.property(kNoMinimising).toBool(); }

}  // namespace vemo
