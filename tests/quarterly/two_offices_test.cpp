/*
 * Takes a result from a lower office to an upper one and checks that both then print the same
 * totals. The constructor seeds the lower office from three annual units, enters their figures,
 * audits and summarises. Each test carries the summary up in one format, table or text, and the
 * upper office registers the groups it received before it audits and summarises in turn.
 */
#include <sstream>

#include "common/unit_table.h"
#include "quarterly/commands.h"
#include "quarterly/invented_forms.h"
#include "quarterly/tables.h"
#include "support/medium.h"

namespace vemo {
namespace {

// Menu positions: the summary among the kinds of transfer, and group 8, all units, among the
// groups, which are counted from 0.
constexpr std::size_t kSummaryKind = 1;
constexpr std::size_t kAllUnitsGroup = 7;

/// The fixture's own office is the lower one, number 0101.
class TwoOffices : public TransferTest {
 protected:
  TwoOffices() {
    fill("data", {{{"cs3", "0101"}, {"b02", "东区统计局"}, {"year", "2017"}, {"mom", "3"}}});
    upper.fill("data", {{{"cs3", "9900"}, {"b02", "临江统计局"}, {"year", "2017"}, {"mom", "3"}}});
    add(kAnnualUnits, {unit("A00000001"), unit("A00000002", {{"b80", "2"}, {"b07", "8210"}}),
                       unit("A00000003", {{"b06", "120"}, {"b07", "0111"}})});
    ui.act().close();
    m61(context);

    // Two units of group 1 and one of group 3 add up to 10 + 20 + 4 = 34 persons and 150 + 420 +
    // 42 = 612 in wages, so the average is 612 * 1000 / 34 / 3 = 6000.
    ui.type({"1A00000001", "99"}).fill(on_post("10", "150")).type({"0"});
    ui.type({"1A00000002", "99"}).fill(on_post("20", "420")).type({"0"});
    ui.type({"3A00000003", "99"}).fill(on_post("4", "42")).type({"0", ""});
    ld21(context);
    audit_and_summarise(*this);
  }

  static void audit_and_summarise(Office& office) {
    // A finding of an audit would make ld41 refuse, so each error table is checked first, which
    // shows the audit that objects.
    for (const auto audit : {ld330, ld311, ld312, ld313, ld314}) {
      audit(office.context);
      EXPECT_THAT(office.rows(kI202Errors, "a1 a4"), IsEmpty());
    }
    office.ui.type({""});
    ld41(office.context);
    EXPECT_EQ(office.ui.messages.back(), "I202表汇总完毕,按任意键返回!");
  }

  /// The table of all units as it is printed: every text that is a figure.
  static Lines printed_totals(Office& office) {
    office.ui.act(kAllUnitsGroup).close();
    dy4041(office.context);
    Lines figures;
    std::istringstream printed(office.ui.reports.back().text);
    for (std::string text; std::getline(printed, text);) {
      // Names and headings differ between the offices, so they are left out and the figures alone
      // are compared.
      if (Number::parse(text)) figures.push_back(text);
    }
    return figures;
  }

  /// Each group that came in is a composite form, which the upper office has to register.
  void expect_the_same_totals_above() {
    // The rows ticked must be those that came in. The units of group 1 have the classes 2 and 9,
    // and 3 and 22, which with row 1 makes 1, 2, 3, 9 and 22.
    upper.ui.type({"10101", "东区国有", "2"})
        .fill({{"b1", "1"}, {"b2", "1"}, {"b3", "1"}, {"b9", "1"}, {"b22", "1"}});
    upper.ui.type({"30101", "东区集体", "2"}).fill({{"b1", "1"}, {"b2", "1"}, {"b7", "1"}});
    upper.ui.type({""});
    ld23(upper.context);
    audit_and_summarise(upper);

    constexpr std::string_view kTotals = "a2 a5 d1 d3 d8 d9 d14 d15 d31 d34 wa1 wa2";
    EXPECT_THAT(upper.rows(kI202SummaryPrint, kTotals),
                Contains("8| 1|34|34|34|34|612|612|0|0|6000|6000"));
    EXPECT_EQ(upper.rows(kI202SummaryPrint, kTotals), rows(kI202SummaryPrint, kTotals));
    EXPECT_THAT(printed_totals(upper), Contains("612"));
    EXPECT_EQ(printed_totals(upper), printed_totals(*this));
  }

  Office upper;
};

TEST_F(TwoOffices, AResultGoesUpwardAsATableFile) {
  run(bfdb, kSummaryKind);
  upper.ui.choose(medium.path()).act(kSummaryKind).type({"0101", "东区"}).close();
  hbdb(upper.context);
  expect_the_same_totals_above();
}

TEST_F(TwoOffices, AResultGoesUpwardAsATextFile) {
  run(zhdb_d2old, kSummaryKind);
  upper.ui.choose(medium.path()).act(kSummaryKind).close();
  zhdb_d1old(upper.context);
  expect_the_same_totals_above();
}

}  // namespace
}  // namespace vemo
