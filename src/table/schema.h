#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vemo {

/// One field of a table, and the handle by which its records are read and written.
struct Field {
  /// In lower case.
  std::string name;
  /// 'C' text, 'N' or 'F' number written as digits, 'D' date, 'L' logical; 'I', 'B' and 'Y' are
  /// numbers held as binary: a 4-byte integer, an 8-byte double and an 8-byte integer of
  /// ten-thousandths, all little-endian.
  char type = 'C';
  std::size_t width = 0;
  int decimals = 0;

  // Set by the schema.
  std::size_t offset = 0;
  std::string file;
  /// Where a record holds the code of its unit, by which a message about the field names the
  /// record: none (no width) in a table without unit codes and in a file from outside, whose
  /// records are named by their place.
  std::size_t unit_offset = 0;
  std::size_t unit_width = 0;

  bool numeric() const { return type == 'N' || type == 'F' || binary(); }
  bool binary() const { return type == 'I' || type == 'B' || type == 'Y'; }
};

using Fields = std::vector<Field>;

/// The fields of a table, in their order.
class Schema {
 public:
  /// `file` is what errors call the table. A field of a type that the program cannot read, such as
  /// a memo, keeps its bytes in the record; to name it is an error that names table and field, and
  /// otherwise it is not there.
  Schema(std::string file, Fields fields);

  const std::string& file() const { return file_; }
  const Fields& fields() const { return fields_; }
  /// With the fields of unknown types.
  const Fields& stored_fields() const { return stored_fields_; }
  /// With the deletion mark.
  std::size_t record_size() const { return record_size_; }

  /// Nothing if there is no such field.
  std::optional<Field> find(std::string_view name) const;
  /// Throws an error that names table and field if there is none.
  Field field(std::string_view name) const;
  /// The fields of a list of names with blanks between them, in the order of the list.
  Fields fields(std::string_view names) const;
  Fields numeric_fields() const;

  /// Lets messages name a record of the table by its unit's code: b01, or the a1 of form I202.
  void name_records_by_unit();

 private:
  std::string file_;
  Fields stored_fields_;
  Fields fields_;
  std::size_t record_size_ = 1;
};

}  // namespace vemo
