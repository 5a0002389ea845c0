#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "files/pending_file.h"
#include "table/field_copier.h"
#include "table/table.h"

namespace vemo {

/// Changes one record on its way into a table.
using RecordEdit = std::function<void(RecordBuffer&)>;

/// The edits one after the other, so that one pass does them all. Empty ones are left out.
RecordEdit in_turn(std::vector<RecordEdit> edits);

/// Writes a whole table, record by record, through a small buffer. Any table of that name stays
/// as it is until commit(), and for good if commit() is never reached.
class TableWriter {
 public:
  TableWriter(const Folder& folder, std::string_view name, const Schema& schema,
              Durability durability);
  /// New contents for an installed table, in its own layout.
  explicit TableWriter(const Table& table)
      : TableWriter(table.folder(), table.name(), table.schema(), Durability::kFlushed) {}

  /// The given layout under the new table's name, so that errors name the right table.
  const Schema& schema() const { return schema_; }
  std::size_t size() const { return size_; }

  /// Adds a record of this layout, as a live record.
  void add(Record record);
  void add(const Records& records, const RecordEdit& edit = {});
  /// Keeps its deletion mark.
  void add_as_stored(Record record);
  /// Adds records of another layout, matching fields by name; the rest stays blank or 0.
  void add_by_name(const Schema& from, const Records& records, const RecordEdit& edit = {});
  /// The same through a copier made for this layout, such as one that checks a file from outside.
  void add_by_name(const FieldCopier& copier, const Records& records, const RecordEdit& edit = {});

  /// See PendingFile.
  void finish();
  /// Puts the table in place and opens it.
  Table commit();

 private:
  /// Adds `records` as live ones; a run of live records that lie one after another, as those of
  /// one table do, goes to the file in one piece.
  void add_runs(const Records& records);

  Folder folder_;
  std::string name_;
  Schema schema_;
  PendingFile file_;
  std::size_t size_ = 0;
  bool finished_ = false;
};

/// Writes `records` as the table `name` and opens it.
Table write_table(const Folder& folder, std::string_view name, const Schema& schema,
                  const Records& records, Durability durability);

/// Removes all records of an installed table. An empty one is not rewritten.
void empty_table(const Folder& folder, std::string_view name);

enum class DeletedRecords { kKeep, kPack };

/// Applies `edit` to every record, in one step, and returns the table as it then is. If nothing
/// changes, nothing is written.
Table update_table(const Table& table, const RecordEdit& edit,
                   DeletedRecords deleted = DeletedRecords::kKeep);

}  // namespace vemo
