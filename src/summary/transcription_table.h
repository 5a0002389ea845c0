#pragma once

#include <string_view>

#include "table/table.h"

namespace vemo {

constexpr std::string_view kTranscriptionTable = "ld/lk2";

/// Refills the transcription table with those of `units` that are marked by bz: their grand total,
/// then for each value of the field `grouping` a subtotal and its units. `names` is the table that
/// has the name of each value.
void write_transcription_table(const Table& units, std::string_view grouping, const Table& names);

}  // namespace vemo
