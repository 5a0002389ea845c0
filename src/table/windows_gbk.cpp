// GBK is the simplified-Chinese code page 936 of Windows.

#include <windows.h>

#include <string>

#include "table/gbk.h"
#include "table/gbk_conversion.h"

namespace vemo::gbk_conversion {
namespace {

constexpr UINT kGbk = 936;

int length(std::string_view text) { return static_cast<int>(text.size()); }

/// False if `text` holds a byte sequence that is no character of `code_page`.
bool append_wide(UINT code_page, std::string_view text, std::wstring& wide) {
  if (text.empty()) return true;
  const int size =
      MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, text.data(), length(text), nullptr, 0);
  if (size <= 0) return false;
  const std::size_t start = wide.size();
  wide.resize(start + static_cast<std::size_t>(size));
  MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, text.data(), length(text),
                      wide.data() + start, size);
  return true;
}

/// False if some character of `wide` has no code in `code_page`.
bool append_narrow(UINT code_page, std::wstring_view wide, std::string& text) {
  if (wide.empty()) return true;
  BOOL defaulted = FALSE;
  BOOL* const missing = code_page == CP_UTF8 ? nullptr : &defaulted;
  const DWORD flags = code_page == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
  const int wide_length = static_cast<int>(wide.size());
  const int size =
      WideCharToMultiByte(code_page, flags, wide.data(), wide_length, nullptr, 0, nullptr, missing);
  if (size <= 0 || defaulted) return false;
  const std::size_t start = text.size();
  text.resize(start + static_cast<std::size_t>(size));
  WideCharToMultiByte(code_page, flags, wide.data(), wide_length, text.data() + start, size,
                      nullptr, nullptr);
  return true;
}

}  // namespace

std::string_view append_utf8(std::string_view gbk, std::string& utf8) {
  std::wstring wide;
  std::size_t converted = gbk.size();
  if (!append_wide(kGbk, gbk, wide)) {
    // Only a text with a fault is taken apart character by character.
    wide.clear();
    converted = 0;
    while (converted < gbk.size()) {
      const std::size_t size = gbk_character_size(gbk, converted);
      if (!append_wide(kGbk, gbk.substr(converted, size), wide)) break;
      converted += size;
    }
  }
  append_narrow(CP_UTF8, wide, utf8);
  return gbk.substr(converted);
}

bool append_gbk(std::string_view utf8, std::string& gbk) {
  std::wstring wide;
  return append_wide(CP_UTF8, utf8, wide) && append_narrow(kGbk, wide, gbk);
}

}  // namespace vemo::gbk_conversion
