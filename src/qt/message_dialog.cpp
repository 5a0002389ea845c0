/*
 * Lays out a message box by arithmetic in pixels rather than with Qt's layouts, then blocks until
 * it is answered. The column count of the text sets the width, the width sets where the text
 * wraps, and the number of wrapped lines sets the height, with the buttons in one row below.
 */
#include "qt/message_dialog.h"

#include <fmt/format.h>

#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <iterator>

#include "files/utf8.h"
#include "qt/desk_dialog.h"
#include "qt/look.h"

namespace vemo {
namespace {

// One more than kCellWidth, which leaves a spare pixel for each column.
constexpr int kPixelsPerByte = 9;
constexpr int kLineHeight = 20;
constexpr int kGap = 22;
constexpr QSize kButtonSize(88, 30);
// Esc and the close box answer 0, so the buttons count from 1.
constexpr int kFirstButton = 1;

}  // namespace

int show_message(Desk& desk, const Message& message) {
  DeskDialog<> dialog(desk);
  dialog.setObjectName("message_dialog");
  dialog.set_title_bar(qt_text(message.caption), message.escapes);
  dialog.set_background(message.background);
  dialog.setFont(song_font());

  const int indent = message.icon.isNull() ? 0 : kGap + message.icon.width();
  const auto buttons = static_cast<int>(message.buttons.size());
  const int widest = largest_window(dialog).width() - indent;
  // Two buttons need 2 * (88 + 22) + 22 = 242 pixels, so a text of 20 columns (180 pixels) without
  // an icon gets 242 and wraps at 242 / 9 = 26 columns. std::clamp requires that this minimum not
  // exceed `widest`.
  const int width = std::clamp(columns_of(message.text) * kPixelsPerByte + (indent > 0 ? kGap : 0),
                               buttons * (kButtonSize.width() + kGap) + kGap, widest);
  const std::vector<std::string> lines = wrapped(message.text, width / kPixelsPerByte);
  const int height = static_cast<int>(lines.size()) * kLineHeight + 2 * kGap;

  auto* label = new QLabel(qt_text(fmt::format("{}", fmt::join(lines, "\n"))), &dialog);
  label->setObjectName("message");
  // Left to guess, QLabel would render a text that looks like HTML as markup.
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignCenter);
  label->setGeometry(indent, 0, width, height);
  auto* icon = new QLabel(&dialog);
  icon->setPixmap(message.icon);
  icon->setGeometry(kGap, 0, message.icon.width(), height);
  dialog.setFixedSize(indent + width, height + kButtonSize.height() + kGap);

  // The spaces beside and between the buttons are equal.
  const int space = (dialog.width() - buttons * kButtonSize.width()) / (buttons + 1);
  for (int index = 0; index < buttons; ++index) {
    auto* button = new QPushButton(qt_text(message.buttons[index]), &dialog);
    button->setObjectName("answer");
    button->setGeometry({{space + index * (space + kButtonSize.width()), height}, kButtonSize});
    QObject::connect(button, &QPushButton::clicked,
                     [&dialog, index] { dialog.done(kFirstButton + index); });
    if (index == 0) button->setFocus();
  }

  dialog.present_on_screen();
  // An answer of 0 stands for the last button if the message escapes; otherwise the wait starts
  // again.
  for (;;) {
    const int answer = dialog.wait_for_answer();
    if (answer >= kFirstButton) return answer - kFirstButton;
    if (message.escapes) return buttons - 1;
  }
}

}  // namespace vemo
