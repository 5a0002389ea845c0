#include "summary/summary_tables.h"

#include <fmt/core.h>

#include <algorithm>
#include <list>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "files/utf8.h"
#include "summary/totaller.h"
#include "summary/unit_groups.h"
#include "table/condition.h"
#include "table/order.h"
#include "table/total.h"

namespace vemo {
namespace {

constexpr GbkView kPrivateType = "inlist(b06,'171','172','173','174')";

/// The row code 01 is the group's total; a row for each accounting category follows, then one for
/// each industry section.
constexpr GbkView kCategories[] = {"1", "2", "3", "4", "9"};
constexpr int kFirstCategoryRow = 2;
constexpr int kSections = 20;
constexpr int kFirstSectionRow = 7;

/// A work table that holds some of the rows of a pass.
struct Part {
  std::string_view table;
  GbkView condition;
  bool private_units = false;
};

constexpr Part kTypeParts[] = {
    {"ld/vemoz10", "b06='141'"},
    {"ld/vemoz11", "b06='151'"},
    {"ld/vemoz12", kPrivateType, true},
};

constexpr Part kPrivateClass{"ld/vemoz8", "b061='4'", true};
constexpr Part kOwnershipParts[] = {
    {"ld/vemoz3", "b061='1' and b081='1'"},  // state-owned, central
    {"ld/vemoz4", "b061='1' and b081='2'"},  // state-owned, local
    {"ld/vemoz5", "b061='2'"},               // collective
    {"ld/vemoz6", "b061='3' and b081='1'"},  // other, central
    {"ld/vemoz7", "b061='3' and b081='2'"},  // other, local
    kPrivateClass,
};

/// Totals the units by `key` and section, by `key` and category, and by `key` alone.
struct Pass {
  std::string key;
  /// The work table of all rows. With 1 behind it, that of the sections; with 2, the categories.
  std::string table;
  std::string_view section_order;
  std::span<const Part> parts;
};

using PartTables = std::map<std::string, Table, std::less<>>;

Gbk two_digits(int number) { return to_gbk(fmt::format("{:02}", number)); }

RecordEdit store_class_of_private_unit(const Schema& units, GbkView ownership_class) {
  return [is_private = Condition(kPrivateType, units), b061 = units.field("b061"),
          ownership_class](RecordBuffer& unit) {
    if (is_private.holds(unit)) unit.set(b061, ownership_class);
  };
}

/// Numbers the rows from `first_row` on by the place of their `field` among `values`.
void store_row_codes(RecordBuffers& rows, const Schema& schema, std::string_view field,
                     const std::vector<Gbk>& values, int first_row) {
  const Field grouped_by = schema.field(field);
  const Field b11 = schema.field("b11");
  for (RecordBuffer& row : rows) {
    const auto value = std::find(values.begin(), values.end(), row.text(grouped_by));
    if (value == values.end()) continue;
    row.set(b11, two_digits(first_row + static_cast<int>(value - values.begin())));
  }
}

/// The rows of `pass`, with their row codes. `cells` are totals that are finer than any of them.
RecordBuffers rows_of_pass(const Folder& lj, const Totaller& totaller, const RecordBuffers& cells,
                           const Pass& pass) {
  const Schema& schema = totaller.schema();
  const auto total_by = [&](const std::string& key) {
    return totaller.total_runs(totaller.sorted_by(cells, key), key);
  };
  RecordBuffers sections = total_by("b071 " + pass.key);
  RecordBuffers categories = total_by("b801 " + pass.key);
  RecordBuffers rows =
      totaller.total_runs(totaller.sorted_by(sections, pass.section_order), pass.key);

  std::vector<Gbk> section_codes;
  for (int section = 1; section <= kSections; ++section) {
    section_codes.push_back(two_digits(section));
  }
  const Field b11 = schema.field("b11");
  for (RecordBuffer& row : rows) row.set(b11, "01");
  store_row_codes(categories, schema, "b801", {std::begin(kCategories), std::end(kCategories)},
                  kFirstCategoryRow);
  store_row_codes(sections, schema, "b071", section_codes, kFirstSectionRow);

  rows.insert(rows.end(), categories.begin(), categories.end());
  rows.insert(rows.end(), sections.begin(), sections.end());
  totaller.write(lj, pass.table + "1", records_of(sections));
  totaller.write(lj, pass.table + "2", records_of(categories));
  totaller.write(lj, pass.table, records_of(rows));
  return rows;
}

PartTables write_parts(const Table& table, const Records& units, const SummaryTables& tables) {
  const Folder& lj = table.folder();
  const Totaller totaller(table.schema(), table.fields(tables.figures));
  // The units are read once. Since the cells come in the order of their first units, every
  // coarser total still begins with the first unit that it counts.
  RecordBuffers cells = totaller.total_units(units, "b071 b801 b06 b061 b081");

  PartTables parts;
  const auto run = [&](const Pass& pass) {
    const RecordBuffers rows = rows_of_pass(lj, totaller, cells, pass);
    for (const Part& part : pass.parts) {
      if (part.private_units && tables.private_units == PrivateUnits::kAsOthers) continue;
      const Condition condition(part.condition, totaller.schema());
      const auto belongs = [&](Record row) { return condition.holds(row); };
      parts.emplace(part.table,
                    totaller.write(lj, part.table, selected(records_of(rows), belongs)));
    }
  };
  run({"b061 b081", "ld/vemoz", tables.section_order, kOwnershipParts});
  // The rows by registration type show a private unit in the class that the classification gave it.
  std::for_each(cells.begin(), cells.end(), store_class_of_private_unit(totaller.schema(), "3"));
  run({"b06", "ld/vemop", "b071", kTypeParts});
  return parts;
}

bool takes_private_class(const UnitGroup& group, PrivateUnits private_units) {
  if (group.number == 10) return private_units != PrivateUnits::kAsOthers;
  return (group.number == 7 || group.number == 9) && private_units == PrivateUnits::kApartAndLocal;
}

}  // namespace

RecordEdit mark_private_unit(const Schema& units) {
  return store_class_of_private_unit(units, "4");
}

void write_summary_tables(const Table& table, const Records& units, const SummaryTables& tables) {
  const Folder& lj = table.folder();
  const Table blank(lj, tables.template_table);
  const PartTables parts = write_parts(table, units, tables);

  std::list<TableWriter> results;
  for (const UnitGroup& group : unit_groups(tables.private_units != PrivateUnits::kAsOthers)) {
    std::vector<std::string> names = words_of(group.parts);
    if (takes_private_class(group, tables.private_units)) names.emplace_back(kPrivateClass.table);

    TableWriter gathered(lj, group.working_table(tables.family), blank.schema(),
                         Durability::kWorkFile);
    gathered.add(blank.records());
    for (const std::string& name : names) {
      gathered.add_by_name(parts.at(name).schema(), parts.at(name).records());
    }
    const Table working = gathered.commit();

    TableWriter& result = results.emplace_back(lj, group.summary_table(tables.family),
                                               blank.schema(), Durability::kFlushed);
    const Schema& layout = result.schema();
    const RecordBuffers rows =
        total(sorted(working, "b11"), layout.fields("b11"), layout.numeric_fields());
    result.add(records_of(rows));
    result.finish();
  }
  for (TableWriter& result : results) result.commit();
}

}  // namespace vemo
