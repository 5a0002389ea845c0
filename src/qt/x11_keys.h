#pragma once

#include <QAbstractNativeEventFilter>
#include <functional>
#include <vector>

#include "qt/input_method_gate.h"

namespace vemo {

/// Under X11, tells of each key as the window system hands it over, before Qt or an input method
/// sees it. Elsewhere an input method sees the keys as the windows do, and it tells of none.
class X11Keys final : public QAbstractNativeEventFilter {
 public:
  explicit X11Keys(std::function<void(const TypedKey&)> typed);

  bool on_x11() const { return on_x11_; }

  /// Hands the window with the keyboard an Esc, pressed and released at `time`, as if it had
  /// been typed: an input method that is told to forget its word and goes on with it all the
  /// same (ibus's Unicode entry) ends it only on a key. The Esc reaches the desk marked as its
  /// own, by way of `typed`. Returns whether it was sent.
  bool send_escape(KeyTime time);

 private:
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;
  void read_keyboard_map();

  std::function<void(const TypedKey&)> typed_;
  bool on_x11_ = false;
  /// By key code.
  std::vector<TypedKey::Kind> kinds_;
  std::uint32_t escape_code_ = 0;
  /// The presses and releases that send_escape() sent and that have not come back yet.
  int own_keys_on_the_way_ = 0;
};

}  // namespace vemo
