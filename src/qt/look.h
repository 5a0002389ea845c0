#pragma once

#include <QFont>
#include <QPixmap>
#include <QString>
#include <string_view>

#include "files/folder.h"

namespace vemo {

// A character cell in device-independent pixels: the font 宋体 at 12 points.
constexpr int kCellWidth = 8;
constexpr int kCellHeight = 16;

inline QString qt_text(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

/// The fixed-pitch Chinese font, `height` pixels high.
QFont song_font(int height = kCellHeight);

/// Courier at 10 points, whose characters fill the cells of song_font(). It has no Chinese, which
/// therefore comes from song_font().
QFont courier_font();

/// A picture or icon of the start folder. Null if it is missing or unreadable.
QPixmap picture(const Folder& lj, std::string_view file);

/// Gives the application its style, colours, font and Qt's own texts in Chinese.
void apply_look();

}  // namespace vemo
