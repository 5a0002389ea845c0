#pragma once

#include <cstddef>
#include <string_view>

#include "exchange/platform_mappings.h"
#include "table/table.h"

namespace vemo {

/// Copies the exports in `folder` into the staging tables of `lj`, checked as files from outside
/// (FieldCopier::for_incoming(), with organisation codes of at most `code_width` bytes), and writes
/// their inner join on the organisation code as the work table `name`, with the columns of the
/// mapping in their order. A code that an export holds twice gives a row for each combination; a
/// blank code gives none. If an export is refused, every staging table stays as it was.
Table stage_and_join(const Folder& lj, const Folder& folder, const PlatformMapping& mapping,
                     std::string_view name, std::size_t code_width);

}  // namespace vemo
