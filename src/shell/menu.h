#pragma once

#include <string_view>
#include <vector>

namespace vemo {

/// A pad of the menu bar or a bar of a popup. It runs a command or opens a popup; the pad that
/// does neither ends the program.
struct MenuItem {
  std::string_view prompt;
  std::string_view command;
  std::vector<MenuItem> popup;
};

/// The pads. Their prompts, and those of their own popups, begin with their access key.
std::vector<MenuItem> main_menu();

}  // namespace vemo
