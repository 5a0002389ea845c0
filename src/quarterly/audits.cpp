/*
 * Runs the I202 audits, each described by a scan and the texts and report that go with it. A scan
 * fills a Findings object, whose commit() yields the error list; the interactive commands then
 * show either a message or a preview of that list, while the silent twins return only its size.
 * Both go through audit_silently(), so they find the same things. The last audit also needs a
 * report period, so it builds its description when it is called.
 */
#include "quarterly/audits.h"

#include <functional>
#include <optional>

#include "common/list_choice_form.h"
#include "common/parameters.h"
#include "common/preview.h"
#include "periodic/threshold_dialog.h"
#include "quarterly/commands.h"
#include "quarterly/scans.h"
#include "quarterly/tables.h"

namespace vemo {
namespace {

// Describes one audit. An audit that names no report of its own is previewed with the default one.
struct I202Audit {
  std::function<void(const Folder&, Findings&)> scan;
  bool empties_summary = false;
  std::string_view none_found;
  std::string_view report = "lz/ldcc1";
};

/// Returns the refilled error list.
Table audit_silently(const Folder& lj, const I202Audit& audit) {
  // The summary tables are emptied before the scan runs, so the scan starts without results from
  // an earlier run.
  if (audit.empties_summary) {
    empty_table(lj, kI202SummaryPrint);
    empty_table(lj, kI202Summary);
  }
  Findings findings(lj);
  audit.scan(lj, findings);
  return findings.commit();
}

void audit_and_show(Context& context, const I202Audit& audit) {
  std::unique_ptr<Hourglass> hourglass = context.ui.hourglass();
  const Table list = audit_silently(context.lj, audit);
  // The hourglass goes before the message or the preview comes up, since both are meant for the
  // user to act on.
  hourglass.reset();
  if (list.empty()) {
    context.ui.xqts2(audit.none_found);
  } else {
    preview_then_print(context, audit.report, list, list.records());
  }
}

const I202Audit kCodeTable{.scan = scan_code_table,
                           .none_found = "代码库检查无差错, 请按任意键继续！"};

const I202Audit kUnrecordedForms{.scan = scan_unrecorded_forms,
                                 .empties_summary = true,
                                 .none_found = "定报表未录编号无差错, 请按任意键继续！"};

const I202Audit kRecordSet{.scan = scan_record_set,
                           .none_found = "I202表记录增减无差错, 请按任意键继续！"};

const I202Audit kRowBalance{.scan = scan_row_balance,
                            .empties_summary = true,
                            .none_found = "I202表行平衡检查无差错, 请按任意键继续！"};

const I202Audit kColumnBalance{.scan = scan_column_balance,
                               .empties_summary = true,
                               .none_found = "I202表列平衡检查无差错, 请按任意键继续！"};

}  // namespace

void ld330(Context& context) { audit_and_show(context, kCodeTable); }
void ld311(Context& context) { audit_and_show(context, kUnrecordedForms); }
void ld312(Context& context) { audit_and_show(context, kRecordSet); }
void ld313(Context& context) { audit_and_show(context, kRowBalance); }
void ld314(Context& context) { audit_and_show(context, kColumnBalance); }

// The silent twins take only a folder: without a Context they have no means of showing anything.
std::size_t ld3301(const Folder& lj) { return audit_silently(lj, kCodeTable).size(); }
std::size_t ld3121(const Folder& lj) { return audit_silently(lj, kRecordSet).size(); }
std::size_t ld3131(const Folder& lj) { return audit_silently(lj, kRowBalance).size(); }
std::size_t ld3141(const Folder& lj) { return audit_silently(lj, kColumnBalance).size(); }

void jc(Context& context) { threshold_dialog(context, kI202Settings); }

void ld315(Context& context) {
  // The threshold dialog comes before the period is asked for, and the scan runs after both.
  jc(context);
  const std::optional<ReportPeriod> period =
      period_or_wait_message(context, {.rows = 3, .columns = 60});
  // Without a period the audit ends here, before audit_and_show() has touched the error list.
  if (!period) return;
  // The scan holds the period by reference. That works because audit_and_show() runs it before
  // this function returns; a scan kept for later would need a copy.
  const auto scan = [&](const Folder& lj, Findings& findings) {
    scan_other_relations(lj, period->mom, findings);
  };
  audit_and_show(context, {.scan = scan,
                           .none_found = "I202表其他关系检查无差错, 请按任意键继续！",
                           .report = "lz/ldcc2"});
}

void dbsh(Context& context) {
  list_choice_form(context,
                   {.caption = "I202表审核",
                    .background = "icon/santa fe stucco.bmp",
                    .list = {.prompt = "请选择审核类型：",
                             .items = fixed_items(listed_items(context.lj, "lz/shml"))},
                    .action = "按此审核"},
                   [&](const Choice& choice) {
                     const std::string sc_a2 = choice.code(1);
                     // The codes exclude one another, so at most one audit runs per choice, and a
                     // code outside 1 to 5 runs none.
                     if (sc_a2 == "1") ld311(context);
                     if (sc_a2 == "2") ld312(context);
                     if (sc_a2 == "3") ld313(context);
                     if (sc_a2 == "4") ld314(context);
                     if (sc_a2 == "5") ld315(context);
                   });
}

}  // namespace vemo
