#pragma once

#include "table/table_writer.h"

// The classification: the codes by which summaries and transcription tables group a unit, derived
// from those it reported, with the marker bz and the average wages wa1 to wa5. A code that fits no
// rule leaves the derived field as it was. A condition of ld/b071 that cannot be evaluated is an
// error that names its row, before anything is changed.

namespace vemo {

/// Classifies one record of the layout `units`.
RecordEdit classification(const Folder& lj, const Schema& units);

/// Classifies all records of `units`, gives each to `afterwards` in the same pass, and returns the
/// table as it then is.
Table classify(const Table& units, const RecordEdit& afterwards = {});

/// Classifies the annual units.
Table m31p(const Folder& lj);
/// Classifies the periodic units.
Table d31p(const Folder& lj);

}  // namespace vemo
