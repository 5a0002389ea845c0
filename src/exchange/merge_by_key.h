#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "exchange/file_transfer_form.h"
#include "table/table_writer.h"

namespace vemo {

/// Where incoming records go.
struct MergeTarget {
  std::string_view table;
  /// The work table that holds the incoming records, in the layout of `table`.
  std::string_view scratch = "ld/zr_vemo";
  /// A list of field names.
  std::string_view key = "b01";
};

struct MergeCounts {
  std::size_t incoming;
  /// The local records that gave way to incoming ones.
  std::size_t replaced;
};

/// What the status line says of the replaced records.
constexpr std::string_view kReplacedByMerge = "已删除本地数据库中与合并数据库重复数据";
constexpr std::string_view kReplacedByImport = "已删除本地数据库中与导入数据库重复数据";

/// Makes the work table `name` anew beside `layout`, with its fields and without records.
Table make_scratch(const Table& layout, std::string_view name);

/// Opens a table of the user's folder. One that lacks a field of `key` is an error that names it,
/// since all its records would come in under one blank key.
Table open_incoming(const Folder& folder, std::string_view name, std::string_view key);

/// The fields of a key, each as wide as it is.
std::vector<KeyLimit> limits_of(const Fields& key);

/// Gathers incoming records in the scratch and then merges them into the target.
class Merge {
 public:
  /// Leaves an empty scratch on disk, where it stays if the run ends before merge_by_key().
  Merge(const Folder& lj, const MergeTarget& target);

  const Table& target() const { return target_; }
  /// The layout of the incoming records.
  const Schema& schema() const { return target_.schema(); }

  /// Marks `incoming` and adds it to the scratch.
  void add(RecordBuffer& incoming);
  /// The same for all records of a file from outside, matching fields by name and checking them
  /// as FieldCopier::for_incoming() says.
  void add_by_name(const Table& incoming, const RecordEdit& edit = {});

  /// The target keeps the records whose key did not come in, with a blank bz1, followed by all
  /// incoming records in their order, with bz1 "1". It changes in one step or not at all. The
  /// status line of `run` tells the progress.
  MergeCounts merge_by_key(Transfer& run, std::string_view replaced_text);

 private:
  Table target_;
  Fields key_;
  Field bz1_;
  TableWriter scratch_;
};

/// How a merge or import of unit records tells its success.
struct MergeOutcome {
  std::string_view title;
  /// The status line and the message if local records were replaced.
  std::string_view completed;
  std::string_view with_replacement;
  /// What follows the count if none was.
  std::string_view after_count;
};

/// The imports of one kind of report differ only in their last status text.
constexpr MergeOutcome annual_import(std::string_view completed) {
  return {"年报数据导入", completed, "年报表数据导入成功", " 条记录,年报数据导入成功"};
}
constexpr MergeOutcome periodic_import(std::string_view completed) {
  return {"定报数据导入", completed, "定报表数据导入成功", " 条记录,定报数据导入成功"};
}

void report_merge(Transfer& run, MergeCounts counts, const MergeOutcome& outcome);

}  // namespace vemo
