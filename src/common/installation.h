#pragma once

#include <cstddef>

#include "files/pending_file.h"

namespace vemo {

/// Where the sources of a start folder lie: beside an installed program, or else in the source
/// tree.
Path installation_sources();

/// Refuses, before anything is made, a folder that Windows would name otherwise than it is given,
/// since it drops blanks and dots at the end of a name, or would take for a device, in any of its
/// names.
void check_folder_name(const Path& folder);

/// Makes `lj` a start folder. What is missing is added, and no file that exists is touched.
/// Returns the number of files added.
std::size_t install(const Path& sources, const Folder& lj,
                    Durability durability = Durability::kFlushed);

}  // namespace vemo
