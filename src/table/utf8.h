#pragma once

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
