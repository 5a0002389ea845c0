#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "files/background_work.h"
#include "files/error.h"
#include "table/table.h"
#include "table/table_writer.h"

namespace vemo {

/// Changes single records of a table in place, for the entry screens. Records are named by their
/// position, from 1.
///
/// A change is in the file when its call returns, and on its way to the medium beside the caller,
/// so that the windows go on taking keys. It is on the medium before the next change is made,
/// before wait_until_stored() returns, and before the editor is gone. A change that cannot be
/// stored is thrown from the next of these, with the record it was made to named.
class TableEditor {
 public:
  /// What a record is called in the failures of its changes; by default, its position.
  using RecordName = std::function<std::string(const Record&)>;

  TableEditor(const Folder& folder, std::string_view name, RecordName record_name = {})
      : table_(folder, name), record_name_(std::move(record_name)) {}
  TableEditor(const TableEditor&) = delete;
  TableEditor& operator=(const TableEditor&) = delete;
  /// Waits for the last change and throws its failure, unless a failure is already on its way.
  ~TableEditor() noexcept(false);

  /// The table as it now is. Its records are valid until the next append() or remove().
  const Table& table() const { return table_; }
  Record record(std::size_t position) const { return table_[position - 1]; }

  /// Writes the bytes that `edit` changes, and no others.
  void change(std::size_t position, const RecordEdit& edit);
  void set(std::size_t position, const Field& field, GbkView text);

  /// Returns the new record's position. The header counts it only once it is written whole.
  std::size_t append(Record record);
  /// Deletes the record and packs the table, in one step.
  void remove(std::size_t position);

  /// Returns once every change is on the medium: for whatever reads or replaces the table next.
  void wait_until_stored();

 private:
  std::unique_ptr<OutputFile> open_file() const;
  /// `failure` as that of storing what was `done` to `record`, at `position`.
  Error unstored(const Error& failure, const char* done, std::size_t position,
                 const Record& record) const;

  Table table_;
  RecordName record_name_;
  BackgroundWork storing_;
  /// The record whose change goes to the medium.
  std::size_t storing_position_ = 0;
  int failures_at_start_ = std::uncaught_exceptions();
};

}  // namespace vemo
