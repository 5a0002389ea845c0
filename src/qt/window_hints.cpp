#include "qt/window_hints.h"

#include <QGuiApplication>
#include <array>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

namespace vemo {
namespace {

constexpr const char* kNoMinimising = "vemo_no_minimising";

#if QT_CONFIG(xcb)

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

/// The atoms or windows in the property `name` of `window`; empty if it has none.
std::vector<uint32_t> values_of(xcb_connection_t& connection, xcb_window_t window, xcb_atom_t name,
                                xcb_atom_t type) {
  constexpr uint32_t kMostAtoms = 4096;
  const std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> reply(
      xcb_get_property_reply(&connection,
                             xcb_get_property(&connection, 0, window, name, type, 0, kMostAtoms),
                             nullptr),
      &free);
  if (reply == nullptr || reply->format != 32) return {};
  const auto* first = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
  return {first, first + xcb_get_property_value_length(reply.get()) / 4};
}

#endif

}  // namespace

void offer_no_minimising(QWidget& window) {
  window.setProperty(kNoMinimising, true);
#if QT_CONFIG(xcb)
  xcb_connection_t* connection = x11_connection();
  if (connection == nullptr) return;
  // Qt writes the type when it creates the window and when its flags change, not when it shows it.
  const auto handle = static_cast<xcb_window_t>(window.winId());
  // The first type that a window manager knows counts; the dialog is for those that know no other.
  const std::array<xcb_atom_t, 2> types{atom(*connection, "_NET_WM_WINDOW_TYPE_TOOLBAR"),
                                        atom(*connection, "_NET_WM_WINDOW_TYPE_DIALOG")};
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, handle,
                      atom(*connection, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32,
                      static_cast<uint32_t>(types.size()), types.data());
  xcb_flush(connection);
#endif
}

bool may_be_minimised(const QWidget& window) { return !window.property(kNoMinimising).toBool(); }

bool desktop_has_task_bar() {
#if QT_CONFIG(xcb)
  xcb_connection_t* connection = x11_connection();
  if (connection == nullptr) return true;
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  const xcb_atom_t type = atom(*connection, "_NET_WM_WINDOW_TYPE");
  const xcb_atom_t dock = atom(*connection, "_NET_WM_WINDOW_TYPE_DOCK");
  for (const xcb_window_t client :
       values_of(*connection, root, atom(*connection, "_NET_CLIENT_LIST"), XCB_ATOM_WINDOW)) {
    for (const xcb_atom_t each : values_of(*connection, client, type, XCB_ATOM_ATOM)) {
      if (each == dock) return true;
    }
  }
  return false;
#else
  return true;
#endif
}

}  // namespace vemo
