/*
 * Compares the data table with the code table in two audits. One reports registered forms without
 * any record. The other first writes the rows that the code table calls for into a scratch table,
 * then walks through those and the entered records side by side, reporting what either side lacks.
 */
#include <string>
#include <utility>

#include "quarterly/form_layout.h"
#include "quarterly/scans.h"
#include "quarterly/tables.h"
#include "table/field_copier.h"
#include "table/order.h"

namespace vemo {
namespace {

/// Writes the records that the code table calls for into the scratch table, in code order.
Table write_expected_records(const Table& codes, const Schema& data) {
  // The scratch table has just a, a1 and a5, so the data key and the subject of a finding must be
  // readable from these three.
  TableWriter writer(codes.folder(), kI202Scratch, Schema(data.file(), data.fields("a a1 a5")),
                     Durability::kWorkFile);
  const FieldCopier identity(codes.schema(), writer.schema(), "a a1");
  const Field a0 = codes.field("a0");
  const Field a5 = writer.schema().field("a5");
  const Fields flags = row_flags(codes.schema());

  RecordBuffer expected(writer.schema());
  // Reuses one buffer: a and a1 stay as copied from the form while a5 changes from row to row.
  const auto expect_row = [&](GbkView row) {
    expected.set(a5, row);
    writer.add(expected);
  };
  for (const Record form : sorted(codes, "a1")) {
    identity.copy(form, expected);
    // Any form not marked composite counts as basic and calls for exactly one row.
    if (form.text(a0) != kCompositeForm) {
      expect_row(GbkView::of_bytes(kBasicFormRow));
      continue;
    }
    // The flag at index i stands for row i+1: flags set at indexes 0 and 6 call for rows 1 and 7.
    for (std::size_t index = 0; index < flags.size(); ++index) {
      if (form.number(flags[index]) > 0) expect_row(row_code(index + 1));
    }
  }
  return writer.commit();
}

/// One side of the comparison: its records, and how to report one that the other side lacks.
class Sequence {
 public:
  Sequence(const Schema& schema, Records records, GbkView code, std::string_view text)
      : records_(std::move(records)),
        key_(schema.fields(kI202DataKey)),
        subject_of_(SubjectReader::of_data(schema)),
        code_(code),
        text_(to_gbk(text)) {}

  bool exhausted() const { return next_ == records_.size(); }
  // Needs a current record, so test exhausted() first; the same holds for report_and_advance.
  std::string key() const { return key_of(records_[next_], key_); }
  void advance() { ++next_; }
  void report_and_advance(Findings& findings) {
    findings.add(subject_of_(records_[next_++]), code_, text_);
  }

 private:
  Records records_;
  std::size_t next_ = 0;
  Fields key_;
  SubjectReader subject_of_;
  GbkView code_;
  Gbk text_;
};

}  // namespace

void scan_unrecorded_forms(const Folder& lj, Findings& findings) {
  const Table data(lj, kI202Data);
  const Table codes(lj, kI202Codes);
  const Lookup recorded(data, "a1");
  const SubjectReader subject_of = SubjectReader::of_code_table(codes.schema());
  const Gbk text = to_gbk("报表编号未录");
  for (const Record form : sorted(codes, "a1")) {
    const Subject subject = subject_of(form);
    if (!recorded.contains(subject.form_number)) findings.add(subject, "D11-01", text);
  }
}

void scan_record_set(const Folder& lj, Findings& findings) {
  const Table data(lj, kI202Data);
  const Table scratch = write_expected_records(Table(lj, kI202Codes), data.schema());
  Sequence entered(data.schema(), sorted(data, kI202DataKey), "D12-01", "记录增加");
  Sequence expected(scratch.schema(), scratch.records(), "D12-02", "记录减少");

  while (!entered.exhausted() && !expected.exhausted()) {
    // Both sides must be in ascending key order. With 1, 2, 4 entered and 1, 3, 4 expected, 2 is
    // reported as surplus, 3 as missing, and 1 and 4 pass. A key entered twice matches once; its
    // second record is then reported as surplus.
    const int order = entered.key().compare(expected.key());
    if (order == 0) {
      entered.advance();
      expected.advance();
    } else {
      (order < 0 ? entered : expected).report_and_advance(findings);
    }
  }
  while (!entered.exhausted()) entered.report_and_advance(findings);
  while (!expected.exhausted()) expected.report_and_advance(findings);
}

}  // namespace vemo
