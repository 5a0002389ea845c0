#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "table/record.h"
#include "table/text_runs.h"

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
  /// that a producer cut off at the end of a text is dropped), and a code in `keys` is neither too
  /// long nor ends in such a byte, since either would make it another unit's. Each refusal names
  /// the file, the record and the field.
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

  /// The pair at `pair` copied as any other value, or else (where `block` has a width) texts side
  /// by side in both layouts in the same widths, copied as one `block` of the target from
  /// `block_source`.
  struct CopyStep {
    std::size_t pair;
    Field block;
    std::size_t block_source;
  };

  void make_steps(bool blocks);
  /// Copies each value as any other. On an error `failed` is the pair whose value it was. Kept
  /// apart from the checks, since this loop is what a copy mostly costs.
  [[gnu::noinline]] void copy_values(Record from, RecordBuffer& to, const Pair*& failed) const;
  /// Marks, in the bits of `marks`, the pairs of the texts of `record` that are not plain. Returns
  /// whether all are plain.
  bool mark_texts_to_check(Record record, std::span<std::uint64_t> marks) const;
  /// Checks the texts of the pairs that `marks` has a bit for, up to the pair `end`. Where
  /// `texts_plain`, only keys are marked, and their lengths are all that is left to check.
  void check_marked(Record from, RecordBuffer& to, std::span<const std::uint64_t> marks,
                    bool texts_plain, std::size_t end) const;

  std::vector<Pair> pairs_;
  /// The pairs one by one, or for records from outside, whose texts are all looked at, in blocks
  /// where they can be.
  std::vector<CopyStep> steps_;
  /// The file of the records, when they come from outside.
  std::string incoming_file_;
  /// Of the records from outside: the texts copied, known by their pairs. Those of a run that is
  /// plain are copied as they stand; the others are checked one by one.
  std::optional<TextRuns> texts_;
  /// A bit for each pair whose text is a key, which is always checked.
  std::vector<std::uint64_t> key_marks_;
};

}  // namespace vemo
