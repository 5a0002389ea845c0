/*
 * Checks the units of the periodic table by handing rule sets and a report layout to audit_frame.
 * Four of the commands differ only in their rule sets and share one helper. The fifth looks for
 * implausible figures and needs two answers first: the thresholds, then the period.
 */
#include <utility>

#include "annual/audit_frame.h"
#include "annual/balance_rules.h"
#include "annual/code_rules.h"
#include "common/parameters.h"
#include "common/unit_table.h"
#include "periodic/commands.h"
#include "periodic/plausibility_rules.h"
#include "periodic/threshold_dialog.h"

namespace vemo {
namespace {

constexpr std::string_view kBalanceRules = "ld/shdmd";
constexpr std::string_view kThresholds = "ld/ldcs";

void audit_for_errors(Context& context, std::vector<RuleSet> rules) {
  audit_frame(context, {.units = kPeriodicUnits, .rules = std::move(rules), .report = "ld/shd"});
}

}  // namespace

void d20(Context& context) { audit_for_errors(context, {all_code_rules()}); }

void d201(Context& context) { audit_for_errors(context, {reduced_code_rules()}); }

void d21(Context& context) {
  audit_for_errors(context, {balance_rule_engine(kBalanceRules), wage_rules()});
}

void d21a(Context& context) {
  audit_for_errors(context, {all_code_rules(), wage_rules(), balance_rule_engine(kBalanceRules)});
}

void d212(Context& context) {
  // The dialog must come before the rules are built, since they take their wage limits from the
  // record it lets the user change.
  threshold_dialog(context, kThresholds);
  const std::optional<ReportPeriod> period = period_or_wait_message(context, audit_window());
  // Without a period there is no number of months to divide wages by. Thresholds changed in the
  // dialog stay changed.
  if (!period) return;

  // A copy, so that the new ending of the progress text holds for this audit alone.
  AuditKind kind = kPlausibilityAudit;
  kind.progress_ending = "个单位的其他关系,请稍等!";
  audit_frame(context,
              {.kind = kind,
               .units = kPeriodicUnits,
               .rules = {periodic_plausibility_rules(Table(context.lj, kThresholds), period->mom)},
               .report = "ld/sh2d"});
}

}  // namespace vemo
