/*
 * Pairs the records of two periods by code and writes each pair as one row. A Half for each side
 * settles field names and average calculations; the fields of both are then strung into one
 * layout, widened where an average needs it, and filled. The layout must be final before the
 * fillers are made, because they look up their fields in it.
 */
#include "history/joined_table.h"

#include <fmt/core.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "common/average_wage.h"
#include "files/utf8.h"
#include "table/field_copier.h"
#include "table/order.h"
#include "table/total.h"

namespace vemo {
namespace {

constexpr std::string_view kJoinedTable = "ld/vemobj";
/// Those of kStaffAverages but for the off-post staff.
constexpr std::size_t kAverageCount = 4;
/// Unless the data need more.
constexpr std::size_t kAverageDigits = 8;

/// What one side gives to the joined rows.
class Half {
 public:
  /// `letter` tells its fields from those of the `other` side.
  Half(const JoinedSide& side, const JoinedSide& other, char letter, Fields identity = {})
      : sources_(identity), copies_(std::move(identity)) {
    const Schema& units = side.units.table.schema();
    const std::vector<std::string> other_lines = words_of(other.lines);
    for (Field line : units.fields(side.lines)) {
      sources_.push_back(line);
      const bool shared = std::count(other_lines.begin(), other_lines.end(), line.name) > 0;
      // With letter a, a w01 listed by both sides becomes w01_a. The entry in sources_ keeps the
      // name that the unit table uses.
      if (shared) line.name += fmt::format("_{}", letter);
      copies_.push_back(line);
    }
    for (std::size_t i = 0; i < kAverageCount; ++i) {
      averages_.push_back(
          {.name = fmt::format("w{}{}", letter, i + 1), .type = 'N', .width = kAverageDigits});
      average_of_.push_back(average_of(units, kStaffAverages[i], side.units.months));
    }
  }

  const Fields& copies() const { return copies_; }
  const Fields& averages() const { return averages_; }

  /// An absurd average must not stop the audit that is there to find it.
  Schema with_room(Schema layout, const Records& units) const {
    for (std::size_t i = 0; i < kAverageCount; ++i) {
      layout = with_room_for_all(layout, averages_[i], units, average_of_[i]);
    }
    return layout;
  }

  /// Puts the values of a unit into a row of `layout`.
  auto filler(const Schema& layout) const {
    // The returned function points back to this Half, which must therefore outlive it.
    return [this, copier = FieldCopier(sources_, placed(copies_, layout)),
            averages = placed(averages_, layout)](Record unit, RecordBuffer& row) {
      copier.copy(unit, row);
      for (std::size_t i = 0; i < kAverageCount; ++i) row.set(averages[i], average_of_[i](unit));
    };
  }

 private:
  static Fields placed(Fields fields, const Schema& layout) {
    // Takes each field as the layout has it, since the constructor's versions know nothing of a
    // later widening.
    for (Field& field : fields) field = layout.field(field.name);
    return fields;
  }

  // Must be declared before copies_: members are initialized in this order, and copies_ moves from
  // the identity that sources_ copies.
  Fields sources_;
  Fields copies_;
  Fields averages_;
  std::vector<std::function<Number(Record)>> average_of_;
};

/// The records at the same index have the same code.
struct Pairs {
  Records current;
  Records compared;
};

Pairs pairs_of(const Table& current, const Table& compared) {
  const Field b01 = current.field("b01");
  const Lookup earlier(compared, "b01");
  Pairs pairs;
  for_each_record(current.records(), [&](Record unit) {
    // A code repeated among the compared records gives a pair for each: two current and three
    // compared records make six. A code found on one side only gives none.
    for (const Record partner : earlier.all(unit.text(b01))) {
      pairs.current.push_back(unit);
      pairs.compared.push_back(partner);
    }
  });
  return pairs;
}

}  // namespace

Table joined_table(const JoinedSide& current, const JoinedSide& compared) {
  const Table& units = current.units.table;
  const Pairs pairs = pairs_of(units, compared.units.table);
  const Half a(current, compared, 'a', units.fields("b01 b02 b001 b0011"));
  const Half b(compared, current, 'b');

  Fields fields;
  for (const Fields& part : {a.copies(), b.copies(), a.averages(), b.averages()}) {
    fields.insert(fields.end(), part.begin(), part.end());
  }
  Schema layout(table_file(kJoinedTable), std::move(fields));
  // The b half widens what the a half returns, so the room for both is kept. Only paired records
  // are measured.
  layout = b.with_room(a.with_room(layout, pairs.current), pairs.compared);

  TableWriter writer(units.folder(), kJoinedTable, layout, Durability::kWorkFile);
  const auto fill_current = a.filler(layout);
  const auto fill_compared = b.filler(layout);
  // One buffer serves all rows, so the two fillers together must set every field, or a value of
  // the row before could stay.
  RecordBuffer row(layout);
  for (std::size_t i = 0; i < pairs.current.size(); ++i) {
    fill_current(pairs.current[i], row);
    fill_compared(pairs.compared[i], row);
    writer.add(row);
  }
  return writer.commit();
}

}  // namespace vemo
