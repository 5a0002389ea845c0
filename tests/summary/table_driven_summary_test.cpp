/*
 * Runs gjhz on units written to ld/vemo and checks the rows of the ld/vemohy tables that it fills.
 * The first test recomputes the figures with plain_sums, the second gives worked values for
 * combined sums and averages, and the third puts its own conditions into ld/hy1. The units and
 * conditions must be in place before gjhz runs, as the results are read back from its tables.
 */
#include <fmt/core.h>

#include "summary/commands.h"
#include "support/plain_sums.h"

namespace vemo {
namespace {

using TableDrivenSummary = OfficeTest;

TEST_F(TableDrivenSummary, TheInstalledRowsHoldThePlainSumsOfUnitsAsTheyStand) {
  constexpr std::string_view kLines =
      "w52 w01 w02 w03 w69 w05 w06 w07 w08 w09 w10 w11 w66 w67 w68 w12 w13 w18 w19";
  fill_with_sample(*this, "ld/vemo", true);
  // Read back from the table, because fill_with_sample returns every third unit with w52 as 1
  // where the table holds 0.
  const std::vector<Values> units = values_of(*this, "ld/vemo");
  gjhz(context);

  for (int type = 0; type <= 4; ++type) {
    Lines expected;
    // Section 0 sets no limit and gives row 001, followed by a row of zeros without a number.
    // Sections 1 to 20 give rows 002 to 021.
    for (int section = 0; section <= 20; ++section) {
      std::vector<Values> counted = units;
      std::erase_if(counted, [&](const Values& unit) {
        const std::string& b06 = unit.at("b06");
        const bool types[] = {true, b06 == "110", b06 == "120", b06 > "120", unit.at("b80") == "1"};
        return !types[type] || (section > 0 && section_of(unit) != section);
      });
      expected.push_back(fmt::format("{:03}|{}", section + 1, plain_sums(counted, kLines)));
      if (section == 0) expected.push_back("|" + plain_sums({}, kLines));
    }
    EXPECT_EQ(rows(fmt::format("ld/vemohy{}", type), fmt::format("bh {}", kLines)), expected);
  }
  EXPECT_EQ(values_of(*this, "ld/vemo"), units);
}

TEST_F(TableDrivenSummary, CombinesSumsAndRoundsAverages) {
  fill("ld/vemo", {{{"w05", "1"},
                    {"w06", "2"},
                    {"w66", "4"},
                    {"w08", "3"},
                    {"w09", "16"},
                    {"w10", "32"},
                    {"w67", "64"},
                    {"w12", "2"},
                    {"w13", "1"},
                    {"w18", "20"},
                    {"w68", "300"},
                    {"w19", "9"}}});
  gjhz(context);
  EXPECT_EQ(rows("ld/vemohy", "wa18 wa19 wa20 wa21 wa22 wa23 wa25 wa29 wa30").front(),
            "5|7|3|80|112|48|301|321|21");
  // Averages are quotients times 1000, and halves go up: 301 / 80 gives 3762.5 and so 3763, 2 / 3
  // gives 667.
  EXPECT_EQ(rows("ld/vemohy", "wa1 wa2 wa3 wa4 wa5 wa32 wa35 wa36").front(),
            "667|63|625|0|4688|3763|2866|438");
}

TEST_F(TableDrivenSummary, TheTypeConfinesTheWholeConditionAndACodeNamesNoTable) {
  fill("ld/vemo", {{{"b07", "1310"}, {"b06", "120"}, {"w01", "1"}},
                   {{"b07", "1320"}, {"b06", "110"}, {"w01", "2"}},
                   {{"b07", "4700"}, {"b06", "110"}, {"w01", "4"}}});
  // Type 1 admits only b06 110, so the first row gives 2 + 4 = 6. If the type bound just one side
  // of the `or`, the unit with b06 120 could slip in and make it 7. Type 7 sets no limit: 1 + 2 =
  // 3.
  fill("ld/hy1", {{{"b", " a"}, {"f", "1"}, {"tj", "b07='13' or b07='47'"}},
                  {{"b", "1"}, {"f", "7"}, {"tj", "b07='13'"}},
                  {{"b", "000"}, {"f", "1"}, {"d", "标题"}, {"tj", "("}}});
  gjhz(context);
  EXPECT_THAT(rows("ld/vemohy", "name bh lx w01"), ElementsAre("|a|1|6", "|1|7|3", "标题||1|0"));
  EXPECT_THAT(ui.said, ElementsAre("a", "1", "000"));
  EXPECT_TRUE(lj.has("ld/vemohya.dbf"));

  add("ld/hy1", {{{"b", "002"}}});
  // The fourth row has nothing but its code. The run stops at it, and ld/vemohy1 keeps the rows of
  // the run before.
  EXPECT_THAT(error_of([&] { gjhz(context); }), HasSubstr("ld/hy1.dbf第4行"));
  EXPECT_THAT(rows("ld/vemohy1", "w01"), ElementsAre("6", "0"));
}

}  // namespace
}  // namespace vemo
