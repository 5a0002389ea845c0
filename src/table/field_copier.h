#pragma once

#include <string_view>
#include <vector>

#include "table/record.h"

namespace vemo {

/// Copies values between records of two layouts, converting between their types. A value that its
/// target cannot take is an error that names the source record.
class FieldCopier {
 public:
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
  };
  std::vector<Pair> pairs_;
};

}  // namespace vemo
