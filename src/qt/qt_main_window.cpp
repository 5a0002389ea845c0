/*
 * Runs the menu bar and the one grid view that can stand beside it. A chosen menu item stores its
 * command name in `chosen_`, which ends the wait in wait_for_command(); the close box stores an
 * empty name instead, and only while `between_commands_` is set. Since the menu bar and the view
 * compete for the keyboard, keys that reach the window or the bar are sorted here and passed on to
 * whichever they are meant for.
 */
#include "qt/qt_main_window.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <utility>

#include "qt/grid_view.h"
#include "qt/look.h"
#include "qt/start_up_window.h"

namespace vemo {
namespace {

constexpr QSize kSize(780, 520);
// The pads and the bars of their own popups have an access key; further popups have none.
constexpr int kDeepestAccessKey = 1;

}  // namespace

QtMainWindow::QtMainWindow(const Folder& lj) : desk_(*this) {
  setWindowTitle("  2016年度Tovaro  ");
  QApplication::setWindowIcon(picture(lj, "icon/pux.ico"));
  setFixedSize(kSize);
  setCentralWidget(make_start_up_window(lj));
  // Keeps the bar inside the window, where the event filter below can see its keys.
  menuBar()->setNativeMenuBar(false);
  menuBar()->setFont(song_font());
  add_items(*menuBar(), main_menu(), 0);
  menuBar()->installEventFilter(this);
  centre(*this, screen()->availableGeometry());
  desk_.show(*this);
}

// Adds a popup's items by calling itself one level deeper. The "&" makes a prompt's first
// character its access key: depth 0 is the bar, depth 1 its popups, and from depth 2 on there is
// none.
void QtMainWindow::add_items(QWidget& parent, const std::vector<MenuItem>& items, int depth) {
  for (const MenuItem& item : items) {
    const QString prompt = (depth <= kDeepestAccessKey ? "&" : "") + qt_text(item.prompt);
    if (item.popup.empty()) {
      connect(parent.addAction(prompt), &QAction::triggered, this,
              [this, name = std::string(item.command)] { chosen_ = name; });
    } else {
      auto* popup = new QMenu(prompt, &parent);
      popup->setFont(song_font());
      add_items(*popup, item.popup, depth + 1);
      parent.addAction(popup->menuAction());
    }
  }
}

// Forgets a command chosen before the wait, so that one picked during the last command does not
// run now.
std::optional<std::string> QtMainWindow::wait_for_command() {
  chosen_.reset();
  between_commands_ = true;
  desk_.wait_until([this] { return chosen_.has_value(); });
  between_commands_ = false;
  menuBar()->setActiveAction(nullptr);
  return chosen_ == "" ? std::nullopt : chosen_;
}

void QtMainWindow::open_view(Grid grid) {
  view_ = std::make_unique<QDialog>(this);
  fill_with_grid(*view_, std::move(grid));
  // Cutting two bar heights off the top moves the centre down by one, which leaves the menu easier
  // to see.
  centre(*view_, frameGeometry().adjusted(0, 2 * menuBar()->height(), 0, 0));
  desk_.show(*view_);
}

void QtMainWindow::close_view() {
  if (view_) desk_.dismiss(*view_);
  view_.reset();
}

// Esc hides the view without destroying it, so a hidden view counts as gone. The empty name from
// the close box also ends the wait.
void QtMainWindow::wait_for_view() {
  menuBar()->setEnabled(false);
  between_commands_ = true;
  desk_.wait_until([this] { return !view_ || !view_->isVisible() || chosen_ == ""; });
}

bool QtMainWindow::ShutDown() {
  if (between_commands_) chosen_ = "";
  return between_commands_;
}

void QtMainWindow::closeEvent(QCloseEvent* event) {
  event->ignore();  // The window goes when the run ends.
  if (ShutDown()) return;
  QApplication::beep();
  desk_.front().activateWindow();
}

void QtMainWindow::keyPressEvent(QKeyEvent* event) {
  // Qt's shortcuts work only in the active window, which may be the view, or none as yet.
  if (event->modifiers().testFlag(Qt::AltModifier) && menuBar()->isEnabled()) {
    for (QAction* pad : menuBar()->actions()) {
      // The mnemonic is a sequence such as Alt+F; key() takes the modifier off for the comparison.
      if (QKeySequence::mnemonic(pad->text())[0].key() != event->key()) continue;
      if (pad->menu() == nullptr) {
        pad->trigger();
      } else {
        menuBar()->setActiveAction(pad);
        // Highlights the first item, so that the arrow keys and Enter work at once.
        pad->menu()->setActiveAction(pad->menu()->actions().front());
      }
    }
  } else if (view_ && view_->isVisible()) {
    send_to_view(*event);
  }
}

bool QtMainWindow::eventFilter(QObject* receiver, QEvent* event) {
  if (receiver != menuBar() || event->type() != QEvent::KeyPress || !view_ || !view_->isVisible()) {
    return false;
  }
  // A highlighted pad or an Alt key is meant for the menu.
  auto& key = static_cast<QKeyEvent&>(*event);
  if (menuBar()->activeAction() != nullptr || key.modifiers().testFlag(Qt::AltModifier)) {
    return false;
  }
  send_to_view(key);
  // Keeps the menu bar from handling the same key as well.
  return true;
}

void QtMainWindow::send_to_view(QKeyEvent& key) {
  if (key.key() == Qt::Key_Escape) {
    // `view_` itself stays until close_view() or the next open_view().
    desk_.dismiss(*view_);
  } else {
    QApplication::sendEvent(view_->focusWidget(), &key);
  }
}

}  // namespace vemo
