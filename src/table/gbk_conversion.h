#pragma once

#include <string>
#include <string_view>

// GBK to and from UTF-8, through whatever the system offers for it. Only gbk.cpp uses this.

namespace vemo::gbk_conversion {

/// Appends the UTF-8 of as much of `gbk` as converts, and returns the rest, which begins with the
/// first character that does not.
std::string_view append_utf8(std::string_view gbk, std::string& utf8);

/// Appends the GBK of `utf8`. False, with some unknown part appended, if a character of `utf8` has
/// no GBK code or `utf8` is no UTF-8.
bool append_gbk(std::string_view utf8, std::string& gbk);

}  // namespace vemo::gbk_conversion
