/*
 * Checks how class fields and average wages are derived from what units report. m31p works on
 * ld/vemo and d31p on ld/vemod, and both take some of their rules from tables in ld, which the
 * tests replace or extend to provoke ties and errors.
 */
#include "summary/classification.h"

#include "support/office.h"

namespace vemo {
namespace {

class Classification : public OfficeTest {
 protected:
  /// The `derived` fields of units that report `codes` in the field `reported`.
  Lines classes_of(const std::string& reported, const Lines& codes, std::string_view derived) {
    // One unit per code, in the order given, so the rows returned line up with the codes.
    std::vector<Values> units;
    for (const std::string& code : codes) units.push_back({{reported, code}});
    fill("ld/vemo", units);
    m31p(lj);
    return rows("ld/vemo", derived);
  }
};

TEST_F(Classification, DerivesEachClassFromItsCode) {
  EXPECT_THAT(classes_of("b06", {"110", "120", "130", "141", "149", "151", "160", "172", "310", ""},
                         "b061 b062 b063"),
              ElementsAre("1|1|", "2|1|", "3|1|1", "3|1|2", "3|1|2", "3|1|3", "3|1|4", "3|1|5",
                          "3|3|", "||"));
  // Code 30 belongs to no class, and both fields stay empty.
  EXPECT_THAT(classes_of("b08", {"10", "20", "30", "40", "50", "72", "90"}, "b081 b082"),
              ElementsAre("1|1", "2|2", "|", "2|3", "2|4", "2|4", "2|5"));
  // The first two digits do not decide alone: 30 gives 2|30, but 30001 gives 2|99.
  EXPECT_THAT(classes_of("b052", {"01001", "12001", "21001", "30", "30001", "91", ""}, "b521 b522"),
              ElementsAre("1|01", "1|12", "2|21", "2|30", "2|99", "2|99", "|"));
  EXPECT_THAT(classes_of("b07", {"0111", "4390", "9600"}, "b071 b072 b073"),
              ElementsAre("01|01|011", "03|43|439", "20|96|960"));
  EXPECT_THAT(classes_of("b80", {"9"}, "b801 bz"), ElementsAre("9|1"));
}

TEST_F(Classification, KeepsWhatNoRuleDecidesAndLetsTheLastSectionWin) {
  // Both rows fit code 10 and the first one wins, giving b081 = 2. Of the conditions in ld/b071
  // below, 1310 meets both and the last one wins, giving 02.
  fill("ld/dmb081", {{{"b08", "10"}, {"b081", "2"}}, {{"b08", "10"}, {"b081", "1"}}});
  // The second byte of 丂 is the code of @.
  fill("ld/b071", {{{"b071", "01"}, {"tj", "@>='1'"}},
                   {{"b071", "02"}, {"tj", "left(@,1)='1' and b02='丂'"}}});
  // The second unit's 0111 meets neither condition, and its b08 and b06 are empty, so the classes
  // it came with remain. In the first, b06 = 172 replaces the old b061 of 4 with 3.
  fill("ld/vemod", {{{"b07", "1310"}, {"b02", "丂"}, {"b08", "10"}, {"b06", "172"}, {"b061", "4"}},
                    {{"b07", "0111"}, {"b071", "17"}, {"b081", "1"}, {"b061", "2"}}});
  d31p(lj);
  EXPECT_THAT(rows("ld/vemod", "b071 b081 b061"), ElementsAre("02|2|3", "17|1|2"));
}

TEST_F(Classification, StoresRoundedAverageWages) {
  // Each average is a wage total times 1000 over its head count: 1 * 1000 / 16 = 62.5 is stored as
  // 63, and 2 * 1000 / 3 as 667. wa3 has no head count in w10, so its old 7 becomes 0.
  fill("ld/vemo", {{{"w12", "120"},
                    {"w08", "4"},
                    {"w13", "1"},
                    {"w09", "16"},
                    {"w18", "5"},
                    {"wa3", "7"},
                    {"w19", "2"},
                    {"w11", "3"},
                    {"w68", "9"},
                    {"w67", "1"}}});
  m31p(lj);
  EXPECT_THAT(rows("ld/vemo", "wa1 wa2 wa3 wa4 wa5"), ElementsAre("30000|63|0|667|9000"));
}

TEST_F(Classification, NamesASectionThatCannotBeEvaluatedAndChangesNothing) {
  // add keeps the existing sections, so the broken one comes behind them and the message can name
  // it by its row.
  add("ld/b071", {{{"b071", "21"}, {"tj", "@>"}}});
  fill("ld/vemo", {unit("000000001")});
  EXPECT_THAT(error_of([&] { m31p(lj); }), HasSubstr("ld/b071.dbf第21行"));
  EXPECT_THAT(rows("ld/vemo", "bz b071"), ElementsAre("|"));
}

}  // namespace
}  // namespace vemo
