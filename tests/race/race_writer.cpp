// race_writer FOLDER REPORT WRITER ROUNDS: replaces FOLDER/race.dbf ROUNDS times with files of
// varied sizes that say which writer wrote them in which round, as a backup does, and writes into
// the file REPORT, for each round, "ROUND ok" or "ROUND MESSAGE". Two of them run at once against
// one folder, which neither holds the lock of.
//
// race_writer hold FOLDER FILE READY: begins to write FOLDER/FILE, writes the file READY once its
// temporary holds a part, and goes on with that part until it is killed.

#include <fmt/core.h>

#include <chrono>
#include <exception>
#include <random>
#include <string>
#include <thread>

#include "command_line.h"
#include "files/pending_file.h"
#include "race_file.h"

namespace {

int hold(const std::vector<std::string>& arguments) {
  const vemo::Folder folder(vemo::system_files(), vemo::path_of(arguments[1]));
  const vemo::Path ready = vemo::path_of(arguments[3]);
  vemo::PendingFile file(folder, arguments[2], vemo::Durability::kFlushed);
  file.append(std::string(std::size_t{1} << 20, 'x'));
  file.finish();
  vemo::write_file({vemo::system_files(), ready.parent_path()}, vemo::text_of(ready.filename()),
                   "ready");
  for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
}

}  // namespace

int run_tool(const std::vector<std::string>& arguments) {
  if (arguments.size() == 4 && arguments[0] == "hold") return hold(arguments);
  if (arguments.size() != 4) return 2;
  const vemo::Folder shared(vemo::system_files(), vemo::path_of(arguments[0]));
  const vemo::Path report = vemo::path_of(arguments[1]);
  const int writer = std::stoi(arguments[2]);
  const int rounds = std::stoi(arguments[3]);

  std::mt19937 dice(static_cast<unsigned>(writer));
  std::uniform_int_distribution<std::size_t> size(1, 1 << 20);
  std::uniform_int_distribution<int> pause(0, 20);
  std::string said;
  for (int round = 1; round <= rounds; ++round) {
    const std::string contents = vemo::race_file(writer, round, size(dice));
    try {
      vemo::PendingFile file(shared, vemo::kRaceFile, vemo::Durability::kWorkFile);
      // In pieces, as a table is written, so that the other writer comes in between.
      for (std::size_t at = 0; at < contents.size(); at += 64 * 1024) {
        file.append(std::string_view(contents).substr(at, 64 * 1024));
      }
      file.commit();
      said += fmt::format("{} ok\n", round);
    } catch (const std::exception& error) {
      said += fmt::format("{} {}\n", round, error.what());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(pause(dice)));
  }
  vemo::write_file({vemo::system_files(), report.parent_path()}, vemo::text_of(report.filename()),
                   said);
  return 0;
}
