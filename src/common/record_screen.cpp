#include "common/record_screen.h"

#include <fmt/core.h>

#include <utility>

namespace vemo {

Screen operator+(Screen screen, const Screen& more) {
  screen.insert(screen.end(), more.begin(), more.end());
  return screen;
}

Slot field_slot(TableEditor& editor, std::size_t position, std::string_view field, Cell at) {
  const Field target = editor.table().field(field);
  return {.name = target.name,
          .at = at,
          .width = static_cast<int>(target.width),
          .mask = target.numeric() ? Mask::kNumber : Mask::kText,
          .decimals = target.decimals,
          .value = editor.record(position).display(target),
          .store = [&editor, position, target](const std::string& value) {
            editor.set(position, target, to_gbk(value));
          }};
}

std::vector<Slot> paint_screen(CharWindow& window, const Screen& screen, TableEditor& editor,
                               std::size_t position) {
  std::vector<Slot> slots;
  for (const ScreenItem& item : screen) {
    window.say(item.at, item.label);
    if (item.field.empty()) continue;
    const Cell at =
        item.slot_column > 0 ? Cell{item.at.row, item.slot_column} : behind(item.at, item.label);
    Slot slot = field_slot(editor, position, item.field, at);
    slot.typing = item.typing;
    if (item.shown_only) {
      window.say(at,
                 fmt::format("{:>{}}", slot.value, slot.mask == Mask::kNumber ? slot.width : 0));
    } else {
      slots.push_back(std::move(slot));
    }
  }
  return slots;
}

void edit_record(CharWindow& window, const Screen& screen, TableEditor& editor,
                 std::size_t position, const std::optional<PushButton>& button) {
  std::vector<Slot> slots = paint_screen(window, screen, editor, position);
  read_slots(window, slots, button);
}

}  // namespace vemo
