#pragma once

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QWidget>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "qt/input_method_gate.h"
#include "qt/stray_key_filter.h"
#include "qt/x11_keys.h"
#include "ui/char_window.h"

namespace vemo {

class SlotEdit;

/// Keeps the program's windows in a stack and feeds the keyboard to the one in front.
///
/// A window system moves the focus some time after a window opens or closes, and Qt drops keys
/// that reach a window behind a modal one. So no window here is modal in Qt's sense. Every key,
/// whichever window it arrives at, joins one queue, and leaves it only while a command waits for
/// input: none is lost between two windows, and none is used twice.
class Desk final : public QObject {
 public:
  explicit Desk(QWidget& main_window);

  QWidget& main_window() const { return *windows_.front(); }
  QWidget& front() const { return *windows_.back(); }

  /// Shows `window` and gives it the focus.
  void show(QWidget& window);
  /// Shows `window` in front, where it alone answers until it is dismissed.
  void present(QWidget& window);
  void dismiss(QWidget& window);

  /// Runs the windows until `done` holds. Keys typed beyond that point wait for the next call.
  void wait_until(const std::function<bool()>& done);
  /// Takes one key, which no widget gets to see. Ends as by Esc once `cancelled` holds.
  KeyPress wait_key(const std::function<bool()>& cancelled);

  /// Ends the input method's work in `slot`, which is being left: what it makes of the keys that
  /// it took there goes into it, and so, once, does what it still shows.
  void finish_input(SlotEdit& slot);

  /// Paints what is to be painted and takes no input.
  void refresh();
  /// As refresh(), but at most at screen rate: for long work to call as often as it likes.
  void stay_alive();

 private:
  bool eventFilter(QObject* receiver, QEvent* event) override;
  bool takes_key(QKeyEvent& event, KeyTime typed_at);
  /// Decides whether the input method may take `key`, which the window system hands over.
  void typed(const TypedKey& key);
  bool input_method_sent(QObject& receiver, const QInputMethodEvent& event);
  /// Waits, for a while at most, until the input method has answered the keys that it took, so
  /// that what it makes of them goes to the slot that they were typed for.
  void hear_input_method();
  /// Ends what the input method goes on showing after it was told to forget it.
  void end_what_input_method_still_shows();
  std::int64_t now() const { return clock_.elapsed(); }
  bool blocks_mouse(const QWidget& receiver, const QEvent& event);
  /// Brings back a window of the stack that was minimised while the one in front may not be. Where
  /// that one may be minimised, the user brings them back from the desktop.
  void keep_on_screen(QWidget& window);
  std::unique_ptr<QKeyEvent> next_key();
  void deliver(QKeyEvent& key);
  static void move_focus_to(QWidget& window, bool had_focus);

  std::vector<QWidget*> windows_;
  StrayKeyFilter stray_keys_;
  std::deque<std::unique_ptr<QKeyEvent>> keys_;
  InputMethodGate input_method_gate_;
  X11Keys x11_keys_;
  QElapsedTimer clock_;
  /// Whether the input method may take the key that the window system hands over now.
  bool to_input_method_ = true;
  bool hearing_ = false;
  /// Whether the Esc that the desk sent itself has come back from the window system.
  bool own_escape_arrived_ = false;
  bool forwarding_ = false;
  KeyTime last_press_ = 0;
  bool waiting_for_key_ = false;
  QElapsedTimer since_refresh_;
};

/// Moves `window` to the middle of `area`, but keeps it whole on the screen.
void centre(QWidget& window, const QRect& area);

/// The largest window that fits on the screen of `window`, its frame aside.
QSize largest_window(const QWidget& window);

}  // namespace vemo
