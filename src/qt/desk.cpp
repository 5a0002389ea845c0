#include "qt/desk.h"

#include <QApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>

#include "qt/window_hints.h"

namespace vemo {
namespace {

constexpr int kRefreshMilliseconds = 40;
constexpr int kFocusMilliseconds = 300;
constexpr quint64 kFastestRepeat = 10;  // Milliseconds.
// What a window manager is assumed to draw around a window.
constexpr QMargins kFrame(4, 32, 4, 6);

bool is_modifier(int key) {
  return (key >= Qt::Key_Shift && key <= Qt::Key_ScrollLock) || key == Qt::Key_AltGr ||
         key == Qt::Key_Super_L || key == Qt::Key_Super_R || key == Qt::Key_Mode_switch;
}

bool answers_a_question(int key) {
  return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space ||
         key == Qt::Key_Escape;
}

void wait_for_events() { QApplication::processEvents(QEventLoop::WaitForMoreEvents); }

}  // namespace

Desk::Desk(QWidget& main_window)
    : windows_{&main_window},
      stray_keys_(main_window),
      input_method_gate_([this] { return !keys_.empty(); }) {
  qApp->installEventFilter(this);
  since_refresh_.start();
}

void Desk::show(QWidget& window) {
  const bool had_focus = QApplication::focusWindow() != nullptr;
  window.show();
  move_focus_to(window, had_focus);
  refresh();
}

void Desk::present(QWidget& window) {
  windows_.push_back(&window);
  show(window);
}

void Desk::dismiss(QWidget& window) {
  std::erase(windows_, &window);
  // Keys typed while no window of ours has the focus would go astray, so it moves first.
  QApplication::sync();
  if (QApplication::focusWindow() != nullptr) move_focus_to(front(), true);
  window.hide();
}

void Desk::move_focus_to(QWidget& window, bool had_focus) {
  window.activateWindow();
  QTimer patience;
  patience.setSingleShot(true);
  patience.start(kFocusMilliseconds);
  const auto ready = [&] {
    return window.windowHandle()->isExposed() &&
           (!had_focus || QApplication::focusWindow() == window.windowHandle());
  };
  // A window manager moves the focus in several steps, so it must still be there once all that was
  // under way has arrived.
  do {
    while (!ready() && patience.isActive()) wait_for_events();
    QApplication::sync();
  } while (!ready() && patience.isActive());
}

void Desk::wait_until(const std::function<bool()>& done) {
  while (!done()) {
    // A key that the input method hands back joins the keys in their order; until it has, the
    // keys typed after it wait.
    if (!keys_.empty() && input_method_gate_.owes_answers()) {
      hear_input_method();
    } else if (const std::unique_ptr<QKeyEvent> key = next_key()) {
      deliver(*key);
    } else {
      wait_for_events();
    }
  }
}

KeyPress Desk::wait_key(const std::function<bool()>& cancelled) {
  refresh();
  waiting_for_key_ = true;
  int pressed = Qt::Key_Escape;
  while (!cancelled()) {
    const std::unique_ptr<QKeyEvent> key = next_key();
    if (!key) {
      wait_for_events();
    } else if (key->type() == QEvent::KeyPress && !key->isAutoRepeat()) {
      pressed = key->key();
      break;
    }
  }
  waiting_for_key_ = false;
  return pressed == Qt::Key_Escape ? KeyPress::kEscape : KeyPress::kOther;
}

void Desk::hear_input_method() {
  QTimer patience;
  patience.setSingleShot(true);
  patience.start(InputMethodGate::kAnswerMilliseconds);
  while (input_method_gate_.owes_answers() && patience.isActive()) {
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
  }
  // An answer may come in several parts, and those that are in must reach the slot too.
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void Desk::input_method_left(const QString& shown) { input_method_gate_.took(shown); }

void Desk::refresh() {
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  since_refresh_.restart();
}

void Desk::stay_alive() {
  if (since_refresh_.elapsed() >= kRefreshMilliseconds) refresh();
}

std::unique_ptr<QKeyEvent> Desk::next_key() {
  if (keys_.empty()) return nullptr;
  std::unique_ptr<QKeyEvent> key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

void Desk::deliver(QKeyEvent& key) {
  QWidget* popup = QApplication::activePopupWidget();
  QWidget* window = popup != nullptr ? popup : &front();
  QWidget* target = window->focusWidget() != nullptr ? window->focusWidget() : window;
  // A key that is held down runs through slots, but must not answer one dialog after the other.
  const bool in_slot = qobject_cast<QLineEdit*>(target) != nullptr;
  if (key.isAutoRepeat() && answers_a_question(key.key()) && !in_slot) return;
  QApplication::sendEvent(target, &key);
}

bool Desk::eventFilter(QObject* receiver, QEvent* event) {
  if (event->type() == QEvent::WindowStateChange && receiver->isWidgetType()) {
    keep_on_screen(static_cast<QWidget&>(*receiver));
  }
  switch (event->type()) {
    case QEvent::InputMethod:
      if (input_method_gate_.repeats(static_cast<QInputMethodEvent&>(*event))) return true;
      input_method_gate_.answered();
      return false;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      if (event->spontaneous() && receiver->isWindowType()) {
        input_method_gate_.arrived(static_cast<QKeyEvent&>(*event));
      }
      break;
    default:
      break;
  }
  // What one of Qt's own dialogs asks in turn, it asks modally and by itself.
  if (!event->spontaneous() || QApplication::activeModalWidget() != nullptr) return false;
  switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      return receiver->isWindowType() && takes_key(static_cast<QKeyEvent&>(*event));
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
      return receiver->isWidgetType() && blocks_mouse(static_cast<QWidget&>(*receiver), *event);
    default:
      return false;
  }
}

bool Desk::takes_key(QKeyEvent& event) {
  event.accept();  // For a ShortcutOverride this keeps shortcuts from jumping the queue.
  if (event.type() == QEvent::ShortcutOverride || is_modifier(event.key())) return true;

  // Code scanners end what they type with a line feed, for which Qt has no key, and they type so
  // fast that Qt takes a doubled character for a key that is held down.
  const int key = event.text() == "\n" ? Qt::Key_Return : event.key();
  const bool held = event.isAutoRepeat() && event.timestamp() - last_press_ >= kFastestRepeat;
  if (event.type() == QEvent::KeyPress) last_press_ = event.timestamp();
  auto copy = std::make_unique<QKeyEvent>(event.type(), key, event.modifiers(), event.text(), held);
  copy->setTimestamp(event.timestamp());
  // A key that an input method hands back arrives after keys typed later that it did not take,
  // and goes before them.
  const auto later = std::find_if(keys_.rbegin(), keys_.rend(), [&](const auto& waiting) {
    return waiting->timestamp() <= event.timestamp();
  });
  keys_.insert(later.base(), std::move(copy));
  return true;
}

bool Desk::blocks_mouse(const QWidget& receiver, const QEvent& event) {
  const QWidget* window = receiver.window();
  const bool stacked = std::find(windows_.begin(), windows_.end(), window) != windows_.end();
  const bool menu_bar_waits = window == &main_window() && waiting_for_key_;
  if (!stacked || (window == &front() && !menu_bar_waits)) return false;
  if (event.type() == QEvent::MouseButtonPress) front().activateWindow();
  return true;
}

void Desk::keep_on_screen(QWidget& window) {
  const bool stacked = std::find(windows_.begin(), windows_.end(), &window) != windows_.end();
  if (!stacked || !window.isMinimized() || may_be_minimised(front())) return;
  // A window manager may minimise a window together with those it stands on, or the other way, and
  // shows none that stands on a minimised one. So they all come back.
  QTimer::singleShot(0, &window, [this, &window] {
    window.showNormal();
    front().activateWindow();
  });
}

void centre(QWidget& window, const QRect& area) {
  const QRect screen = window.screen()->availableGeometry();
  QRect frame = window.rect().marginsAdded(kFrame);
  frame.moveCenter(area.center());
  window.move(std::max(screen.left(), std::min(frame.left(), screen.right() - frame.width())),
              std::max(screen.top(), std::min(frame.top(), screen.bottom() - frame.height())));
}

QSize largest_window(const QWidget& window) {
  return window.screen()->availableSize().shrunkBy(kFrame);
}

}  // namespace vemo
