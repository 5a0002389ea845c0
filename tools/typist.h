#pragma once

#include <QTest>
#include <QWidget>
#include <string_view>

namespace vemo {

// Characters that stand for keys in type_ahead(), beside '\n' and '\t'.
constexpr std::string_view kEscapeKey = "\x1B";
constexpr std::string_view kDownKey = "\x0E";
constexpr std::string_view kUpKey = "\x10";
constexpr std::string_view kPageDownKey = "\x0C";

/// Types ASCII `keys` as the window system would hand them over. The program keeps them until a
/// window wants them, so all the keys of a command can be typed before it starts.
inline void type_ahead(const QWidget& main_window, std::string_view keys) {
  const QHash<char, Qt::Key> special = {
      {'\n', Qt::Key_Return},      {'\t', Qt::Key_Tab},     {kEscapeKey[0], Qt::Key_Escape},
      {kDownKey[0], Qt::Key_Down}, {kUpKey[0], Qt::Key_Up}, {kPageDownKey[0], Qt::Key_PageDown}};
  for (const char key : keys) {
    if (special.contains(key)) {
      QTest::keyClick(main_window.windowHandle(), special[key]);
    } else {
      QTest::sendKeyEvent(QTest::Click, main_window.windowHandle(), QTest::asciiToKey(key),
                          QString(QChar(key)), Qt::NoModifier);
    }
  }
}

}  // namespace vemo
