/*
 * Normalises the code table, stores it, and then checks each form in the order of its number,
 * adding a finding for each rule it breaks. Because normalising comes first, the checks can rely
 * on two kinds of form: a basic form, described by one category and one industry code, and a
 * composite form, described by its row flags.
 */
#include <optional>

#include "quarterly/form_layout.h"
#include "quarterly/scans.h"
#include "quarterly/tables.h"
#include "table/order.h"

namespace vemo {
namespace {

struct CodeFields {
  explicit CodeFields(const Schema& codes)
      : a0(codes.field("a0")),
        a1(codes.field("a1")),
        a2(codes.field("a2")),
        a3(codes.field("a3")),
        a4(codes.field("a4")),
        flags(row_flags(codes)) {}

  // Rows count from 1 and flags from 0, so row 7 reads flags[6].
  Number flag_sum(Record form, RowRange rows) const {
    Number sum;
    for (int row = rows.first; row <= rows.last; ++row) sum += form.number(flags[row - 1]);
    return sum;
  }

  Field a0, a1, a2, a3, a4;
  Fields flags;
};

// The first character of a1 overwrites a2. A form not marked as basic becomes composite, so no
// third kind is left, and what belongs to the other kind is cleared.
void normalise(RecordBuffer& form, const CodeFields& fields) {
  form.set(fields.a2, form.text(fields.a1).left(1));
  if (form.text(fields.a0) == kBasicForm) {
    form.set(fields.a4, row_code(value_of(form.text(fields.a4))));
    for (const Field& flag : fields.flags) form.set(flag, 0);
  } else {
    form.set(fields.a0, kCompositeForm);
    form.clear(fields.a3);
    form.clear(fields.a4);
  }
}

}  // namespace

void scan_code_table(const Folder& lj, Findings& findings) {
  const Table stored(lj, kI202Codes);
  const CodeFields fields(stored.schema());
  const Table codes = update_table(stored, [&](RecordBuffer& form) { normalise(form, fields); });
  const SubjectReader subject_of = SubjectReader::of_code_table(codes.schema());

  // Empty at first, so the first form never counts as a duplicate. Sorting puts equal numbers side
  // by side: three equal ones give two findings.
  std::optional<GbkView> previous_number;
  for (const Record form : sorted(codes, "a1")) {
    const auto report = [&](GbkView code, std::string_view text) {
      findings.add(subject_of(form), code, to_gbk(text));
    };
    const auto report_value = [&](GbkView code, std::string_view before, GbkView value,
                                  std::string_view after) {
      findings.add(subject_of(form), code, to_gbk(before) + value + to_gbk(after));
    };
    const GbkView a2 = form.text(fields.a2);
    const GbkView a3 = form.text(fields.a3);
    const GbkView a4 = form.text(fields.a4);

    if (previous_number == form.text(fields.a1)) report("D30-01", "报表编号不得重复");
    previous_number = form.text(fields.a1);
    if (!begins_with_economic_type(a2)) {
      report_value("D30-02", "１≤报表编号第１位(", padded(a2, 1), ")≤５");
    }
    if (form.text(fields.a0) == kBasicForm) {
      if (!kCategoryRows.contains(value_of(a3))) {
        report_value("D30-03", "２≤类别序号(", padded(a3, 1), ")≤６");
      }
      if (!kIndustryRows.contains(value_of(a4))) {
        report_value("D30-04", "７≤行业序号(", a4, ")≤２６");
      }
    } else {
      // One flag that is set is enough for each range; only a sum of 0 is reported.
      if (fields.flag_sum(form, kTotalRow) == 0) report("D30-05", "总计序号(0)＝１");
      if (fields.flag_sum(form, kCategoryRows) == 0) report("D30-06", "综合表类别行数(0)≥１");
      if (fields.flag_sum(form, kIndustryRows) == 0) report("D30-07", "综合表行业行数(0)≥１");
    }
  }
}

}  // namespace vemo
