#pragma once

#include <cstddef>

#include "files/folder.h"

namespace vemo {

/// Writes the backups of every report from the annual one of 2015 to that of June 2017 into
/// `medium`, each with `count` invented units.
void write_sample_backups(const Folder& medium, std::size_t count);

/// Makes the fresh start folder `lj` an office at work in June 2017, with `count` units in every
/// unit and history table and as many I202 forms. `medium` receives the backups and the files that
/// only outside systems write, so that every import has something to read once the exports have
/// run.
void fill_sample_office(const Folder& lj, const Folder& medium, std::size_t count);

}  // namespace vemo
