/*
 * Holds the line layouts and code conversions that the text export and import share. The
 * conversions for category and row come in pairs, one for each direction, built on the same table
 * or the same padding rule, so a change to either affects both export and import. industry_row()
 * stands apart: it derives a row from an industry code.
 */
#include "quarterly/text_files.h"

#include "quarterly/form_layout.h"

namespace vemo {
namespace {

struct Category {
  GbkView own;
  GbkView outside;
};

// The two codings overlap, so a value must be converted exactly once: our "3" becomes "2", which a
// second pass would turn into "1".
constexpr Category kCategories[] = {{"2", "1"}, {"3", "2"}, {"4", "3"}, {"5", "4"}, {"6", "9"}};

/// A section of GB/T 4754-2011, by its first and last division.
struct Section {
  GbkView first;
  GbkView last;
  GbkView row;
};

constexpr Section kSections[] = {
    {"01", "05", " 7"}, {"06", "12", " 8"}, {"13", "43", " 9"}, {"44", "46", "10"},
    {"47", "50", "11"}, {"51", "52", "12"}, {"53", "60", "13"}, {"61", "62", "14"},
    {"63", "65", "15"}, {"66", "69", "16"}, {"70", "70", "17"}, {"71", "72", "18"},
    {"73", "75", "19"}, {"76", "78", "20"}, {"79", "81", "21"}, {"82", "82", "22"},
    {"83", "84", "23"}, {"85", "89", "24"}, {"90", "95", "25"},
};

/// `row` with `fill` before its digit if that is one of `lowest` to 9.
Gbk refilled(GbkView row, std::string_view digit, char lowest, char fill) {
  const bool known = digit.size() == 1 && digit[0] >= lowest && digit[0] <= '9';
  return known ? Gbk::of_bytes({fill, digit[0]}) : Gbk(row);
}

}  // namespace

std::string own_summary_line() {
  return "a1 a5" + figures_up_to(30) + "dwfzr2 fr2 name2 tele2 b001";
}

std::string outside_summary_line() { return "a1 a5" + figures_up_to(44); }

std::string query_line() {
  return "a1 no a3 b18 b09 b07 b001 a" + figures_up_to(30) + "dwfzr2 fr2 name2 tele2 b8002";
}

GbkView outside_category(GbkView a3) {
  for (const Category& category : kCategories) {
    if (a3 == category.own) return category.outside;
  }
  return a3;
}

GbkView own_category(GbkView a3) {
  for (const Category& category : kCategories) {
    if (a3 == category.outside) return category.own;
  }
  return a3;
}

Gbk outside_row(GbkView row, char lowest) {
  return refilled(row, row.trimmed().bytes(), lowest, '0');
}

Gbk own_row(GbkView row, char lowest) {
  // The zero is cut first so that "07" is seen as the single digit 7 and becomes " 7"; "10" keeps
  // its two digits and is returned unchanged.
  const bool padded_with_zero = row.bytes().starts_with('0');
  return refilled(row, row.from(padded_with_zero ? 1 : 0).bytes(), lowest, ' ');
}

GbkView industry_row(GbkView b07) {
  const GbkView division = b07.left(2);
  for (const Section& section : kSections) {
    // Both bounds have two digits, so comparing them as text gives the numeric order: "2610" is
    // cut to "26", lies in 13 to 43 and yields " 9".
    if (division >= section.first && division <= section.last) return section.row;
  }
  return division >= "96" ? GbkView("26") : GbkView();
}

}  // namespace vemo
