#pragma once

#include <QAbstractNativeEventFilter>
#include <QWidget>

namespace vemo {

/// Under X11, a key can still be on its way to a popup or dialog that has closed meanwhile, and Qt
/// drops it. While this object lives, such a key goes to the main window instead.
class StrayKeyFilter final : public QAbstractNativeEventFilter {
 public:
  explicit StrayKeyFilter(const QWidget& main_window);

 private:
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

  const QWidget& main_window_;
};

}  // namespace vemo
