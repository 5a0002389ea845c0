#pragma once

#include <optional>
#include <string_view>

#include "exchange/file_transfer_form.h"
#include "table/table.h"

// The steps that all writers and all readers of backup files share.

namespace vemo {

/// Writes `records` as the table `name` of the folder sjbf, from which a backup is then copied.
Table write_intermediate(const Table& source, const Records& records, std::string_view name);

/// Copies `intermediate` to the chosen folder. An earlier backup of that name is replaced only
/// once the new one is whole on the medium. A unit with a text that the merge would refuse, or a
/// code (in the fields that `codes` names) that it would change, is refused first, and nothing is
/// written.
void write_backup(Transfer& run, const Table& intermediate, std::string_view name,
                  std::string_view codes);

/// Opens the backup `name` of the chosen folder, as open_incoming() does. If it is missing the
/// user is told so, in a text that ends in `advice`, and nothing is returned.
std::optional<Table> open_backup(Transfer& run, std::string_view name, std::string_view key = "b01",
                                 std::string_view advice = ".dbf文件请仔细查对，请按键继续！");

}  // namespace vemo
