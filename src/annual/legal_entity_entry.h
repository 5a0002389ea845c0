#pragma once

#include <string_view>
#include <vector>

#include "annual/unit_entry_loop.h"

namespace vemo {

/// The screen of form 101-1 on the table `units`. A new code is prefilled from the first of
/// `sources` that holds it, and else from the unit register.
EntryScreen legal_entity_screen(std::string_view units, std::string_view deletion_note,
                                std::vector<UnitSource> sources = {});

}  // namespace vemo
