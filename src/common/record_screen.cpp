#include "common/record_screen.h"

#include <fmt/core.h>

#include <string>
#include <utility>

#include "files/error.h"

namespace vemo {

Screen operator+(Screen screen, const Screen& more) {
  screen.insert(screen.end(), more.begin(), more.end());
  return screen;
}

namespace {

constexpr std::string_view kUnshown = "\uFFFD";

/// A figure as it is shown. One that is stored as no number (a wide digit, a stray byte, letters)
/// shows what it holds, each byte that cannot be shown as U+FFFD, so that the clerk sees that it
/// is wrong and can type it anew; it is kept as it is for as long as nobody does.
std::string shown_figure(const Record& record, const Field& field) {
  try {
    return record.display(field);
  } catch (const Error& error) {
    if (error.fault() != Fault::kBadValue && error.fault() != Fault::kNumberTooWide) throw;
  }
  std::string shown;
  for (const char byte : record.text(field).trimmed().utf8()) {
    const bool control = static_cast<unsigned char>(byte) < ' ' || byte == '\x7F';
    shown += control ? kUnshown : std::string_view(&byte, 1);
  }
  return shown;
}

}  // namespace

Slot field_slot(TableEditor& editor, std::size_t position, std::string_view field, Cell at) {
  const Field target = editor.table().field(field);
  const Record record = editor.record(position);
  Slot slot{
      .name = target.name,
      .at = at,
      .width = static_cast<int>(target.width),
      .mask = target.numeric() ? Mask::kNumber : Mask::kText,
      .decimals = target.decimals,
      .store = [&editor, position, target](GbkView bytes) { editor.set(position, target, bytes); }};
  if (target.numeric()) {
    slot.value = shown_figure(record, target);
    return slot;
  }
  slot.show_stored(record.text(target));
  return slot;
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
