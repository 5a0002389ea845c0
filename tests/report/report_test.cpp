/*
 * Lays out reports from small TOML layouts and inspects the finished pages: which texts they hold,
 * where these stand and which rules run beside them. The helper writes the layout, reads the unit
 * table and builds the report, so a test has to add its records before it calls the helper.
 * Positions are checked by geometry, with the width of a text taken as half its size for each
 * column.
 */
#include "report/report.h"

#include <fmt/core.h>

#include <algorithm>

#include "files/pending_file.h"
#include "files/utf8.h"
#include "support/office.h"

namespace vemo {
namespace {

class Reports : public OfficeTest {
 protected:
  std::unique_ptr<Report> report(const std::string& layout) {
    // The layout is written anew for each call under the same name, which is also the name that an
    // error has to mention.
    write_file(lj, "ld/test.toml", layout, Durability::kWorkFile);
    const Table units(lj, "ld/vemo");
    return std::make_unique<Report>(
        read_layout(lj, "ld/test"),
        ReportData{units, units.records(), {{"mon", "6"}}, "2017.07.01"});
  }

  static Lines texts_of(const Page& page) {
    Lines texts;
    for (const PageText& line : page.texts) texts.push_back(line.text);
    return texts;
  }
};

TEST_F(Reports, AListPrintsEveryRecordOnceInEachPanelUnderRepeatedHeadings) {
  std::vector<Values> units;
  for (int i = 0; i < 100; ++i) {
    // Figures from 1000 on cannot be mistaken for a page number or a unit code when the texts are
    // counted.
    units.push_back({{"b01", fmt::format("U{}", i)}, {"w01", fmt::format("{}", 1000 + i)}});
  }
  add("ld/vemo", units);
  const auto list = report(R"(kind = "list"
title = "1-{mon}月"
repeat = 1
columns = [{ heading = "代码", field = "b01", width = 9 },
           { heading = "名称", field = "b02", width = 95 },
           { heading = "人数", field = "w01", width = 10 }])");

  // The columns, 9 + 95 + 10 wide, do not fit side by side and are split into two panels. The
  // records need three pages, which makes 3 * 2 = 6. Pages with an even index show the names, the
  // others the persons.
  ASSERT_EQ(list->page_count(), 6U);
  Lines all;
  for (std::size_t index = 0; index < list->page_count(); ++index) {
    const Lines texts = texts_of(list->page(index));
    EXPECT_THAT(texts, ::testing::IsSupersetOf(
                           Lines{"1-6月", "代码", index % 2 == 0 ? "名称" : "人数",
                                 fmt::format("第{}页 共6页", index + 1), "打印日期：2017.07.01"}));
    all.insert(all.end(), texts.begin(), texts.end());
  }
  for (const Values& values : units) {
    // The code column is repeated, so a code stands once in each panel, while a figure belongs to
    // one panel alone.
    EXPECT_EQ(std::count(all.begin(), all.end(), values.at("b01")), 2);
    EXPECT_EQ(std::count(all.begin(), all.end(), values.at("w01")), 1);
  }
}

TEST_F(Reports, LongNamesAndFiguresStayWholeAndInsideTheirColumns) {
  std::string name;
  // Forty wide characters take 80 columns in a field of 30, so the name has to be broken into
  // lines. Joined again in page order, the pieces must give the whole name.
  for (int i = 0; i < 40; ++i) name += "长";
  add("ld/vemo", {{{"b02", name}, {"wa1", "12345678901234"}}});
  const Page page = report(R"(kind = "list"
columns = [{ field = "b02", width = 30 }, { field = "wa1", width = 5 }, { field = "b01", width = 75 }])")
                        ->page(0);

  std::string printed;
  for (const PageText& line : page.texts) {
    printed += line.text;
    const double right = line.left + columns_of(line.text) * line.size / 2;
    for (const PageRule& rule : page.rules) {
      // A horizontal rule has equal ends in y and can never meet this condition, so vertical rules
      // alone are tested. One that lies strictly between the left and right edge of a text would
      // cut through it.
      const bool beside = rule.from_y <= line.top && line.top < rule.to_y;
      EXPECT_FALSE(beside && line.left < rule.from_x && rule.from_x < right) << line.text;
    }
  }
  EXPECT_THAT(printed, HasSubstr(name));
  EXPECT_THAT(texts_of(page), Contains("12345678901234"));
}

TEST_F(Reports, AFigureKeptAsTextEndsAtTheRightOfItsColumnAndACodeStaysLeft) {
  // As an audit keeps its evidence: a figure right-aligned in eight characters, or a code.
  add("ld/vemo", {{{"b01", "A"}, {"b02", "    1234"}}, {{"b01", "B"}, {"b02", "0000"}}});
  const Page page = report(R"(kind = "list"
columns = [{ field = "b01", width = 9 }, { field = "b02", width = 30 }])")
                        ->page(0);
  double right_rule = 0;
  // The rule farthest to the right is the outer edge of the last column, against which the figure
  // must end.
  for (const PageRule& rule : page.rules) right_rule = std::max(right_rule, rule.from_x);
  const auto found = [&](const std::string& text) {
    return *std::find_if(page.texts.begin(), page.texts.end(),
                         [&](const PageText& line) { return line.text == text; });
  };
  const PageText figure = found("    1234");
  EXPECT_NEAR(figure.left + columns_of(figure.text) * figure.size / 2, right_rule, 4);
  // The second column begins at 9/39 of the width, so a code at its left edge lies well within the
  // left half.
  EXPECT_LT(found("0000").left, right_rule / 2);
}

TEST_F(Reports, TotalRowsAreEmphasisedAndHeadingRowsHaveNoFigures) {
  add("ld/vemo", {{{"b01", "T"}, {"w01", "7"}}, {{"b01", "H"}, {"w01", "8"}}, {{"b01", "U"}}});
  const Page page = report(R"(kind = "list"
total_rows = "b01='T'"
heading_rows = "b01='H'"
columns = [{ field = "b01", width = 9 }, { field = "w01", width = 9 }])")
                        ->page(0);
  Lines bold;
  for (const PageText& line : page.texts) {
    if (line.bold) bold.push_back(line.text);
  }
  // The total row is bold with its figure. The heading row is bold too, but its 8 must not appear
  // among the bold texts, and the plain row U adds nothing.
  EXPECT_THAT(bold, ElementsAre("T", "7", "H"));
}

TEST_F(Reports, AFormOfManyRowsStaysOnOnePageWithRoomAroundEveryText) {
  add("ld/vemo", {unit("A00000001", {{"w01", "21"}, {"dwfzr1", "Liu"}})});
  const Table units(lj, "ld/vemo");
  const Report form(read_layout(lj, "ld/b1y"), {units, units.records(), {}, "2017.07.01"});
  ASSERT_EQ(form.page_count(), 1U);
  const Page page = form.page(0);

  constexpr double kRoom = 1.5;
  // The footer is found by its text and left out of the checks below, as it stands outside the
  // form.
  const double footer =
      std::find_if(page.texts.begin(), page.texts.end(), [](const PageText& line) {
        return line.text.starts_with("打印日期");
      })->top;
  double lowest = 0;
  for (const PageText& line : page.texts) {
    if (line.top == footer) continue;
    lowest = std::max(lowest, line.top + line.size);
    for (const PageRule& rule : page.rules) {
      // Horizontal rules that pass over the start of the text count here. None may come nearer
      // than kRoom to its top or bottom edge.
      const bool across =
          rule.from_y == rule.to_y && rule.from_x <= line.left && line.left <= rule.to_x;
      EXPECT_FALSE(across && line.top - kRoom < rule.from_y &&
                   rule.from_y < line.top + line.size + kRoom)
          << line.text;
    }
  }
  // The lowest line of the form must end clearly above the footer, or the two would run into each
  // other on a full page.
  EXPECT_GT(footer - lowest, 2 * kRoom);
}

TEST_F(Reports, AFaultyLayoutIsAnErrorThatNamesIt) {
  // In turn: TOML that breaks off, a list without columns, columns that are not a list, a field
  // the table lacks, and a form with an unknown name in braces.
  for (const char* layout : {"kind = ", "kind = 'list'", "kind = 'list'\ncolumns = 3",
                             "kind = 'list'\ncolumns = [{ field = 'none', width = 5 }]",
                             "kind = 'form'\n[[sections]]\nwidths = [1]\nrows = [['{none}']]"}) {
    EXPECT_THAT(error_of([&] { report(layout); }), HasSubstr("ld/test.toml")) << layout;
  }
}

}  // namespace
}  // namespace vemo
