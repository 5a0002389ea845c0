#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "table/record.h"

namespace vemo {

/// A field of a target that holds a code by which units are told apart, and the most bytes that the
/// code may have. A longer one is never cut, since the cut code could be another unit's.
struct KeyLimit {
  std::string field;
  std::size_t width;
};

/// Copies values between records of two layouts, converting between their types. A value that its
/// target cannot take is an error that names the source record.
class FieldCopier {
 public:
  /// For records of a file from outside, checked as they are copied: each record's flag is a blank
  /// or *, every text copied is GBK (trailing NULs are padding; the first byte of a character
  /// that a producer cut off at the end of a text is dropped), and no code in `keys` is too long.
  /// Each refusal names the file, the record and the field.
  static FieldCopier for_incoming(const Schema& from, const Schema& to,
                                  const std::vector<KeyLimit>& keys);

  /// Every field of `to` that `from` has under the same name.
  FieldCopier(const Schema& from, const Schema& to);
  /// The first of `from` into the first of `to`, and so on.
  FieldCopier(const Fields& from, const Fields& to);
  /// The fields of a list of names, which both must have.
  FieldCopier(const Schema& from, const Schema& to, std::string_view names)
      : FieldCopier(from.fields(names), to.fields(names)) {}

  /// The other fields of `to` stay as they are.
  void copy(Record from, RecordBuffer& to) const;

 private:
  struct Pair {
    Field from;
    Field to;
    /// The most bytes of a key; 0 for a field that is no key.
    std::size_t longest_key = 0;
  };

  std::vector<Pair> pairs_;
  /// The file of the records, when they come from outside.
  std::string incoming_file_;
};

}  // namespace vemo
