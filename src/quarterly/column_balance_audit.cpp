/*
 * Checks, column by column, that the total row of a composite form equals the sum of its category
 * rows or of its industry rows. The basic rows are dropped and the rest sorted by the data key,
 * which brings the rows of one form together. Each form is then added up by kind of row, and the
 * rules compare those sums. A difference yields a finding with both figures, reported under the
 * form's first row.
 */
#include <fmt/core.h>

#include <array>
#include <string>
#include <vector>

#include "files/utf8.h"
#include "quarterly/form_layout.h"
#include "quarterly/scans.h"
#include "quarterly/tables.h"
#include "table/order.h"
#include "table/total.h"

namespace vemo {
namespace {

// The kinds index the array of sums. kRowKinds is their number and must stay last.
enum RowKind { kTotal, kCategory, kIndustry, kRowKinds };

/// A row that is no row of the form counts as an industry.
RowKind kind_of(GbkView a5) {
  const Number row = value_of(a5);
  return kTotalRow.contains(row) ? kTotal : kCategoryRows.contains(row) ? kCategory : kIndustry;
}

/// In `column`, counted from 1, the total row must equal the sum of the rows of one kind.
struct ColumnRule {
  std::size_t column;
  RowKind parts;
  Gbk code;
  Gbk text;
};

// The circled labels end at twenty, so column 21 is written as plain "21".
ColumnRule column_rule(std::size_t column, RowKind parts, std::size_t number) {
  const std::vector<std::string_view> labels = characters_of("⑴⑵⑶⑷⑸⑹⑺⑻⑼⑽⑾⑿⒀⒁⒂⒃⒄⒅⒆⒇");
  const std::string label =
      column <= labels.size() ? std::string(labels[column - 1]) : std::to_string(column);
  const char* relation = parts == kCategory ? "列01=02+03+04+05+06" : "列01=07+…+26";
  return {column, parts, to_gbk(fmt::format("D14-{:02}", number)), to_gbk("第" + label + relation)};
}

std::vector<ColumnRule> column_rules() {
  std::vector<ColumnRule> rules;
  // Two codes per column: column 3 gets D14-05 for categories and D14-06 for industries. Column 41
  // ends at D14-82, where the single rules take over.
  for (std::size_t column = 1; column <= 41; ++column) {
    rules.push_back(column_rule(column, kCategory, 2 * column - 1));
    rules.push_back(column_rule(column, kIndustry, 2 * column));
  }
  // The last columns have one rule each, and two of them share a code. The offices know them so.
  rules.push_back(column_rule(42, kCategory, 83));
  rules.push_back(column_rule(43, kIndustry, 84));
  rules.push_back(column_rule(44, kIndustry, 84));
  return rules;
}

}  // namespace

void scan_column_balance(const Folder& lj, Findings& findings) {
  const Table data(lj, kI202Data);
  const Field a5 = data.field("a5");
  const Fields figures = figure_fields(data.schema());
  const SubjectReader subject_of = SubjectReader::of_data(data.schema());
  const std::vector<ColumnRule> rules = column_rules();

  const auto is_composite = [&](Record row) { return !is_basic_row(row.text(a5)); };
  const Records rows = sorted(selected(data.records(), is_composite), data.fields(kI202DataKey));
  for (const std::span<const Record> form : runs_of(rows, data.fields("a1"))) {
    std::array<std::vector<Number>, kRowKinds> sums;
    for (const RowKind kind : {kTotal, kCategory, kIndustry}) {
      const auto is_of_kind = [&](Record row) { return kind_of(row.text(a5)) == kind; };
      // The rules index these sums without a check, so there must be at least 44 figure fields.
      sums[kind] = sums_of(selected({form.begin(), form.end()}, is_of_kind), figures);
    }
    for (const ColumnRule& rule : rules) {
      const Number& total = sums[kTotal][rule.column - 1];
      const Number& parts = sums[rule.parts][rule.column - 1];
      if (total != parts) {
        findings.add(subject_of(form.front()), rule.code, rule.text, total, parts);
      }
    }
  }
}

}  // namespace vemo
