/*
 * Replaces the records of a table that share a key with incoming ones and keeps the rest. Incoming
 * records first gather in a scratch table, each marked in bz1. The merge then commits the scratch,
 * sets aside the local records whose key came in, and writes the remaining ones and the incoming
 * ones to the target under one commit. The counts it returns decide which success message the user
 * sees.
 */
#include "exchange/merge_by_key.h"

#include <fmt/core.h>

#include <string>
#include <unordered_set>

#include "table/order.h"

namespace vemo {
namespace {

constexpr GbkView kIncoming = "1";

/// The records of `target` whose key does not occur in `incoming`, which has the same layout.
Records not_replaced(const Table& target, const Table& incoming, const Fields& key) {
  // Incoming records that share a key become one entry here, yet all of them reach the target,
  // since only local records are filtered.
  std::unordered_set<std::string> keys(incoming.size());
  for_each_record(incoming.records(), [&](Record record) { keys.insert(key_of(record, key)); });
  return selected(target.records(),
                  [&](Record local) { return !keys.contains(key_of(local, key)); });
}

}  // namespace

std::vector<KeyLimit> limits_of(const Fields& key) {
  std::vector<KeyLimit> limits;
  for (const Field& field : key) limits.push_back({field.name, field.width});
  return limits;
}

Table make_scratch(const Table& layout, std::string_view name) {
  return write_table(layout.folder(), name, layout.schema(), {}, Durability::kWorkFile);
}

Table open_incoming(const Folder& folder, std::string_view name, std::string_view key) {
  Table incoming(folder, name, TableOrigin::kOutside);
  // Called only for its error on a missing field; the result is dropped.
  incoming.fields(key);
  return incoming;
}

// The other members are initialised from target_, so it must stay the first one declared.
Merge::Merge(const Folder& lj, const MergeTarget& target)
    : target_(lj, target.table),
      key_(target_.fields(target.key)),
      bz1_(target_.field("bz1")),
      scratch_(lj, target.scratch, make_scratch(target_, target.scratch).schema(),
               Durability::kWorkFile) {}

void Merge::add(RecordBuffer& incoming) {
  incoming.set(bz1_, kIncoming);
  scratch_.add(incoming);
}

void Merge::add_by_name(const Table& incoming, const RecordEdit& edit) {
  const FieldCopier copier =
      FieldCopier::for_incoming(incoming.schema(), scratch_.schema(), limits_of(key_));
  scratch_.add_by_name(copier, incoming.records(), [&](RecordBuffer& record) {
    // The mark goes on after the edit, so an edit that touches bz1 cannot undo it.
    if (edit) edit(record);
    record.set(bz1_, kIncoming);
  });
}

MergeCounts Merge::merge_by_key(Transfer& run, std::string_view replaced_text) {
  const Table incoming = scratch_.commit();
  run.show(fmt::format("现在装入 {} 条记录", incoming.size()));
  run.show("正 在 检 查 重 复 数 据, 请 稍 等 ......");
  const Records kept = not_replaced(target_, incoming, key_);
  // With 100 local records of which 70 are kept, 30 count as replaced, however many came in.
  const MergeCounts counts{.incoming = incoming.size(), .replaced = target_.size() - kept.size()};

  run.show(counts.replaced == 0 ? "正 在 装 入 , 请 稍 等 ......"
                                : fmt::format("{}{} 条记录，正在装入,请稍等 ......", replaced_text,
                                              counts.replaced));
  TableWriter merged(target_);
  RecordBuffer unmarked(schema());
  for (const Record local : kept) {
    // Removing the replaced records packs the table.
    if (local.deleted() && counts.replaced > 0) continue;
    // One buffer serves all kept records; blanking bz1 takes off the mark of an earlier merge.
    unmarked.assign(local);
    unmarked.clear(bz1_);
    merged.add_as_stored(unmarked);
  }
  merged.add(incoming.records());
  merged.commit();
  return counts;
}

void report_merge(Transfer& run, MergeCounts counts, const MergeOutcome& outcome) {
  if (counts.replaced > 0) {
    run.show(outcome.completed);
    run.report_beside_status(outcome.title, outcome.with_replacement);
  } else {
    run.report(outcome.title, fmt::format("共装入 {}{}", counts.incoming, outcome.after_count));
  }
}

}  // namespace vemo
