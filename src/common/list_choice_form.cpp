/*
 * Shows a form with a list and an action button, and hands each choice to the caller's function;
 * listed_items() supplies item texts from a table.
 */
#include "common/list_choice_form.h"

#include <utility>

#include "files/utf8.h"

namespace vemo {

// An item whose leading part is all blank gives an empty code, as npos + 1 is 0.
std::string Choice::code(int width) const {
  const std::string leading = wrapped(item, width).front();
  return leading.substr(0, leading.find_last_not_of(' ') + 1);
}

void list_choice_form(Context& context, ListChoiceForm description,
                      const std::function<void(const Choice&)>& work) {
  // Taken before the list is moved into the form, because the loop still looks up texts by index.
  const Items items = description.list.items;
  const std::unique_ptr<Form> form =
      context.ui.open_form({.caption = std::move(description.caption),
                            .background = std::move(description.background),
                            .list = std::move(description.list),
                            .action = std::move(description.action),
                            .close = "返 回"});
  while (form->wait_for_button() == FormButton::kAction) {
    // The form stays open while `work` runs, and is gone when this function returns, so a Choice
    // must not be kept.
    work({*form, form->chosen_item(), items.text(form->chosen_item())});
  }
}

std::vector<std::string> listed_items(const Folder& lj, std::string_view table) {
  const Table list(lj, table);
  const Field hh = list.field("hh");
  std::vector<std::string> items;
  for (const Record row : list.records()) items.push_back(row.display(hh));
  return items;
}

}  // namespace vemo
