#include "qt/input_method_gate.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodQueryEvent>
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

// The key symbols, as X11 names them, of the keys that leave a slot.
constexpr std::array<xcb_keysym_t, 8> kLeavingSlot{
    0xff0d /* Return */, 0xff8d /* KP_Enter */, 0xff09 /* Tab */,  0xfe20 /* ISO_Left_Tab */,
    0xff52 /* Up */,     0xff54 /* Down */,     0xff56 /* Next */, 0xff1b /* Escape */};

bool only_modifies(xcb_keysym_t symbol) {
  return (symbol >= 0xffe1 && symbol <= 0xffee) ||  // Shift_L to Hyper_R.
         (symbol >= 0xfe01 && symbol <= 0xfe13) ||  // The ISO level and group keys.
         symbol == 0xff7e || symbol == 0xff7f;      // Mode_switch, Num_Lock.
}

xcb_connection_t* x11_connection() {
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 == nullptr ? nullptr : x11->connection();
}

bool takes_input_method(QObject* focus) {
  if (focus == nullptr) return false;
  QInputMethodQueryEvent query(Qt::ImEnabled);
  QCoreApplication::sendEvent(focus, &query);
  return query.value(Qt::ImEnabled).toBool();
}

#endif

QString without_blanks(const QString& text) {
  QString kept = text;
  kept.remove(' ');
  return kept;
}

}  // namespace

InputMethodGate::InputMethodGate(std::function<bool()> keys_waiting)
    : keys_waiting_(std::move(keys_waiting)) {
  read_keyboard_map();
  QCoreApplication::instance()->installNativeEventFilter(this);
  current_ = this;
}

InputMethodGate::~InputMethodGate() {
  if (current_ == this) current_ = nullptr;
}

bool InputMethodGate::lets_through() { return current_ == nullptr || current_->open(); }

void InputMethodGate::arrived(const QKeyEvent& key) {
  // The window system hands keys over in the order they were typed, so those kept before this
  // one have arrived too, or are lost.
  const quint64 pressed = key.timestamp();
  const bool was_kept = !kept_.empty() && kept_.front() <= pressed;
  while (!kept_.empty() && kept_.front() <= pressed) kept_.pop_front();
  // A key that the input method took and hands back is its answer.
  if (!was_kept && key.type() == QEvent::KeyPress && pressed <= last_taken_) answered();
}

void InputMethodGate::answered() { unanswered_ = std::max(0, unanswered_ - 1); }

void InputMethodGate::took(const QString& shown) { taken_ = without_blanks(shown); }

bool InputMethodGate::repeats(const QInputMethodEvent& event) {
  if (taken_.isEmpty() || event.commitString().isEmpty() || !event.preeditString().isEmpty()) {
    return false;
  }
  // Some show the syllables apart and hand them over as typed.
  if (without_blanks(event.commitString()) != taken_) return false;
  taken_.clear();
  return true;
}

bool InputMethodGate::owes_answers() {
  if (unanswered_ > 0 && since_taken_.elapsed() >= kAnswerMilliseconds) unanswered_ = 0;
  return unanswered_ > 0;
}

void InputMethodGate::read_keyboard_map() {
#if QT_CONFIG(xcb)
  xcb_connection_t* connection = x11_connection();
  if (connection == nullptr) return;
  on_x11_ = true;
  const xcb_setup_t* setup = xcb_get_setup(connection);
  const std::size_t count = setup->max_keycode - setup->min_keycode + 1;
  const std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&free)> map(
      xcb_get_keyboard_mapping_reply(
          connection,
          xcb_get_keyboard_mapping(connection, setup->min_keycode, static_cast<uint8_t>(count)),
          nullptr),
      &free);
  if (map == nullptr) return;
  const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(map.get());
  const auto listed = static_cast<std::size_t>(xcb_get_keyboard_mapping_keysyms_length(map.get()));
  const std::size_t per_key = map->keysyms_per_keycode;
  const auto first = static_cast<std::size_t>(setup->min_keycode);
  leaves_slot_.assign(first + count, false);
  modifier_.assign(first + count, false);
  for (std::size_t key = 0; per_key > 0 && key < std::min(count, listed / per_key); ++key) {
    // The symbol without Shift names the key.
    const xcb_keysym_t symbol = symbols[key * per_key];
    leaves_slot_[first + key] =
        std::find(kLeavingSlot.begin(), kLeavingSlot.end(), symbol) != kLeavingSlot.end();
    modifier_[first + key] = only_modifies(symbol);
  }
#endif
}

bool InputMethodGate::nativeEventFilter([[maybe_unused]] const QByteArray& type,
                                        [[maybe_unused]] void* message, qintptr* /*result*/) {
#if QT_CONFIG(xcb)
  if (type != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  const uint8_t kind = event->response_type & 0x7F;
  if (kind == XCB_MAPPING_NOTIFY) {
    read_keyboard_map();
    return false;
  }
  if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE) return false;
  const auto* key = static_cast<const xcb_key_press_event_t*>(message);
  const std::size_t code = key->detail;
  const bool leaves = code < leaves_slot_.size() && leaves_slot_[code];
  const bool kept = leaves || !open();
  if (kept) kept_.push_back(key->time);
  // Qt remembers whether the slot takes an input method from when it got the keyboard, and input
  // methods ask Qt: it learns the answer for this key before they see it.
  QGuiApplication::inputMethod()->update(Qt::ImEnabled);
  const bool modifies = code < modifier_.size() && modifier_[code];
  if (!kept && kind == XCB_KEY_PRESS && !modifies &&
      takes_input_method(QGuiApplication::focusObject())) {
    ++unanswered_;
    taken_.clear();
    last_taken_ = key->time;
    since_taken_.start();
  }
#endif
  return false;
}

}  // namespace vemo
