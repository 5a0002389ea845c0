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

 private:
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;
  void read_keyboard_map();

  std::function<void(const TypedKey&)> typed_;
  bool on_x11_ = false;
  /// By key code.
  std::vector<TypedKey::Kind> kinds_;
};

}  // namespace vemo
