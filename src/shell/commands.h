#pragma once

#include <span>
#include <string_view>

#include "common/context.h"

namespace vemo {

/// A command that a user can start, from the menu or by its name.
struct Command {
  std::string_view name;
  void (*run)(Context&);
  std::string_view description;
};

std::span<const Command> all_commands();

/// Null if there is no command of that name.
const Command* find_command(std::string_view name);

}  // namespace vemo
