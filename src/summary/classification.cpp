/*
 * Derives the codes that group a unit from the codes it reported. Each step is a RecordEdit, a
 * function that changes one record in its buffer, and classification chains the steps so that a
 * later one reads what an earlier one has stored. Rules and conditions are prepared once, when the
 * chain is built, and not for each unit. classify runs the chain over a whole table; m31p and d31p
 * choose the table.
 */
#include "summary/classification.h"

#include <span>
#include <utility>
#include <vector>

#include "common/average_wage.h"
#include "common/unit_table.h"
#include "summary/stored_condition.h"
#include "table/field_copier.h"
#include "table/order.h"

namespace vemo {
namespace {

/// Where `when` holds, `field` receives `code`.
struct ClassRule {
  std::string_view field;
  GbkView code;
  // May test derived fields as well as reported ones.
  GbkView when;
};

// Each rule sees what the rules before it have stored.
// clang-format off
constexpr ClassRule kOwnershipAndLocation[] = {
    {"b061", "1",  "b06='110'"},              // state-owned
    {"b061", "2",  "b06='120'"},              // collective
    {"b061", "3",  "b06>'120'"},              // all others
    {"b522", "99", "b052>'30'"},
    {"b521", "3",  "b052>'30'"},
    {"b521", "2",  "between(b521,'2','3')"},
    {"b521", "1",  "b521='0'"},
};

// Needs the b061 stored by the rules above and the b062 copied from b06, so it has to run after
// both. With b06 '145', b061 is already '3' because '145' > '120'; if b062 is '1', b063 becomes
// '2'. A b08 of '90' fails the fourth rule and gets '5' from the next; '30' fits none.
constexpr ClassRule kAffiliationAndSubClass[] = {
    {"b082", "1", "b08='10'"},
    {"b082", "2", "b08='20'"},
    {"b082", "3", "b08='40'"},
    {"b082", "4", "b08>='50' and b08<'90'"},
    {"b082", "5", "b08>='90'"},
    {"b063", "1", "b06='130'                and b062='1' and b061='3'"},
    {"b063", "2", "between(b06,'141','149') and b062='1' and b061='3'"},
    {"b063", "3", "between(b06,'151','159') and b062='1' and b061='3'"},
    {"b063", "4", "b06='160'                and b062='1' and b061='3'"},
    {"b063", "5", "b06>='170'               and b062='1' and b061='3'"},
};
// clang-format on

struct Assignment {
  Field field;
  Gbk code;
  Condition when;
};

RecordEdit assign(std::vector<Assignment> assignments) {
  return [assignments = std::move(assignments)](RecordBuffer& unit) {
    // There is no stop at the first match: if several rules for one field hold, the last one wins.
    for (const Assignment& assignment : assignments) {
      if (assignment.when.holds(unit)) unit.set(assignment.field, assignment.code);
    }
  };
}

RecordEdit assign_by(std::span<const ClassRule> rules, const Schema& units) {
  std::vector<Assignment> assignments;
  for (const ClassRule& rule : rules) {
    assignments.push_back({units.field(rule.field), Gbk(rule.code), Condition(rule.when, units)});
  }
  return assign(std::move(assignments));
}

/// Each code is cut to the width of the field that receives it.
RecordEdit copy_codes(const Schema& units, std::string_view from, std::string_view to) {
  // The two lists pair by position, so b052 can be named twice to fill both b521 and b522. Source
  // and target are the same buffer.
  return [copier = FieldCopier(units.fields(from), units.fields(to))](RecordBuffer& unit) {
    copier.copy(unit, unit);
  };
}

RecordEdit mark_as_classified(const Schema& units) {
  return [bz = units.field("bz")](RecordBuffer& unit) { unit.set(bz, "1"); };
}

RecordEdit affiliation_level(const Folder& lj, const Schema& units) {
  const Table levels(lj, "ld/dmb081");
  return [levels, by_affiliation = Lookup(levels, "b08"), level = levels.field("b081"),
          b08 = units.field("b08"), b081 = units.field("b081")](RecordBuffer& unit) {
    // If a b08 occurs in several rows of the table, the first one found decides.
    if (const std::optional<Record> row = by_affiliation.first(unit.text(b08))) {
      unit.set(b081, row->text(level));
    }
  };
}

/// In the conditions of the sections, @ stands for the industry code.
Gbk with_industry_code(GbkView condition) {
  const std::string_view bytes = condition.bytes();
  // For example, @>='06' becomes b07>='06'.
  std::string result;
  // By characters, because the second byte of a Chinese one can look like @.
  for (std::size_t at = 0; at < bytes.size();) {
    const std::string_view character = bytes.substr(at, gbk_character_size(bytes, at));
    result += character == "@" ? "b07" : character;
    at += character.size();
  }
  return Gbk::of_bytes(std::move(result));
}

RecordEdit industry_section(const Folder& lj, const Schema& units) {
  const Table sections(lj, "ld/b071");
  const Field section = sections.field("b071");
  const Field tj = sections.field("tj");
  const Field b071 = units.field("b071");
  std::vector<Assignment> assignments;
  for (const Record row : sections.records()) {
    // row and tj go along with the text so that an error can name where the condition is stored.
    assignments.push_back({b071, Gbk(row.text(section)),
                           stored_condition(with_industry_code(row.text(tj)), row, tj, units)});
  }
  return assign(std::move(assignments));
}

}  // namespace

RecordEdit classification(const Folder& lj, const Schema& units) {
  // The copies into b062, b521 and b522 come first: the rules read them, and a later copy would
  // undo what the rules have stored in the last two.
  return in_turn({
      copy_codes(units, "b07 b07 b06 b052 b052", "b072 b073 b062 b521 b522"),
      mark_as_classified(units),
      affiliation_level(lj, units),
      assign_by(kOwnershipAndLocation, units),
      industry_section(lj, units),
      copy_codes(units, "b80", "b801"),
      assign_by(kAffiliationAndSubClass, units),
      store_averages(units, kStaffAverages),
  });
}

Table classify(const Table& units, const RecordEdit& afterwards) {
  // afterwards comes last and so sees the derived codes, not only the reported ones.
  return update_table(units, in_turn({classification(units.folder(), units.schema()), afterwards}));
}

Table m31p(const Folder& lj) { return classify(Table(lj, kAnnualUnits)); }

Table d31p(const Folder& lj) { return classify(Table(lj, kPeriodicUnits)); }

}  // namespace vemo
