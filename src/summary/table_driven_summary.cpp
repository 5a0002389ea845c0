#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "common/average_wage.h"
#include "files/utf8.h"
#include "summary/commands.h"
#include "summary/stored_condition.h"
#include "summary/summary_driver.h"
#include "summary/unit_types.h"
#include "table/total.h"

namespace vemo {
namespace {

constexpr std::string_view kLines =
    "w52 w01 w02 w03 w69 w05 w06 w07 w08 w09 w10 w11 w12 w13 w18 w19 w66 w67 w68";

/// The sum of some lines, or with `persons` their average wage in whole yuan.
struct DerivedFigure {
  std::string_view field;
  std::string_view lines;
  std::string_view persons;
};

// clang-format off
constexpr DerivedFigure kDerivedFigures[] = {
    {"wa18", "w05 w66"},                     // on-post and off-post staff at the end of the year
    {"wa19", "w05 w66 w06"},                 // with the dispatched workers
    {"wa20", "w05 w06"},                     // on-post staff and dispatched workers
    {"wa21", "w09 w67"},                     // the same three on average
    {"wa22", "w09 w67 w10"},
    {"wa23", "w09 w10"},
    {"wa25", "w13 w68"},                     // their wages
    {"wa29", "w13 w68 w18"},
    {"wa30", "w13 w18"},
    {"wa32", "w13 w68",     "w09 w67"},      // their average wages
    {"wa35", "w13 w68 w18", "w09 w67 w10"},
    {"wa36", "w13 w18",     "w09 w10"},
    {"wa1",  "w12",         "w08"},          // all employed
    {"wa2",  "w13",         "w09"},          // on-post staff
    {"wa3",  "w18",         "w10"},          // dispatched workers
    {"wa4",  "w19",         "w11"},          // other employed
    {"wa5",  "w68",         "w67"},          // off-post staff
};
// clang-format on

struct DefinedRow {
  GbkView name;
  GbkView code;
  GbkView type;
  /// A unit counts if all of them hold. A heading has none, and counts no unit.
  std::vector<Condition> conditions;
  /// Of `kLines`, in their order.
  std::vector<Number> sums;

  bool heading() const { return conditions.empty(); }
  bool counts(Record unit) const {
    const auto holds = [&](const Condition& condition) { return condition.holds(unit); };
    return !heading() && std::all_of(conditions.begin(), conditions.end(), holds);
  }
};

std::vector<DefinedRow> defined_rows(const Table& definitions, const Schema& units) {
  constexpr TextComparison kAsSelections = TextComparison::kShorterOperand;
  const Field tj = definitions.field("tj");
  const Field b = definitions.field("b");
  const Field d = definitions.field("d");
  const Field f = definitions.field("f");
  std::vector<DefinedRow> rows;
  for (const Record definition : definitions.records()) {
    DefinedRow& row = rows.emplace_back(DefinedRow{.name = definition.text(d),
                                                   .code = definition.text(b).trimmed(),
                                                   .type = definition.text(f).trimmed()});
    if (row.code < "001") continue;
    for (const UnitType& type : kUnitTypes) {
      if (type.code == row.type) row.conditions.emplace_back(type.clause, units, kAsSelections);
    }
    row.conditions.push_back(
        stored_condition(definition.text(tj), definition, tj, units, kAsSelections));
  }
  return rows;
}

void add_up(const Table& units, std::vector<DefinedRow>& rows) {
  const Fields lines = units.fields(kLines);
  for (DefinedRow& row : rows) row.sums.resize(lines.size());
  for (const Record unit : units.records()) {
    for (DefinedRow& row : rows) {
      if (row.counts(unit)) add_figures(unit, lines, row.sums);
    }
  }
}

/// What `result` has no field for is left out.
RecordBuffer record_of(const DefinedRow& row, const Schema& result) {
  RecordBuffer record(result);
  const auto store = [&](std::string_view name, const auto& value) {
    if (const std::optional<Field> field = result.find(name)) record.set(*field, value);
  };
  const std::vector<std::string> lines = words_of(kLines);
  const auto sum_of = [&](std::string_view names) {
    Number sum;
    for (const std::string& name : words_of(names)) {
      sum += row.sums.at(std::find(lines.begin(), lines.end(), name) - lines.begin());
    }
    return sum;
  };

  store("name", row.name);
  store("bh", row.heading() ? GbkView() : row.code);
  store("lx", row.type);
  for (const std::string& line : lines) store(line, sum_of(line));
  for (const DerivedFigure& figure : kDerivedFigures) {
    const Number sum = sum_of(figure.lines);
    store(figure.field,
          figure.persons.empty() ? sum : average_wage(sum, sum_of(figure.persons)).rounded());
  }
  return record;
}

/// Writes each text on a new line, and begins again at the top when the window is full.
void say_line(CharWindow& window, std::size_t line, GbkView text) {
  const int row = static_cast<int>(line) % window.style().rows;
  if (row == 0) window.clear();
  window.say({row, 0}, text.utf8());
}

}  // namespace

void gjhz(Context& context) {
  std::unique_ptr<CharWindow> win3 = open_status_window(context.ui);
  const Table units(context.lj, kAnnualUnits);
  const Table definitions(context.lj, "ld/hy1");
  std::vector<DefinedRow> rows = defined_rows(definitions, units.schema());
  for (std::size_t line = 0; line < rows.size(); ++line) say_line(*win3, line, rows[line].code);
  add_up(units, rows);

  TableWriter writer(Table(context.lj, kDefinedRows));
  for (const DefinedRow& row : rows) writer.add(record_of(row, writer.schema()));
  const Table result = writer.commit();
  for (const UnitType& type : kUnitTypes) {
    write_table(context.lj, result.name() + type.code.utf8(), result.schema(),
                rows_of_type(result, type), Durability::kFlushed);
  }
  win3.reset();
  context.ui.xqts2(kAnnualSummaryTexts.done);
}

}  // namespace vemo
