#include "qt/desk.h"

#include <QApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>

#include "qt/slot_edit.h"
#include "qt/window_hints.h"

namespace vemo {
namespace {

constexpr int kRefreshMilliseconds = 40;
constexpr int kFocusMilliseconds = 300;
constexpr KeyTime kFastestRepeat = 10;  // Milliseconds.
// How often a wait for the input method looks whether it has waited long enough.
constexpr int kHearingMilliseconds = 50;
// How long an input method that is told to forget its word may take to hand it over. fcitx5 does
// so within a millisecond and ibus never does: each wait holds up the keys typed after the slot,
// which come in as letters while they wait. One that answers later hands over the same text, which
// the next slot leaves out.
constexpr int kHandOverMilliseconds = 15;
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

std::u16string plain(const QString& text) { return text.toStdU16String(); }

QString qt(const std::u16string& text) { return QString::fromStdU16String(text); }

}  // namespace

Desk::Desk(QWidget& main_window)
    : windows_{&main_window},
      stray_keys_(main_window),
      x11_keys_([this](const TypedKey& key) { typed(key); }) {
  qApp->installEventFilter(this);
  since_refresh_.start();
  clock_.start();
}

void Desk::typed(const TypedKey& key) {
  if (key.from_desk && !key.press) own_escape_arrived_ = true;
  // Every text box takes the input method, those of Qt's own dialogs too, but for slots that are
  // typed as keys, which say so.
  QWidget* focus = QApplication::focusWidget();
  const bool takes_words = focus != nullptr && focus->testAttribute(Qt::WA_InputMethodEnabled) &&
                           focus->inputMethodQuery(Qt::ImEnabled).toBool();
  // Releases that the input method handed back may still wait; they type nothing, and a key
  // kept from the input method for them would make it hand over its word as letters.
  const bool presses_wait = std::any_of(keys_.begin(), keys_.end(), [](const auto& waiting) {
    return waiting->type() == QEvent::KeyPress;
  });
  to_input_method_ = input_method_gate_.typed(key, takes_words, presses_wait, now());
  // Qt remembers whether the slot takes an input method from when it got the keyboard, and input
  // methods ask Qt: it learns the answer for this key before they see it.
  QGuiApplication::inputMethod()->update(Qt::ImEnabled);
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
    if (!keys_.empty() && input_method_gate_.owes_answers(now())) {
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
  if (hearing_) return;
  hearing_ = true;
  // Keys typed meanwhile join the queue, and a key that the input method hands back is input too.
  QTimer look_again;
  look_again.start(kHearingMilliseconds);
  while (input_method_gate_.owes_answers(now())) {
    QApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  // An answer may come in several parts, and those that are in must reach the slot too.
  QApplication::processEvents();
  hearing_ = false;
}

void Desk::finish_input(SlotEdit& slot) {
  hear_input_method();
  const QString kept = slot.keep_preedit([](const std::function<bool()>& handed_over) {
    QTimer patience;
    patience.setSingleShot(true);
    patience.start(kHandOverMilliseconds);
    while (!handed_over() && patience.isActive()) {
      QApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                  QEventLoop::WaitForMoreEvents);
    }
  });
  if (!kept.isEmpty() && input_method_gate_.shows_word()) end_what_input_method_still_shows();
  input_method_gate_.left_slot(plain(kept));
}

void Desk::end_what_input_method_still_shows() {
  // ibus goes on with its Unicode entry when it is told to forget it, and would show it again in
  // every slot after this one. Only Esc ends it, and it must reach ibus while this slot still has
  // the keyboard; an input method that shows nothing hands it back, and the gate drops it.
  own_escape_arrived_ = false;
  if (!x11_keys_.send_escape(last_press_)) return;
  hearing_ = true;  // A click waits meanwhile, as while the input method is heard.
  QTimer patience;
  patience.setSingleShot(true);
  patience.start(kHandOverMilliseconds);
  while (!own_escape_arrived_ && patience.isActive()) wait_for_events();
  hearing_ = false;
}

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
  // A character that reaches a slot while the input method shows a word there did not go to the
  // input method, which may have ended meanwhile: the word goes in first, as it was typed first.
  auto* slot = dynamic_cast<SlotEdit*>(target);
  if (slot != nullptr && slot->shows_preedit() && key.type() == QEvent::KeyPress &&
      !key.text().isEmpty() && key.text().front().isPrint()) {
    finish_input(*slot);
  }
  QApplication::sendEvent(target, &key);
}

bool Desk::eventFilter(QObject* receiver, QEvent* event) {
  if (event->type() == QEvent::WindowStateChange && receiver->isWidgetType()) {
    keep_on_screen(static_cast<QWidget&>(*receiver));
  }
  switch (event->type()) {
    case QEvent::InputMethod:
      return !forwarding_ && input_method_sent(*receiver, static_cast<QInputMethodEvent&>(*event));
    case QEvent::InputMethodQuery: {
      auto& query = static_cast<QInputMethodQueryEvent&>(*event);
      if (to_input_method_ || !query.queries().testFlag(Qt::ImEnabled)) return false;
      receiver->event(event);
      query.setValue(Qt::ImEnabled, false);
      return true;
    }
    case QEvent::MouseButtonPress:
      // A click comes after the keys typed before it, and after the answers to them.
      if (hearing_) return true;
      if (event->spontaneous() && input_method_gate_.owes_answers(now())) hear_input_method();
      break;
    default:
      break;
  }
  std::optional<KeyTime> typed_at;
  if (event->spontaneous() && receiver->isWindowType() &&
      (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
    const auto& key = static_cast<QKeyEvent&>(*event);
    typed_at =
        input_method_gate_.arrived(key.nativeScanCode(), static_cast<KeyTime>(key.timestamp()),
                                   key.type() == QEvent::KeyPress);
    // A late answer of an input method that was given up.
    if (!typed_at) return true;
  }
  // What one of Qt's own dialogs asks in turn, it asks modally and by itself.
  if (!event->spontaneous() || QApplication::activeModalWidget() != nullptr) return false;
  switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      return receiver->isWindowType() &&
             takes_key(static_cast<QKeyEvent&>(*event), typed_at.value_or(0));
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
      return receiver->isWidgetType() && blocks_mouse(static_cast<QWidget&>(*receiver), *event);
    default:
      return false;
  }
}

bool Desk::input_method_sent(QObject& receiver, const QInputMethodEvent& event) {
  const std::optional<InputMethodText> text = input_method_gate_.sent(
      {.commit = plain(event.commitString()), .preedit = plain(event.preeditString())}, now());
  if (input_method_gate_.must_forget_late_word()) {
    // Told from here, the input method would answer before this event is over.
    QTimer::singleShot(0, this, [] { QGuiApplication::inputMethod()->reset(); });
  }
  if (!text) return true;
  if (text->commit == plain(event.commitString()) &&
      text->preedit == plain(event.preeditString())) {
    return false;
  }
  // What the slot left last kept is taken out.
  const QString preedit = qt(text->preedit);
  QInputMethodEvent rest(
      preedit, {{QInputMethodEvent::Cursor, static_cast<int>(preedit.size()), 1, QVariant()}});
  rest.setCommitString(qt(text->commit));
  forwarding_ = true;
  QCoreApplication::sendEvent(&receiver, &rest);
  forwarding_ = false;
  return true;
}

bool Desk::takes_key(QKeyEvent& event, KeyTime typed_at) {
  event.accept();  // For a ShortcutOverride this keeps shortcuts from jumping the queue.
  if (event.type() == QEvent::ShortcutOverride || is_modifier(event.key())) return true;

  // Code scanners end what they type with a line feed, for which Qt has no key, and they type so
  // fast that Qt takes a doubled character for a key that is held down.
  const int key = event.text() == "\n" ? Qt::Key_Return : event.key();
  const bool held = event.isAutoRepeat() && typed_at - last_press_ >= kFastestRepeat;
  if (event.type() == QEvent::KeyPress) last_press_ = typed_at;
  auto copy = std::make_unique<QKeyEvent>(event.type(), key, event.modifiers(), event.text(), held);
  copy->setTimestamp(typed_at);
  // A key that an input method hands back arrives after keys typed later that it did not take,
  // and goes before them.
  const auto later = std::find_if(keys_.rbegin(), keys_.rend(), [&](const auto& waiting) {
    return !earlier(typed_at, static_cast<KeyTime>(waiting->timestamp()));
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
