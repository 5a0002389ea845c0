/*
 * Works out the figures of the summaries a second time, in the simplest way, for tests to compare
 * with the program's tables. Units are maps of displayed texts: fill_with_sample makes varied ones
 * and stores them, rules pick those that count in a table and a row, and plain_sums adds them up.
 * expect_plain_sums joins these steps for a whole family of tables and must run after the program
 * has filled them.
 */
#include "support/plain_sums.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>

#include "files/utf8.h"
#include "sample_units.h"

namespace vemo {
namespace {

// Gives the numbers of the tables in which a unit counts: type 110 with b08 10 counts in 3, 8 and
// 10, type 141 with another b08 in 7, 9, 10 and 11. Types from 17 count only in `private_groups`
// if there are any, and otherwise like the remaining types. The 0 matches no table, as the tables
// start at 3.
std::vector<int> groups_of(const Values& unit, const std::vector<int>& private_groups) {
  const std::string& type = unit.at("b06");
  const bool central = unit.at("b08") == "10";
  if (type.starts_with("17") && !private_groups.empty()) return private_groups;
  if (type == "110") return {central ? 3 : 4, 8, 10};
  if (type == "120") return {5, 10};
  return {central ? 6 : 7, 9, 10, type == "141" ? 11 : type == "151" ? 12 : 0};
}

// Row 1 takes every unit, rows 2 to 6 take b80 1, 2, 3, 4 and 9, and rows 7 to 26 take sections 1
// to 20. A blank b80 matches none of rows 2 to 6, because the character read from an empty string
// is zero.
bool counts_in_row(const Values& unit, int row) {
  if (row == 1) return true;
  return row <= 6 ? unit.at("b80")[0] == "12349"[row - 2] : section_of(unit) == row - 6;
}

}  // namespace

std::vector<Values> values_of(const Office& office, std::string_view table) {
  const Table opened(office.lj, table);
  std::vector<Values> records;
  for (const Record record : opened.records()) {
    Values& values = records.emplace_back();
    for (const Field& field : opened.schema().fields()) values[field.name] = record.display(field);
  }
  return records;
}

// No units give a 0 for each figure. The figures must be named in every unit and not be blank, or
// at() or stoll() throws. Sums are long long because one figure alone can exceed 32 bits.
std::string plain_sums(const std::vector<Values>& units, std::string_view figures) {
  std::vector<long long> sums;
  for (const std::string& figure : words_of(figures)) {
    long long& sum = sums.emplace_back();
    for (const Values& unit : units) sum += std::stoll(unit.at(figure));
  }
  return fmt::format("{}", fmt::join(sums, "|"));
}

int section_of(const Values& unit) {
  constexpr int kFirstDivisions[] = {1,  6,  13, 44, 47, 51, 53, 61, 63, 66,
                                     70, 71, 73, 76, 79, 82, 83, 85, 90, 96};
  // The section is the number of first divisions up to the unit's own: 1310 has division 13, and
  // 1, 6 and 13 make it section 3. Division 96 gives 20. b07 must begin with digits.
  const int division = std::stoi(unit.at("b07").substr(0, 2));
  return static_cast<int>(std::count_if(std::begin(kFirstDivisions), std::end(kFirstDivisions),
                                        [&](int first) { return first <= division; }));
}

std::vector<Values> fill_with_sample(const Office& office, std::string_view table,
                                     bool with_private_units) {
  write_sample_units(office.lj, table, Table(office.lj, table).schema(), {.count = 240});
  std::vector<Values> units = values_of(office, table);
  for (std::size_t i = 0; i < units.size(); ++i) {
    Values& unit = units[i];
    unit["w52"] = std::to_string(i % 3);
    if (i % 7 == 0) unit["b08"] = "10";
    // Makes sure that the first and the last section occur: unit 11 gets 0111, section 1, and unit
    // 22 gets 9600, section 20.
    if (i % 11 == 0) unit["b07"] = i % 2 == 0 ? "9600" : "0111";
    if (i % 13 == 0 && unit["b19"] == "1") unit["b06"] = "141";
    // Comes after the line for 141 and overrides it: unit 117 is a multiple of both 13 and 9 and
    // ends up as 172.
    if (i % 9 == 0 && with_private_units) unit["b06"] = std::to_string(171 + i % 4);
  }
  office.fill(table, units);
  // Changes only the returned units, after the table is written. Units 0, 3, 6 and so on are
  // stored with w52 0 but returned with 1, so a test that needs the stored figures has to read
  // them with values_of.
  for (std::size_t i = 0; i < units.size(); i += 3) units[i]["w52"] = "1";
  return units;
}

void expect_plain_sums(const Office& office, const std::vector<Values>& units,
                       const ExpectedSummary& expected) {
  // Table 13 is checked only if there are private groups. A unit counts at most once in a row,
  // however often its groups name the table.
  for (int group = 3; group <= (expected.private_groups.empty() ? 12 : 13); ++group) {
    Lines lines;
    for (int row = 1; row <= 26; ++row) {
      std::vector<Values> counted;
      std::copy_if(
          units.begin(), units.end(), std::back_inserter(counted), [&](const Values& unit) {
            const std::vector<int> groups = groups_of(unit, expected.private_groups);
            return std::count(groups.begin(), groups.end(), group) > 0 && counts_in_row(unit, row);
          });
      lines.push_back(fmt::format("{:02}|{}", row, plain_sums(counted, expected.figures)));
    }
    const std::string table = fmt::format("{}{}a", expected.family, group);
    EXPECT_EQ(office.rows(table, fmt::format("b11 {}", expected.figures)), lines) << table;
  }
}

}  // namespace vemo
