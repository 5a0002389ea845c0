#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/average_wage.h"
#include "common/context.h"
#include "common/record_screen.h"

namespace vemo {

/// A table from which a new unit takes its first values.
struct UnitSource {
  std::string_view table;
  /// The fields that are copied.
  std::string fields;
  /// The fields that receive them, if they are not the same.
  std::string into;
};

/// How one entry screen differs from the others.
struct EntryScreen {
  std::string_view units;
  WindowStyle window;
  int confirmation_columns = 60;
  Screen form;
  /// A new code is prefilled from the first of these that holds it.
  std::vector<UnitSource> sources;
  /// If not empty, a code that neither the table nor a source holds ends the screen with this.
  std::string_view refusal;
  /// Blank signatories of the labour form take those of form 101-1.
  bool default_signatories = false;
  std::string_view deletion_note;
  /// Worked out anew in all records when the screen ends.
  std::vector<std::span<const AverageWage>> averages;
};

/// Asks for one organisation code after the other and lets the user edit, confirm or delete each
/// unit. Every slot is written as it is left.
void unit_entry_loop(Context& context, const EntryScreen& screen);

/// Clears `win` and asks for a code of up to nine characters, in upper case.
Gbk ask_unit_code(CharWindow& win, std::string_view prompt);

/// The small window that asks and refuses beside an entry screen.
std::unique_ptr<CharWindow> open_confirmation(Ui& ui, int columns);

}  // namespace vemo
