#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "files/folder.h"
#include "table/dbf_header.h"
#include "table/record.h"

namespace vemo {

/// The file of the table `name`: "ld/vemo.dbf" for "ld/vemo".
inline std::string table_file(std::string_view name) { return std::string(name) + ".dbf"; }

/// A table opened for reading. Its records are views into the mapped file: they are valid while
/// this table or a copy of it lives, and stay what they were if the file is replaced meanwhile.
/// Records marked as deleted are records like any other until the table is packed.
class Table {
 public:
  /// A file that is missing, cut short, no table or a table whose header does not agree with it is
  /// an error that names it and says what is wrong.
  Table(const Folder& folder, std::string_view name, TableOrigin origin = TableOrigin::kOwn);
  /// The table as it is once its header counts `record_count` records: for the writer who appended
  /// them and has yet to count them. The file must hold them already.
  Table(const Folder& folder, std::string_view name, std::size_t record_count);

  const Folder& folder() const { return folder_; }
  const std::string& name() const { return name_; }
  const Schema& schema() const { return header_.schema; }
  Field field(std::string_view name) const { return schema().field(name); }
  Fields fields(std::string_view names) const { return schema().fields(names); }

  std::size_t size() const { return header_.record_count; }
  bool empty() const { return size() == 0; }
  /// `index` counts from 0.
  Record operator[](std::size_t index) const {
    return Record({contents_->bytes().data() + offset_of(index), schema().record_size()},
                  index + 1);
  }
  /// All records in stored order.
  Records records() const&;
  Records records() const&& = delete;
  /// The first record in stored order whose `field` holds `value`. For one look-up; a loop wants
  /// a Lookup.
  std::optional<Record> find(const Field& field, GbkView value) const;
  /// For a table of settings. An empty table is an error that names it.
  Record first_record() const;

  /// The failure of the file, if it lost bytes under its reader or changed since it was read: for
  /// a view that shows the records after the command that read them.
  std::optional<Error> lost() const { return contents_->lost(); }

  /// Where in the file the record at `index` begins.
  std::size_t offset_of(std::size_t index) const {
    return header_.header_size + index * schema().record_size();
  }

 private:
  Folder folder_;
  std::string name_;
  std::shared_ptr<const FileContents> contents_;
  DbfHeader header_;
};

}  // namespace vemo
