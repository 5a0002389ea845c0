#pragma once

#include "quarterly/findings.h"

// The passes of the I202 audits over their tables. Each adds its findings in the order of form
// number, row and error code, and shows nothing.

namespace vemo {

/// D30. It first brings the code table into its normal form, on which the summary relies: a2 is the
/// first character of the form number, a4 is a row code, a form is basic or else composite, a basic
/// form has no row flags and a composite form neither category nor industry.
void scan_code_table(const Folder& lj, Findings& findings);

/// D11: registered forms without any data record.
void scan_unrecorded_forms(const Folder& lj, Findings& findings);

/// D12: data records that the code table does not call for, and those it calls for in vain.
void scan_record_set(const Folder& lj, Findings& findings);

/// D13: the balance within each data record.
void scan_row_balance(const Folder& lj, Findings& findings);

/// D14: the total row of each composite form against its category and industry rows.
void scan_column_balance(const Folder& lj, Findings& findings);

/// D15: figures that contradict each other or pass the thresholds, over `mom` months.
void scan_other_relations(const Folder& lj, int mom, Findings& findings);

}  // namespace vemo
