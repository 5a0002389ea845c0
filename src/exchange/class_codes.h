#pragma once

#include "table/table_writer.h"

// How a unit is classed on the older quarterly form I202.

namespace vemo {

/// "1" to "5": state-owned central and local, collective, other central and local. Blank where the
/// two codes say none of these.
GbkView economic_type(GbkView registration_type, GbkView affiliation);

/// The category row "2" to "6" of an accounting category; blank below "1".
GbkView category_row(GbkView b80);

/// Stores the economic type a2, the category row a3 and the industry row a4 ("07" to "26") in a
/// record of `schema`, from its b06, b08, b80 and industry section b071.
RecordEdit store_class_codes(const Schema& schema);

}  // namespace vemo
