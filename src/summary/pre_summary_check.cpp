/*
 * Checks the units that a summary is to use and, if there are findings, stores the unit counts and
 * a copy of the subset before it returns false.
 */
#include "summary/pre_summary_check.h"

#include "table/order.h"

namespace vemo {

bool passes(const PreSummaryCheck& check, const Table& units) {
  const Schema& schema = units.schema();
  const UnitCheck rules = prepare_check(check.rules, units.folder(), schema);
  Records walked = subset_of(units.records(), schema, check.subset);
  if (check.subset != UnitSubset::kAll) walked = sorted(walked, units.fields("b01"));

  ErrorList findings(units.folder(), kErrorList, schema);
  const RecordEdit count = count_as_unit(schema);
  RecordBuffer counted(schema);
  for (std::size_t index = 0; index < walked.size(); ++index) {
    if (index + 1 < walked.size()) walked[index + 1].prefetch();
    const Record unit = walked[index];
    if (unit.deleted()) continue;
    // The rules judge a counted copy in the buffer, so the check itself does not change the table.
    counted.assign(unit);
    count(counted);
    rules(counted, findings);
  }
  // The list is committed with or without findings; what commit returns decides the result.
  if (findings.commit().empty()) return true;

  copy_subset(count_units(units, DeletedRecords::kPack), check.subset);
  return false;
}

Records copy_subset(const Table& units, UnitSubset subset) {
  Records records = subset_of(units.records(), units.schema(), subset);
  if (subset != UnitSubset::kAll) {
    // For kAll no file is written, and the caller just gets the records.
    write_table(units.folder(), subset == UnitSubset::kAboveSize ? "ld/vemo30" : "ld/vemoall",
                units.schema(), records, Durability::kWorkFile);
  }
  return records;
}

}  // namespace vemo
