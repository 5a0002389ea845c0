/*
 * Readdresses X11 key events for which Qt finds no widget to the main window, then lets Qt handle
 * them as usual.
 */
#include "qt/stray_key_filter.h"

#include <QCoreApplication>

#if QT_CONFIG(xcb)
#include <xcb/xproto.h>
#endif

namespace vemo {

StrayKeyFilter::StrayKeyFilter(const QWidget& main_window) : main_window_(main_window) {
  QCoreApplication::instance()->installNativeEventFilter(this);
}

bool StrayKeyFilter::nativeEventFilter([[maybe_unused]] const QByteArray& type,
                                       [[maybe_unused]] void* message, qintptr* /*result*/) {
#if QT_CONFIG(xcb)
  if (type != "xcb_generic_event_t") return false;
  auto* key = static_cast<xcb_key_press_event_t*>(message);
  const bool is_key = key->response_type == XCB_KEY_PRESS || key->response_type == XCB_KEY_RELEASE;
  if (is_key && QWidget::find(key->event) == nullptr) {
    // The event is changed in place; internalWinId() reads the handle without creating a native
    // window, as winId() would.
    key->event = static_cast<xcb_window_t>(main_window_.internalWinId());
  }
#endif
  return false;
}

}  // namespace vemo
