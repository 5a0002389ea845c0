#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/char_window.h"

namespace vemo {

/// The items of a drop-down list. Each is made only when it is shown, so a long list opens at once.
struct Items {
  std::size_t count = 0;
  std::function<std::string(std::size_t)> text;
};

inline Items fixed_items(std::vector<std::string> texts) {
  const std::size_t count = texts.size();
  return {count, [texts = std::move(texts)](std::size_t index) { return texts[index]; }};
}

struct DropDownList {
  std::string prompt;
  /// Column headings over the items.
  std::vector<std::string> headings;
  /// For each heading, the character column of the items at which it begins. If there are fewer,
  /// the headings follow one another.
  std::vector<int> heading_columns;
  Items items;
  /// The list is shown disabled, so its first item is the choice.
  bool locked = false;
};

struct FormDescription {
  std::string caption;
  /// Files of the start folder.
  std::string background;
  std::string picture;
  std::vector<std::string> instructions;
  std::optional<DropDownList> list;
  /// The caption of the folder chooser button. If empty, the form has neither it nor a folder box.
  std::string chooser;
  std::string action;
  std::string close;
  bool status_visible = false;
};

enum class FormButton { kClose, kAction, kChooser };

/// A modal form, on the screen for as long as this object lives. Its controls are enabled only
/// during wait_for_button(), and the action button never while its list is empty.
class Form {
 public:
  virtual ~Form() = default;

  /// Esc and the close box count as the close button.
  virtual FormButton wait_for_button() = 0;
  virtual std::size_t chosen_item() const = 0;
  /// From now on only the close button answers.
  virtual void lock() = 0;

  /// Makes the status line visible and shows `text` in it at once.
  virtual void show_status(std::string_view text) = 0;
  virtual void hide_status() = 0;
  virtual KeyPress wait_key() = 0;

  virtual void show_folder(std::string_view folder) = 0;
  virtual void focus_chooser() = 0;
};

}  // namespace vemo
