// Starts a tool with its command line whole: Windows gives a folder with Chinese in its name whole
// only in wide characters.

#include "command_line.h"

#include "files/file_system.h"

#ifdef _WIN32
int wmain(int argc, wchar_t* argv[]) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.push_back(vemo::text_of(vemo::Path(argv[i])));
  return run_tool(arguments);
}
#else
int main(int argc, char* argv[]) { return run_tool({argv + 1, argv + argc}); }
#endif
