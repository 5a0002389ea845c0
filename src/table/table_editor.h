#pragma once

#include <cstddef>
#include <string_view>

#include "table/table.h"
#include "table/table_writer.h"

namespace vemo {

/// Changes single records of a table in place, for the entry screens. Each change is on the medium
/// when its call returns. Records are named by their position, from 1.
class TableEditor {
 public:
  TableEditor(const Folder& folder, std::string_view name) : table_(folder, name) {}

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

 private:
  std::unique_ptr<OutputFile> open_file() const;

  Table table_;
};

}  // namespace vemo
