#pragma once

#include <string>
#include <vector>

/// The tool itself, which each tool defines: `arguments` are what follows the program's name on
/// its command line, as UTF-8 text on every system. Returns the exit code.
int run_tool(const std::vector<std::string>& arguments);
