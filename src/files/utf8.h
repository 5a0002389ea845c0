#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Measures UTF-8 text as screens and reports do: ASCII takes one column, all else two.

namespace vemo {

/// The characters of `text`, each as a view into it.
std::vector<std::string_view> characters_of(std::string_view text);

int columns_of(std::string_view text);

/// Whether `bytes` are well-formed UTF-8 throughout: no stray or missing continuation bytes, no
/// overlong forms, no surrogates.
bool is_utf8(std::string_view bytes);

/// How many characters of `bytes` are written as Chinese text in UTF-8 is: CJK ideographs, CJK
/// punctuation and full-width forms. Nothing if `bytes` are no UTF-8 or hold any other character
/// beyond ASCII. Text in GBK practically never passes for this, and never with three such
/// characters (kFewestChineseForUtf8).
std::optional<std::size_t> chinese_utf8_characters(std::string_view bytes);

/// How many Chinese characters a text must hold before it is called UTF-8 rather than GBK: GBK
/// text of one or two characters now and then reads as such too.
constexpr std::size_t kFewestChineseForUtf8 = 3;

/// Whether `bytes` are UTF-8 throughout, with at least kFewestChineseForUtf8 Chinese characters
/// and nothing else beyond ASCII.
bool is_chinese_utf8(std::string_view bytes);

/// `text` broken into lines of at most `columns` columns. There is always at least one line.
std::vector<std::string> wrapped(std::string_view text, int columns);

/// `text` fit to be shown whole: each control character but line feed and tab, and each byte that
/// begins no UTF-8 character, becomes an escape such as "\x00", which no screen ends on.
std::string escaped_for_display(std::string_view text);

/// ASCII letters in lower case, for names that match without regard to case.
std::string lower_case(std::string_view text);

/// The words of a list that is written with blanks between them.
std::vector<std::string> words_of(std::string_view list);

}  // namespace vemo
