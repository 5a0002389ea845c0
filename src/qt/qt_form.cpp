/*
 * Builds a form as a dialog: an optional picture on the left and, in a column, instructions, an
 * optional drop-down list, an optional folder row, a status line and two buttons. The buttons end
 * the dialog's wait with their FormButton value, which wait_for_button() returns. Between two
 * waits the controls are disabled and the caller does its work. Calls such as lock() and
 * focus_chooser() just set state that the next wait applies.
 */
#include "qt/qt_form.h"

#include <QAbstractListModel>
#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <utility>

#include "qt/desk_dialog.h"
#include "qt/look.h"

namespace vemo {
namespace {

constexpr int kNarrowestList = 440;
constexpr int kNarrowestTransfer = 600;
constexpr QSize kSmallestButton(96, 32);

static_assert(static_cast<int>(FormButton::kClose) == QDialog::Rejected,
              "Esc and the close box must answer as the close button does");

// Fetches an item's text when the view asks for its row, so that a long list costs nothing up
// front.
class ItemModel final : public QAbstractListModel {
 public:
  ItemModel(Items items, QObject* parent) : QAbstractListModel(parent), items_(std::move(items)) {}

  int rowCount(const QModelIndex& parent) const override {
    // A flat list: rows hang under the invalid root index, and an item has no children.
    return parent.isValid() ? 0 : static_cast<int>(items_.count);
  }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || role != Qt::DisplayRole) return {};
    return qt_text(items_.text(static_cast<std::size_t>(index.row())));
  }

 private:
  Items items_;
};

QLabel* plain_label(std::string_view text) {
  auto* label = new QLabel(qt_text(text));
  // Otherwise Qt would guess the format, and text that looks like markup would lose its tags.
  label->setTextFormat(Qt::PlainText);
  return label;
}

class QtForm final : public Form {
 public:
  QtForm(Desk& desk, const Folder& lj, FormDescription description)
      : dialog_(desk), column_(new QVBoxLayout) {
    dialog_.setObjectName("form");
    dialog_.set_title_bar(qt_text(description.caption), true);
    dialog_.set_background(picture(lj, description.background));
    dialog_.setFont(song_font());

    auto* whole = new QHBoxLayout(&dialog_);
    // The dialog keeps to the size its layout asks for, and the user cannot resize it.
    whole->setSizeConstraint(QLayout::SetFixedSize);
    whole->setContentsMargins(24, 22, 24, 18);
    if (const QPixmap decoration = picture(lj, description.picture); !decoration.isNull()) {
      auto* Image1 = new QLabel;
      Image1->setPixmap(decoration);
      whole->addWidget(Image1, 0, Qt::AlignTop);
      whole->addSpacing(12);
    }
    whole->addLayout(column_);

    // A caption for the chooser is what makes this a form with a folder row. It is also wider and
    // placed on the screen instead of on the main window.
    const bool transfers = !description.chooser.empty();
    column_->setSpacing(8);
    // A strut in a vertical box sets its least width, here 600 with a folder row and 440 without.
    column_->addStrut(transfers ? kNarrowestTransfer : kNarrowestList);
    for (const std::string& line : description.instructions) column_->addWidget(plain_label(line));
    if (!description.instructions.empty()) column_->addSpacing(6);
    if (description.list) add_list(*std::move(description.list));
    if (transfers) add_folder_row(description.chooser);
    add_status_line(description.status_visible);
    add_buttons(description);

    // The list gets the keyboard first unless it is missing or locked; then the action button
    // does. A form with a folder row but no list starts on the chooser instead.
    focus_ = list_ != nullptr && !list_locked_ ? static_cast<QWidget*>(list_) : action_;
    if (transfers && list_ == nullptr) focus_ = chooser_;
    if (transfers) {
      dialog_.present_on_screen();
    } else {
      dialog_.present_on_main_window();
    }
  }

  // Enables the controls, waits for an answer and disables them again. The focus is set after
  // enabling, since a disabled widget cannot take it. If the remembered widget is locked, the
  // close button gets it, as that one is enabled in every wait.
  FormButton wait_for_button() override {
    enable(true);
    (focus_->isEnabled() ? focus_ : close_)->setFocus(Qt::TabFocusReason);
    // The buttons are off while the form works, but its close box is not. A button pressed
    // before the form first waits still counts.
    if (working_) dialog_.take_answer();
    const auto pressed = static_cast<FormButton>(dialog_.wait_for_answer());
    // Remembered before enable(false), because Qt moves the focus away from a widget that is
    // disabled.
    if (dialog_.focusWidget() != nullptr) focus_ = dialog_.focusWidget();
    enable(false);
    working_ = true;
    return pressed;
  }

  // A form without a list also answers 0, the same as for the first item.
  std::size_t chosen_item() const override {
    return list_ == nullptr ? 0 : static_cast<std::size_t>(list_->currentIndex());
  }

  // Takes effect when the next wait calls enable(), and nothing here lifts it. The close button
  // stays usable.
  void lock() override { locked_ = true; }

  void show_status(std::string_view text) override {
    status_->setText(qt_text(text));
    status_->show();
    dialog_.desk().refresh();
  }

  void hide_status() override { status_->hide(); }
  KeyPress wait_key() override { return dialog_.wait_key(); }

  void show_folder(std::string_view folder) override {
    folder_->setText(qt_text(folder));
    // Enter then does what comes next: choosing a folder, or running with it.
    if (focus_ != list_) focus_ = folder.empty() ? chooser_ : action_;
  }

  void focus_chooser() override { focus_ = chooser_; }

 private:
  void add_list(DropDownList list) {
    column_->addWidget(plain_label(list.prompt));
    // Nothing here may measure every item: there can be a million.
    list_ = new QComboBox;
    list_->setObjectName("list");
    // Makes the style show a plain list under the box and not a menu-like popup, for which Qt
    // ignores the limit on visible items.
    list_->setStyleSheet("QComboBox { combobox-popup: 0; }");
    list_->setFont(song_font());
    // The width comes from the minimum length set next, not from the items.
    list_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    list_->setMinimumContentsLength(list.headings.size() > 1 ? 56 : 32);
    list_->setMaxVisibleItems(16);
    auto* view = new QListView;
    // The view may then measure one row and take the others to be alike.
    view->setUniformItemSizes(true);
    list_->setView(view);
    view->setFont(song_font());
    list_locked_ = list.locked;
    // Without items the whole form is locked except for its close button. The count is read before
    // the items are moved into the model below.
    locked_ = list.items.count == 0;
    list_->setModel(new ItemModel(std::move(list.items), list_));
    add_headings(list);
    column_->addWidget(list_);
  }

  /// The headings stand on the character cells of the item text below them.
  void add_headings(const DropDownList& list) {
    if (list.headings.empty()) return;
    QStyleOptionComboBox option;
    option.initFrom(list_);
    // The box has no place in a layout yet, so its size hint stands in for its real rectangle.
    option.rect = QRect(QPoint(), list_->sizeHint());
    // As the style draws the text of the chosen item.
    const int text_left =
        list_->style()
            ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list_)
            .left() +
        1;
    auto* row = new QWidget;
    int left = text_left;
    // A heading with a column is placed by it: column 10 stands 10 * kCellWidth right of the item
    // text. A heading beyond the end of `heading_columns` starts where the one before it ended.
    for (std::size_t index = 0; index < list.headings.size(); ++index) {
      QLabel* heading = plain_label(list.headings[index]);
      heading->setParent(row);
      heading->setFont(song_font());
      if (index < list.heading_columns.size()) {
        left = text_left + list.heading_columns[index] * kCellWidth;
      }
      heading->move(left, 0);
      heading->adjustSize();
      left += heading->width();
      row->setMinimumHeight(heading->height());
    }
    // The row has no layout to give it a size, so its least width and height are set by hand from
    // the headings.
    row->setMinimumWidth(left);
    column_->addWidget(row);
  }

  void add_folder_row(const std::string& caption) {
    chooser_ = button("Command1", caption, FormButton::kChooser);
    folder_ = new QLineEdit;
    folder_->setObjectName("Text2");
    folder_->setReadOnly(true);
    folder_->setFocusPolicy(Qt::NoFocus);
    folder_->setMinimumHeight(kSmallestButton.height());
    auto* row = new QHBoxLayout;
    row->addWidget(chooser_);
    row->addWidget(folder_, 1);
    column_->addLayout(row);
  }

  void add_status_line(bool visible) {
    // A label and no line edit, so that a prompt with a long folder in it wraps and stays whole.
    status_ = plain_label("");
    status_->setObjectName("Text1");
    status_->setWordWrap(true);
    status_->setFrameShape(QFrame::StyledPanel);
    status_->setBackgroundRole(QPalette::Base);
    status_->setAutoFillBackground(true);
    status_->setMargin(5);
    QSizePolicy policy = status_->sizePolicy();
    // The hidden line keeps its room, so the dialog does not change size as the status comes and
    // goes.
    policy.setRetainSizeWhenHidden(true);
    // A long text must not widen the form. It wraps within the column's width.
    policy.setHorizontalPolicy(QSizePolicy::Ignored);
    status_->setSizePolicy(policy);
    column_->addWidget(status_);
    if (!visible) status_->hide();
  }

  void add_buttons(const FormDescription& description) {
    action_ = button("Command3", description.action, FormButton::kAction);
    close_ = button("Command2", description.close, FormButton::kClose);
    auto* row = new QHBoxLayout;
    for (QPushButton* each : {action_, close_}) {
      row->addStretch();
      row->addWidget(each);
    }
    row->addStretch();
    column_->addLayout(row);
    // Enter presses the action button when the focus is not on another push button.
    action_->setDefault(true);
  }

  QPushButton* button(const char* name, std::string_view caption, FormButton answer) {
    auto* made = new QPushButton(qt_text(caption));
    made->setObjectName(name);
    made->setFont(song_font());
    // Leaves 16 pixels more than the caption needs, but at least 96 by 32: a hint of 70 by 28
    // becomes 96 by 32, and one of 120 by 28 becomes 136 by 32.
    made->setMinimumSize((made->sizeHint() + QSize(16, 0)).expandedTo(kSmallestButton));
    QObject::connect(made, &QPushButton::clicked,
                     [this, answer] { dialog_.done(static_cast<int>(answer)); });
    return made;
  }

  // `list_locked_` holds back just the list, `locked_` also the chooser and the action button. The
  // close button depends on `waiting` alone. The list and the chooser may be missing.
  void enable(bool waiting) {
    if (list_ != nullptr) list_->setEnabled(waiting && !locked_ && !list_locked_);
    if (chooser_ != nullptr) chooser_->setEnabled(waiting && !locked_);
    action_->setEnabled(waiting && !locked_);
    close_->setEnabled(waiting);
  }

  // Owns the widgets that the pointers below refer to.
  DeskDialog<> dialog_;
  QVBoxLayout* column_;
  QComboBox* list_ = nullptr;
  QPushButton* chooser_ = nullptr;
  QLineEdit* folder_ = nullptr;
  QLabel* status_ = nullptr;
  QPushButton* action_ = nullptr;
  QPushButton* close_ = nullptr;
  /// Where the keyboard goes when the form next waits.
  QWidget* focus_ = nullptr;
  bool list_locked_ = false;
  bool locked_ = false;
  /// Set by the first answer: from then on the form works from one wait to the next.
  bool working_ = false;
};

}  // namespace

std::unique_ptr<Form> open_qt_form(Desk& desk, const Folder& lj, FormDescription description) {
  return std::make_unique<QtForm>(desk, lj, std::move(description));
}

}  // namespace vemo
