#pragma once

#include <string_view>

#include "support/office.h"

// Texts that cover every byte pattern that GBK writers write, for round trips through the files
// that the program exchanges.

namespace vemo {

/// ASCII only; 80, the euro sign of code page 936; the user-defined areas; second bytes that look
/// like '@', '\' and '|'; and names whose GBK is valid UTF-8 too (谢伟, 郑伟, 钱).
inline constexpr std::string_view kEveryKindOfText[] = {
    "plain ASCII",
    "\xB6\xAB\xBA\xFE\x80",                              // 东湖€
    "\xAA\xA1\xAF\xFE\xF8\xA1\xFE\xFE\xA1\x40\xA7\xA0",  // the user-defined areas, first and last
    "\x81\x40\x81\x5C\x81\x7C",
    "\xD0\xBB\xCE\xB0",
    "\xD6\xA3\xCE\xB0",
    "\xC7\xAE",
};

/// Gives the `fields` of each record of `table` one of the texts, each field of the table a
/// different one, so that with enough records every field holds every text. A text longer than
/// its field is cut at a whole character, as any is.
void set_every_kind_of_text(const Folder& folder, std::string_view table, std::string_view fields);

/// Puts B5, the first byte of 单, behind the text of `field` in the first record of `table`, as
/// older programs left a character that they cut off. The writers drop the byte again.
void add_cut_character(const Folder& folder, std::string_view table, std::string_view field);

/// A line for each record, in order of the bytes: the stored bytes of `fields`, joined by '|'.
Lines stored_bytes(const Folder& folder, std::string_view table, std::string_view fields);

}  // namespace vemo
