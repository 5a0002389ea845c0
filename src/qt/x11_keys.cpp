/*
 * Sorts X11 key presses and releases into kinds by key code, passes them to a callback ahead of
 * Qt, and can send an Esc to the focused window. The keyboard map, read at construction and again
 * when the server announces a change, fills a table from key code to kind, in which the event
 * filter looks keys up. send_escape() counts the events it sends and the filter counts them down
 * as they come back, which is how an Esc sent here is told from a typed one.
 */
#include "qt/x11_keys.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <utility>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

namespace vemo {
namespace {

#if QT_CONFIG(xcb)

using Kind = TypedKey::Kind;

// The key symbols, as X11 names them, of the keys that leave a slot.
constexpr std::array<xcb_keysym_t, 7> kLeavingSlot{0xff0d /* Return */,
                                                   0xff8d /* KP_Enter */,
                                                   0xff09 /* Tab */,
                                                   0xfe20 /* ISO_Left_Tab */,
                                                   0xff52 /* Up */,
                                                   0xff54 /* Down */,
                                                   0xff56 /* Next */};
constexpr xcb_keysym_t kEscape = 0xff1b;
// Control, Alt (Mod1) and the logo key (Mod4) make a key one that an input method may switch on.
constexpr uint16_t kCombining = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;

bool only_modifies(xcb_keysym_t symbol) {
  return (symbol >= 0xffe1 && symbol <= 0xffee) ||  // Shift_L to Hyper_R.
         (symbol >= 0xfe01 && symbol <= 0xfe13) ||  // The ISO level and group keys.
         symbol == 0xff7e || symbol == 0xff7f;      // Mode_switch, Num_Lock.
}

// A symbol that fits none of the lists counts as a character, so an unknown key is taken for
// typing.
Kind kind_of(xcb_keysym_t symbol) {
  if (std::ranges::find(kLeavingSlot, symbol) != kLeavingSlot.end()) return Kind::kLeaving;
  if (symbol == kEscape) return Kind::kEscape;
  return only_modifies(symbol) ? Kind::kModifier : Kind::kCharacter;
}

// Null when Qt runs on another platform plugin, such as Wayland.
xcb_connection_t* x11_connection() {
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 == nullptr ? nullptr : x11->connection();
}

#endif

}  // namespace

X11Keys::X11Keys(std::function<void(const TypedKey&)> typed) : typed_(std::move(typed)) {
  // The map is read before the filter is installed, so that the first key already finds its kind.
  read_keyboard_map();
  QCoreApplication::instance()->installNativeEventFilter(this);
}

void X11Keys::read_keyboard_map() {
#if QT_CONFIG(xcb)
  xcb_connection_t* connection = x11_connection();
  if (connection == nullptr) return;
  on_x11_ = true;
  const xcb_setup_t* setup = xcb_get_setup(connection);
  // Both ends count: codes 8 to 255 make 248 keys, which still fits the 8-bit count of the
  // request.
  const std::size_t count = setup->max_keycode - setup->min_keycode + 1;
  const std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&free)> map(
      xcb_get_keyboard_mapping_reply(
          connection,
          xcb_get_keyboard_mapping(connection, setup->min_keycode, static_cast<uint8_t>(count)),
          nullptr),
      &free);
  // Without a reply the table and the Esc code stay as they were, though on_x11_ is already set.
  if (map == nullptr) return;
  const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(map.get());
  const auto listed = static_cast<std::size_t>(xcb_get_keyboard_mapping_keysyms_length(map.get()));
  const std::size_t per_key = map->keysyms_per_keycode;
  const auto first = static_cast<std::size_t>(setup->min_keycode);
  // The table is indexed by the key code itself, so it also has entries below the first code. Keys
  // for which the reply lists no symbols stay characters.
  kinds_.assign(first + count, Kind::kCharacter);
  // Reset first, because a new map may put Esc on another key or on none.
  escape_code_ = 0;
  // The symbols of one key stand side by side: with 7 per key, those of the second key start at
  // index 7. Testing per_key first keeps the division from running with zero.
  for (std::size_t key = 0; per_key > 0 && key < std::min(count, listed / per_key); ++key) {
    // The symbol without Shift names the key.
    kinds_[first + key] = kind_of(symbols[key * per_key]);
    if (symbols[key * per_key] == kEscape && escape_code_ == 0) escape_code_ = first + key;
  }
#endif
}

bool X11Keys::nativeEventFilter([[maybe_unused]] const QByteArray& type,
                                [[maybe_unused]] void* message, qintptr* /*result*/) {
#if QT_CONFIG(xcb)
  if (type != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  // The top bit only marks an event that a client sent, so it is masked off before the type is
  // compared.
  const uint8_t response = event->response_type & 0x7F;
  if (response == XCB_MAPPING_NOTIFY) {
    read_keyboard_map();
    return false;
  }
  if (response != XCB_KEY_PRESS && response != XCB_KEY_RELEASE) return false;
  const auto* key = static_cast<const xcb_key_press_event_t*>(message);
  Kind kind = key->detail < kinds_.size() ? kinds_[key->detail] : Kind::kCharacter;
  // Only a character becomes a combination: Ctrl with Return still counts as leaving, and Ctrl
  // with Esc as Esc.
  if (kind == Kind::kCharacter && (key->state & kCombining) != 0) kind = Kind::kCombination;
  // A key from the keyboard has no mark of being sent; another program may send keys too.
  const bool own =
      (event->response_type & 0x80) != 0 && key->detail == escape_code_ && own_keys_on_the_way_ > 0;
  if (own) --own_keys_on_the_way_;
  typed_({.code = key->detail,
          .time = key->time,
          .kind = kind,
          .press = response == XCB_KEY_PRESS,
          .from_desk = own});
#endif
  return false;
}

bool X11Keys::send_escape([[maybe_unused]] KeyTime time) {
#if QT_CONFIG(xcb)
  xcb_connection_t* connection = x11_connection();
  const QWindow* window = QGuiApplication::focusWindow();
  // An escape_code_ of 0 means that no key in the map gives Esc, so there is nothing to send.
  if (connection == nullptr || window == nullptr || escape_code_ == 0) return false;
  const auto target = static_cast<xcb_window_t>(window->winId());
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  for (const uint8_t response : {XCB_KEY_PRESS, XCB_KEY_RELEASE}) {
    xcb_key_press_event_t key{};
    key.response_type = response;
    key.detail = static_cast<xcb_keycode_t>(escape_code_);
    key.time = time;
    key.root = screen->root;
    key.event = target;
    key.same_screen = 1;
    const uint32_t mask =
        response == XCB_KEY_PRESS ? XCB_EVENT_MASK_KEY_PRESS : XCB_EVENT_MASK_KEY_RELEASE;
    xcb_send_event(connection, 0, target, mask, reinterpret_cast<const char*>(&key));
    // One call adds two, for the press and the release, and the filter takes off one for each that
    // returns.
    ++own_keys_on_the_way_;
  }
  // The requests would otherwise wait in the connection's buffer until something else flushed it.
  xcb_flush(connection);
  return true;
#else
  return false;
#endif
}

}  // namespace vemo
