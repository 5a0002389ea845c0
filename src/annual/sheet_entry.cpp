// The entry screen of the supplementary sheet.

#include <iterator>
#include <optional>

#include "annual/commands.h"
#include "annual/unit_entry_loop.h"
#include "common/unit_table.h"

namespace vemo {
namespace {

// The field beside each record of the label table; the empty ones are headings.
constexpr std::string_view kFields[] = {
    "w52", "w05", "",    "r03", "r04", "r05", "r06", "",    "r07", "r08", "r09",
    "r10", "",    "r11", "r12", "r13", "",    "r14", "r15", "r16", "r17", "r18",
    "r19", "r20", "r21", "r22", "r23", "r24", "r25", "r26", "r27",
};
constexpr int kLeftColumnRows = 15;

Screen sheet_form(const Table& labels) {
  Screen screen = {
      {.at = {0, 1}, .label = "企业(单位)代码: ", .field = "b01", .shown_only = true},
      {.at = {0, 28}, .label = "企业(单位)名称:", .field = "b02", .shown_only = true},
  };
  const Field a = labels.field("a");
  const Field a5 = labels.field("a5");
  for (int line = 0; line < std::ssize(kFields); ++line) {
    const auto index = static_cast<std::size_t>(line);
    const Cell at =
        line < kLeftColumnRows ? Cell{line + 1, 0} : Cell{line + 1 - kLeftColumnRows, 40};
    const Gbk label = index < labels.size()
                          ? padded(labels[index].text(a), a.width) + labels[index].text(a5)
                          : Gbk();
    screen.push_back({.at = at,
                      .label = label.view().trimmed_right().utf8(),
                      .field = std::string(kFields[line]),
                      .slot_column = at.column + 22,
                      // Lines 01 and 02 belong to the labour form.
                      .shown_only = kFields[line].starts_with('w')});
  }
  return screen;
}

}  // namespace

void m111(Context& context) {
  TableEditor editor(context.lj, kAnnualUnits, [&editor](const Record& unit) {
    return "单位" + unit.text(editor.table().field("b01")).trimmed().utf8();
  });
  const Screen form = sheet_form(Table(context.lj, "ld/ldzlx"));
  const std::unique_ptr<CharWindow> win =
      context.ui.open_window({.title = " 劳动情况表附表数据录入/修改", .rows = 25, .columns = 79});
  for (;;) {
    const Gbk code = ask_unit_code(*win, "企业(单位)代码:");
    if (code.view().blank()) return;
    const std::optional<Record> unit = editor.table().find(editor.table().field("b01"), code);
    if (!unit) {
      wait_message(*open_confirmation(context.ui, 60),
                   "该单位I102-2表不存在,不能录入附表.按任意键退出");
      return;
    }
    editor.set(unit->position(), editor.table().field("gzw"), "1");
    win->clear();
    edit_record(*win, form, editor, unit->position());
    // A change that did not reach the medium is told before the next unit is asked for.
    editor.wait_until_stored();
  }
}

}  // namespace vemo
