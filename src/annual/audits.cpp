/*
 * Defines the audit commands of the annual report, each as a choice of rule sets that audit_frame
 * runs over the annual units. Commands that look for errors go through audit_for_errors, those
 * that look for doubts through audit_for_doubts. m211 calls the frame itself, because it needs its
 * own kind and its own report.
 */
#include "annual/audit_frame.h"
#include "annual/balance_rules.h"
#include "annual/code_rules.h"
#include "annual/commands.h"
#include "annual/plausibility_rules.h"
#include "common/unit_table.h"

namespace vemo {
namespace {

// Refills the same error list as kBalanceAudit, but empties the other family of summary tables,
// ld/ghbt3a to ld/ghbt12a.
constexpr AuditKind kSheetAudit{.list = kErrorList,
                                .summaries = "ld/ghbt",
                                .progress_ending = kBalanceAudit.progress_ending,
                                .none_found = "审核结束，没有发现错误! 按任意键返回!",
                                .before_count = "审核结束，共发现",
                                .after_count = "条错误!"};

// The kind is not named, so the default in Audit applies: kBalanceAudit, with its summary tables.
void audit_for_errors(Context& context, std::vector<RuleSet> rules) {
  audit_frame(context, {.units = kAnnualUnits, .rules = std::move(rules), .report = "ld/sh"});
}

// The plausibility kind has no summaries, so this audit empties no summary table and keeps deleted
// records in the unit table.
void audit_for_doubts(Context& context, LabourForm form) {
  audit_frame(context, {.kind = kPlausibilityAudit,
                        .units = kAnnualUnits,
                        .rules = {plausibility_rules(form)},
                        .report = "ld/sh2"});
}

}  // namespace

void m20(Context& context) { audit_for_errors(context, {all_code_rules()}); }

void m201(Context& context) { audit_for_errors(context, {reduced_code_rules()}); }

void m21(Context& context) {
  audit_for_errors(context, {balance_rule_engine("ld/shdm"), wage_rules()});
}

void m21y(Context& context) {
  audit_for_errors(context, {balance_rule_engine("ld/shdmy"), wage_rules_with_occupations()});
}

void m21a(Context& context) {
  audit_for_errors(context, {all_code_rules(), balance_rule_engine("ld/shdm")});
}

void m211(Context& context) {
  audit_frame(context, {.kind = kSheetAudit,
                        .units = kAnnualUnits,
                        .rules = {all_code_rules(), balance_rule_engine("ld/shdm"), sheet_rules()},
                        .report = "ld/sh1"});
}

void m212(Context& context) { audit_for_doubts(context, LabourForm::kQan102_2); }

void m212y(Context& context) { audit_for_doubts(context, LabourForm::k102_1); }

}  // namespace vemo
