#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/context.h"

namespace vemo {

struct ListChoiceForm {
  std::string caption;
  std::string background;
  DropDownList list;
  /// The caption of the action button.
  std::string action;
};

/// What the user chose when pressing the action button.
struct Choice {
  Form& form;
  std::size_t index;
  std::string item;

  /// The choice code: the first `width` columns of the item, without trailing blanks.
  std::string code(int width) const;
};

/// Shows the form and runs `work` for every choice, until the user returns.
void list_choice_form(Context& context, ListChoiceForm description,
                      const std::function<void(const Choice&)>& work);

/// The item texts of a list table: its field hh, in stored order.
std::vector<std::string> listed_items(const Folder& lj, std::string_view table);

}  // namespace vemo
