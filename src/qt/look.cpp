#include "qt/look.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPalette>
#include <QTranslator>

#include "files/error.h"

namespace vemo {

QFont song_font(int height) {
  QFont font;
  font.setFamilies({"宋体", "SimSun", "AR PL UMing CN"});
  font.setPixelSize(height);
  return font;
}

QFont courier_font() {
  // A list of families would pass over "Courier", which is mostly another font's alias.
  QFont font("Courier");
  font.setStyleHint(QFont::TypeWriter);
  // Ten points, where twelve are a cell's height.
  font.setPixelSize(kCellHeight * 10 / 12);
  return font;
}

QPixmap picture(const Folder& lj, std::string_view file) {
  try {
    return file.empty() ? QPixmap() : QPixmap(qt_text(text_of(lj.locate(file))));
  } catch (const Error&) {
    return {};
  }
}

void apply_look() {
  QApplication::setStyle("Fusion");
  QApplication::setFont(song_font(14));

  // The background pictures are light, so the colours must not follow a dark desktop.
  QPalette palette(QColor(0xEE, 0xF0, 0xF3), QColor(0xEC, 0xEE, 0xF1));
  palette.setColor(QPalette::Highlight, QColor(0x2F, 0x62, 0x9B));
  palette.setColor(QPalette::HighlightedText, Qt::white);
  palette.setColor(QPalette::AlternateBase, QColor(0xF3, 0xF6, 0xFA));
  QApplication::setPalette(palette);

  QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
  auto* chinese = new QTranslator(qApp);
  if (chinese->load("qtbase_zh_CN", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QApplication::installTranslator(chinese);
  }
}

}  // namespace vemo
