/*
 * Answers the requests of Ui with real windows. Messages, forms, character windows and previews
 * are handed to their own modules together with the shared Desk, and folder choice is done here
 * with Qt's file dialog. Most calls return when the user has answered, but bell() merely schedules
 * its sounds, and browse_beside_menu() leaves the grid open in the main window.
 */
#include "qt/qt_ui.h"

#include <QApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QStyle>
#include <QTimer>

#include "qt/desk_dialog.h"
#include "qt/grid_view.h"
#include "qt/look.h"
#include "qt/message_dialog.h"
#include "qt/preview_window.h"
#include "qt/qt_char_window.h"
#include "qt/qt_form.h"

namespace vemo {
namespace {

constexpr int kDialogRings = 3;
constexpr int kMillisecondsBetweenRings = 150;
constexpr int kIconSize = 32;

// Shows the wait cursor for as long as the object lives. Qt stacks override cursors, so nested
// ones work; a copy would take one off too many, hence no copying.
class WaitCursor final : public Hourglass {
 public:
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
  ~WaitCursor() override { QApplication::restoreOverrideCursor(); }
};

/// Keys that are typed ahead can reach the dialog before the focus does. Without the focus it would
/// select each folder that they name on their way, and take those in place of the typed one.
void keep_typed_name(const QFileDialog& dialog) {
  // These are the object names inside Qt's own file dialog. If either widget is not found, the
  // dialog keeps its usual behaviour.
  const auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
  const auto* folders = dialog.findChild<QListView*>("listView");
  if (name == nullptr || folders == nullptr) return;
  QItemSelectionModel* selection = folders->selectionModel();
  // The dialog selects between these two signals.
  QObject::connect(name, &QLineEdit::textEdited, selection,
                   [=] { selection->blockSignals(!name->hasFocus()); });
  // Comes after textEdited. A selection made in between sent no signal, so it is cleared here and
  // signals are let through again. Text set by the dialog itself emits no textEdited and passes
  // untouched.
  QObject::connect(name, &QLineEdit::textChanged, selection, [=] {
    if (selection->signalsBlocked()) selection->clear();
    selection->blockSignals(false);
  });
}

}  // namespace

void QtUi::xqts2(std::string_view message) {
  bell(kDialogRings);
  show_message(desk_, {.caption = "  信  息", .text = message, .buttons = {"返  回"}});
}

// True for the first button alone; every other answer counts as a refusal.
bool QtUi::xqts1(std::string_view message) {
  bell(kDialogRings);
  return show_message(desk_, {.caption = "确   认",
                              .text = message,
                              .buttons = {"确  认", "放  弃"},
                              .background = picture(lj_, "icon/grey.jpg")}) == 0;
}

void QtUi::inform(std::string_view title, std::string_view message) {
  const QIcon icon = QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation);
  show_message(desk_, {.caption = title.empty() ? "Tovaro" : title,
                       .text = message,
                       .buttons = {"确定"},
                       .icon = icon.pixmap(kIconSize),
                       .escapes = true});
}

void QtUi::bell(int times) {
  // Rung all at once they would sound as one, and nobody should have to wait for them.
  for (int ring = 0; ring < times; ++ring) {
    // Three rings sound after 0, 150 and 300 milliseconds. With the window as context, rings still
    // due are dropped if it is destroyed.
    QTimer::singleShot(ring * kMillisecondsBetweenRings, &window_, &QApplication::beep);
  }
}

std::unique_ptr<Hourglass> QtUi::hourglass() { return std::make_unique<WaitCursor>(); }

std::unique_ptr<CharWindow> QtUi::open_window(const WindowStyle& style) {
  return open_char_window(desk_, lj_, style);
}

std::unique_ptr<CharWindow> QtUi::main_window() {
  return cover_with_cells(desk_, *window_.centralWidget());
}

std::unique_ptr<Form> QtUi::open_form(FormDescription description) {
  return open_qt_form(desk_, lj_, std::move(description));
}

// Returns an empty string if the user gives up, otherwise the folder with a separator at its end.
std::string QtUi::choose_folder(std::string_view start, std::string_view prompt) {
  DeskDialog<QFileDialog> dialog(desk_);
  // Qt's own dialog is needed: a native one has neither the layout for the prompt nor the widgets
  // that keep_typed_name() looks for.
  dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::ShowDirsOnly);
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setViewMode(QFileDialog::List);
  dialog.setWindowTitle("选择目录");
  if (!start.empty()) dialog.setDirectory(qt_text(start));
  if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
      grid != nullptr && !prompt.empty()) {
    // Goes in a new row under the existing ones and, with a column span of -1, reaches to the
    // right edge.
    grid->addWidget(new QLabel(qt_text(prompt)), grid->rowCount(), 0, 1, -1);
  }
  keep_typed_name(dialog);
  dialog.present_on_screen();
  if (dialog.wait_for_answer() != QDialog::Accepted) return {};
  const Path folder = path_of(QDir::cleanPath(dialog.selectedFiles().value(0)).toStdString());
  // Appending an empty name adds the closing separator: "/data/a" becomes "/data/a/". On Windows,
  // make_preferred() also turns the slashes into backslashes.
  return text_of((folder / "").make_preferred());
}

void QtUi::browse(Grid grid) {
  DeskDialog<> view(desk_);
  fill_with_grid(view, std::move(grid));
  view.present_on_main_window();
  view.wait_for_answer();
}

void QtUi::browse_beside_menu(Grid grid) { window_.open_view(std::move(grid)); }

void QtUi::preview(const Report& report) { show_preview(desk_, report); }

}  // namespace vemo
