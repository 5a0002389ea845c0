#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "common/context.h"
#include "common/rules.h"

namespace vemo {

/// What the audits of one kind have in common: their list and their words.
struct AuditKind {
  std::string_view list;
  /// If not empty, the audit packs the unit table and empties the summary tables of groups 3 to
  /// 12, whose names begin with this: they may no longer match the data.
  std::string_view summaries;
  std::string_view progress_ending;
  std::string_view none_found;
  /// The count stands between these two.
  std::string_view before_count;
  std::string_view after_count;
};

constexpr AuditKind kBalanceAudit{.list = kErrorList,
                                  .summaries = "ld/hbt",
                                  .progress_ending = "个单位,请稍等!",
                                  .none_found = "审核结束，平衡关系没有发现错误! 按任意键返回!",
                                  .before_count = "审核结束，平衡关系检查共发现",
                                  .after_count = "条错误!"};

constexpr AuditKind kPlausibilityAudit{.list = kDoubtList,
                                       .progress_ending = "个单位的逻辑关系,请稍等!",
                                       .none_found = "确认审核结束，没有发现需要确认的疑问!",
                                       .before_count = "确认审核结束，共发现",
                                       .after_count = "个疑问!"};

inline WindowStyle audit_window() { return {.rows = 5, .columns = 60, .close_box = true}; }

struct Audit {
  AuditKind kind = kBalanceAudit;
  std::string_view units;
  std::vector<RuleSet> rules;
  std::string_view report;
};

/// Applies the rules to every unit, refills the audit's list, tells the result and previews the
/// findings. A rule that cannot be evaluated stops it before anything is changed.
void audit_frame(Context& context, const Audit& audit);

/// The heart of every audit that the user watches: checks all records of `units` under a progress
/// line in `win`, shows the result line and waits for a key. A `correction` is made to each
/// record before it is checked, and stored. Returns the refilled list.
Table audit_in_window(CharWindow& win, const Table& units, const UnitCheck& check,
                      const AuditKind& kind, const RecordEdit& correction = {});

/// Previews the rows of `list` in the layout `report`, if it has any.
void preview_findings(Context& context, const Table& list, std::string_view report);

}  // namespace vemo
