#pragma once

#include <cstddef>
#include <string_view>

#include "table/table.h"

namespace vemo {

/// Which invented units to make. A unit's number alone decides its code, name and size, so two
/// samples with overlapping numbers look like two reports of the same city.
struct Sample {
  std::size_t count = 200;
  std::size_t first_number = 0;
  /// The months that the wages cover.
  int months = 12;
  /// Another edition has the same units with somewhat other figures.
  unsigned edition = 0;
};

/// Writes the sample as the table `name` of `folder`, in the annual or the periodic layout
/// `schema`, with the codes of a fresh installation. Its units pass every code and balance rule;
/// a few raise doubts.
Table write_sample_units(const Folder& folder, std::string_view name, const Schema& schema,
                         const Sample& sample);

}  // namespace vemo
