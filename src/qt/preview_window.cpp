/*
 * Runs the report preview as a loop of requests. Changing the page number or pressing the print or
 * close button ends the dialog's current wait with a Request, which run() carries out before it
 * waits again. The page spin box holds the current page for display and printing alike, and the
 * zoom box acts on the view directly, without a request. Keys work by clicking the button
 * registered for them, so both ways share one action.
 */
#include "qt/preview_window.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QPrintDialog>
#include <QPushButton>
#include <QSpinBox>
#include <algorithm>
#include <functional>
#include <utility>

#include "files/error.h"
#include "qt/desk_dialog.h"
#include "qt/look.h"
#include "qt/message_dialog.h"
#include "qt/page_view.h"
#include "qt/printing.h"

namespace vemo {
namespace {

// Rows 0 to 40 and columns 5 to 120 of the main window's cells.
constexpr QSize kWindowSize(116 * kCellWidth, 41 * kCellHeight);
constexpr int kPrintDialogWidth = 480;
constexpr int kPercentages[] = {100, 125, 150, 200, 300};

class PreviewWindow final : public DeskDialog<> {
 public:
  // kClose has the value of QDialog::Rejected, so a rejected dialog ends the loop in run() just as
  // the close button does.
  enum Request { kClose = QDialog::Rejected, kShowPage, kPrint };

  PreviewWindow(Desk& desk, const Report& report)
      : DeskDialog(desk), report_(report), view_(new PageView(report.layout().paper)) {
    setObjectName("print_window");
    setWindowTitle("报表预览");
    setWindowFlag(Qt::WindowMinMaxButtonsHint);
    resize(kWindowSize.boundedTo(largest_window(*this)));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(6, 6, 6, 6);
    column->addLayout(tools_);
    column->addWidget(view_, 1);
    add_tools();
    view_->setFocus();
  }

  // The page is fetched here and not in the spin box's handler, so an error from report_.page()
  // would leave through run() and not through Qt's signal code.
  void run() {
    view_->show_page(report_.page(page_index()));
    present_on_main_window();
    for (int request = wait_for_answer(); request != kClose; request = wait_for_answer()) {
      if (request == kPrint) print();
      view_->show_page(report_.page(page_index()));
    }
  }

 private:
  std::size_t page_index() const { return static_cast<std::size_t>(page_->value() - 1); }

  void add_tools() {
    const auto pages = static_cast<int>(report_.page_count());
    page_->setObjectName("page_number");
    // Raises the spin box from its initial 0 to 1, which emits valueChanged; the signal is
    // connected only afterwards, so this makes no request.
    page_->setRange(1, pages);
    // Typing 12 then asks for page 12 once the entry is finished, not for page 1 on the way.
    page_->setKeyboardTracking(false);
    connect(page_, &QSpinBox::valueChanged, this, [this] { done(kShowPage); });

    zoom_->setObjectName("zoom");
    zoom_->addItem("整页", PageView::kFitPage);
    zoom_->addItem("页宽", PageView::kFitWidth);
    for (const int percent : kPercentages) zoom_->addItem(QString("%1%").arg(percent), percent);
    // Set before the signal is connected, so set_zoom() is not called; the view already starts
    // with kFitWidth.
    zoom_->setCurrentIndex(zoom_->findData(PageView::kFitWidth));
    connect(zoom_, &QComboBox::currentIndexChanged, this,
            [this] { view_->set_zoom(zoom_->currentData().toInt()); });

    add_button("首页", Qt::Key_Home, [this] { page_->setValue(1); });
    add_button("上页(PgUp)", Qt::Key_PageUp, [this] { page_->stepDown(); });
    tools_->addWidget(page_);
    tools_->addWidget(new QLabel(QString("共%1页").arg(pages)));
    add_button("下页(PgDn)", Qt::Key_PageDown, [this] { page_->stepUp(); });
    add_button("末页", Qt::Key_End, [this, pages] { page_->setValue(pages); });
    tools_->addStretch();
    add_button("缩小(-)", Qt::Key_Minus, [this] { step_zoom(-1); });
    tools_->addWidget(zoom_);
    add_button("放大(+)", Qt::Key_Plus, [this] { step_zoom(1); });
    tools_->addStretch();
    add_button("打印(P)", Qt::Key_P, [this] { done(kPrint); });
    add_button("关闭(Esc)", Qt::Key_Escape, [this] { done(kClose); });
  }

  // The button must not become the default one, or Enter could press it from elsewhere. With
  // Qt::TabFocus a mouse click leaves the focus in the view, where the arrows go on scrolling.
  void add_button(const QString& caption, int key, std::function<void()> action) {
    auto* button = new QPushButton(caption);
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::TabFocus);
    connect(button, &QPushButton::clicked, this, std::move(action));
    tools_->addWidget(button);
    buttons_.insert(key, button);
  }

  // Steps through the entries in the order of the list, not by magnification: from the page width
  // at index 1, a step up gives 100%. At either end the index stays as it is.
  void step_zoom(int step) {
    zoom_->setCurrentIndex(std::clamp(zoom_->currentIndex() + step, 0, zoom_->count() - 1));
  }

  // The equals key counts as plus, and Enter clicks the button that has the focus, if one has.
  // Other keys are looked up in buttons_, whose value() is null for an unknown key, and are then
  // dropped without reaching QDialog's own handling.
  void keyPressEvent(QKeyEvent* event) override {
    const int key = event->key() == Qt::Key_Equal ? Qt::Key_Plus : event->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    QPushButton* button = enter ? qobject_cast<QPushButton*>(focusWidget()) : buttons_.value(key);
    if (button != nullptr) button->click();
  }

  bool ask_printer(QPrinter& printer) {
    DeskDialog<QPrintDialog> dialog(desk(), &printer);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage);
    dialog.setMinMax(1, page_->maximum());
    // An item without height, there only to keep the dialog at least this wide.
    dialog.layout()->addItem(new QSpacerItem(kPrintDialogWidth, 0, QSizePolicy::Minimum));
    dialog.present_on_screen();
    return dialog.wait_for_answer() == QDialog::Accepted;
  }

  // Each print starts from a new QPrinter, so choices made in the dialog do not carry over to the
  // next one. prepare_printer() comes before the dialog, so that the user's own choice of paper is
  // not overwritten.
  void print() {
    QPrinter printer(QPrinter::HighResolution);
    prepare_printer(printer, report_);
    if (!ask_printer(printer)) return;
    try {
      // Declared inside the try block, so it is gone before the handler below shows its message.
      DeskDialog<> progress(desk());
      progress.set_title_bar("打印", true);
      auto* line = new QLabel(&progress);
      line->setAlignment(Qt::AlignCenter);
      line->resize(360, 70);
      progress.setFixedSize(line->size());
      progress.present_on_screen();
      // Called before each page with its number from 1. Returning false makes print_report() abort
      // the job and return without an error, so a print that the user cancels shows no message.
      print_report(printer, report_, page_index(), [&](std::size_t number) {
        line->setText(QString("正在打印第%1页,请稍等!").arg(number));
        desk().stay_alive();
        return !progress.answered();
      });
    } catch (const Error& error) {
      // The preview stays, so that the user can try again with another printer or file.
      show_message(desk(), {.caption = "打印", .text = error.what(), .buttons = {"返  回"}});
    }
  }

  // Only a reference, so the report must outlive the window; show_preview() ensures this by
  // returning only when run() has ended.
  const Report& report_;
  PageView* view_;
  QHBoxLayout* tools_ = new QHBoxLayout;
  QSpinBox* page_ = new QSpinBox;
  QComboBox* zoom_ = new QComboBox;
  QHash<int, QPushButton*> buttons_;
};

}  // namespace

void show_preview(Desk& desk, const Report& report) { PreviewWindow(desk, report).run(); }

}  // namespace vemo
