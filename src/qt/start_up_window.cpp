/*
 * Builds a parentless label that stretches a picture to its own size and sets bold, centred
 * captions on it as child labels, which Qt deletes together with it.
 */
#include "qt/start_up_window.h"

#include <QLabel>

#include "qt/look.h"

namespace vemo {
namespace {

struct Title {
  const char* text;
  int top;
  int size;
};

constexpr int kWidth = 780;
constexpr Title kTitles[] = {
    {"2016年年报、2017年定报", 104, 24},
    {"Tovaro", 148, 68},
    {"数据处理程序", 240, 32},
    {"（1.0版）", 296, 20},
    {"Orvanel", 420, 22},
};

}  // namespace

QWidget* make_start_up_window(const Folder& lj) {
  auto* window = new QLabel;
  window->setObjectName("vemo");
  window->setPixmap(picture(lj, "icon/light17.jpg"));
  window->setScaledContents(true);
  window->setWindowIcon(picture(lj, "icon/tongji.ico"));

  QPalette ink;
  ink.setColor(QPalette::WindowText, QColor(0x1F, 0x3F, 0x66));
  for (const Title& title : kTitles) {
    auto* label = new QLabel(title.text, window);
    QFont font = song_font(title.size);
    font.setBold(true);
    label->setFont(font);
    label->setPalette(ink);
    label->setAlignment(Qt::AlignCenter);
    // The height is a quarter more than the font size: 68 gives 85, so that caption spans 148 to
    // 233 and ends above the next one at 240.
    label->setGeometry(0, title.top, kWidth, title.size * 5 / 4);
  }
  return window;
}

}  // namespace vemo
