#pragma once

#include <QAbstractNativeEventFilter>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <deque>
#include <functional>
#include <vector>

namespace vemo {

/// Under X11 an input method takes a key as the window system hands it over, before the key can
/// join the desk's queue, and answers it later: with text for the slot that has the keyboard then,
/// or by handing the key back. So that keys and text reach the slots in the order they were typed,
/// the gate keeps from the input method every key that leaves a slot, and every key typed while
/// keys before it have yet to reach the windows: those come in as plain keys, in their order. It
/// also counts the keys that the input method took and has not answered, so that a slot is not
/// left before their text is in, and takes what a slot kept of the input method only once.
class InputMethodGate final : public QAbstractNativeEventFilter {
 public:
  /// How long an input method may take to answer a key. On a busy machine fcitx5 has been seen to
  /// take more than half a second to hand back a digit; meanwhile the keys typed after it wait.
  static constexpr qint64 kAnswerMilliseconds = 2000;

  /// `keys_waiting` tells whether keys wait in the desk's queue.
  explicit InputMethodGate(std::function<bool()> keys_waiting);
  ~InputMethodGate() override;
  InputMethodGate(const InputMethodGate&) = delete;
  InputMethodGate& operator=(const InputMethodGate&) = delete;

  /// Whether an input method may take the key that is being handed over now, as the gate of the
  /// program's desk decides, if there is one. Qt asks the slot, not its filters.
  static bool lets_through();

  bool open() const { return !on_x11_ || (kept_.empty() && !keys_waiting_()); }
  /// A key that the window system handed over reaches the windows.
  void arrived(const QKeyEvent& key);
  /// The input method has sent text, or what it shows.
  void answered();
  /// A slot that was left took `shown` from the input method. One that hands it over once more,
  /// to the next slot and before it takes another key, means the same text.
  void took(const QString& shown);
  /// Whether `event` hands over once more what a slot took already.
  bool repeats(const QInputMethodEvent& event);
  /// Whether the input method took keys that it has not answered yet. It is given a while, for
  /// one may take a key and say nothing.
  bool owes_answers();

 private:
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;
  void read_keyboard_map();

  static inline const InputMethodGate* current_ = nullptr;

  std::function<bool()> keys_waiting_;
  /// Elsewhere an input method sees the keys as the windows do.
  bool on_x11_ = false;
  /// By key code: whether the key leaves a slot, and whether it only modifies others.
  std::vector<bool> leaves_slot_;
  std::vector<bool> modifier_;
  /// When the keys that were kept from the input method were pressed or released, until they
  /// reach the windows.
  std::deque<quint64> kept_;
  QString taken_;
  int unanswered_ = 0;
  quint64 last_taken_ = 0;
  QElapsedTimer since_taken_;
};

}  // namespace vemo
