#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "table/table_editor.h"
#include "ui/char_window.h"

namespace vemo {

/// A label of a character screen, and the field that follows it, if any.
struct ScreenItem {
  Cell at;
  std::string label;
  std::string field;
  /// 0 for right behind the label.
  int slot_column = 0;
  bool shown_only = false;
  /// Words for a name, an address or a person; a code, a number, a date or a telephone is keys.
  Typing typing = Typing::kKeys;
};

/// Its slots are read in the order of its items.
using Screen = std::vector<ScreenItem>;

Screen operator+(Screen screen, const Screen& more);

/// A slot as wide as `field` that shows its value in the record at `position` and writes it there
/// when it is left. `editor` must outlive the slot.
Slot field_slot(TableEditor& editor, std::size_t position, std::string_view field, Cell at);

/// Paints the labels of `screen` and returns its slots, ready for read_slots().
std::vector<Slot> paint_screen(CharWindow& window, const Screen& screen, TableEditor& editor,
                               std::size_t position);

/// Paints `screen` over the record at `position` and reads all its slots in one pass.
void edit_record(CharWindow& window, const Screen& screen, TableEditor& editor,
                 std::size_t position, const std::optional<PushButton>& button = std::nullopt);

}  // namespace vemo
