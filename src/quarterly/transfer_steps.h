#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "exchange/merge_by_key.h"
#include "quarterly/tables.h"

// What the five forms that move I202 data to and from a folder have in common.

namespace vemo {

constexpr MergeTarget kIntoI202Data{
    .table = kI202Data, .scratch = "lz/zr_ld1", .key = kI202DataKey};

/// The first character of an item in a list of kinds.
enum class I202Kind : char { kData = '1', kSummary = '2', kCodes = '3' };

struct I202TransferForm {
  std::string caption;
  TransferVariant variant;
  std::string prompt;
  std::vector<std::string> kinds;
  std::string chooser;
  std::vector<std::string> instructions;
};

/// A file_transfer_form() with a list of kinds, which needs the report period but no folder.
void i202_transfer_form(Context& context, const I202TransferForm& form,
                        void (*run)(Transfer&, I202Kind));

/// What an office passes upward of its summary: the groups 1 to 5, without the combined ones.
Records economic_type_groups(const Table& summary);

/// Takes a writing run as far as the writing of `count` records like those of `layout`. False if
/// the run has ended.
[[nodiscard]] bool begin_writing(Transfer& run, const Table& layout, std::size_t count);
void report_written(Transfer& run, std::size_t count, std::string_view destination);

/// Merges what `merge` has gathered and reports the success.
void finish_merge(Transfer& run, Merge& merge, std::string_view title, std::string_view success);

}  // namespace vemo
