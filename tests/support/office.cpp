/*
 * Builds the office that tests run in and the helpers that fill and inspect its tables. The
 * program is installed once into a shared temporary folder, and each Office works on a copy, so
 * tests can change files without affecting one another. Changes to tables go through write() or an
 * editor, except for deletion marks, which are put straight into the file. Outside readers run as
 * shell commands, with one version of output_of for Windows programs under Wine and one for other
 * systems.
 */
#include "support/office.h"

#include <fmt/format.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <stdexcept>
#include <utility>

#ifdef _WIN32
#include <windows.h>
#endif

#include "common/installation.h"
#include "files/error.h"
#include "table/table_editor.h"
#include "table/table_writer.h"

namespace vemo {
namespace {

// create_directory() returns false if the name is taken, by another test process for instance, and
// the loop then draws a new one. Other failures, such as a missing parent folder, throw and end
// the loop.
Path make_temporary_folder() {
  static std::mt19937_64 random{std::random_device{}()};
  for (;;) {
    const Path folder =
        std::filesystem::temp_directory_path() / fmt::format("vemo-test-{:016x}", random());
    if (std::filesystem::create_directory(folder)) return folder;
  }
}

/// Installed once and copied for each test.
const TemporaryFolder& installation() {
  // Lives until the process ends, when its destructor removes the files. The check for ld makes
  // later calls return the folder as it is.
  static const TemporaryFolder folder;
  if (!folder.has("ld")) install(installation_sources(), folder, Durability::kWorkFile);
  return folder;
}

// Rewrites the whole table with its own schema: first the `kept` records, then the `added` ones.
// add() passes the present records as `kept`, fill() passes none.
void write(const Table& table, const Records& kept, const std::vector<Values>& added) {
  TableWriter writer(table.folder(), table.name(), table.schema(), Durability::kWorkFile);
  writer.add(kept);
  for (const Values& values : added) {
    // A new buffer for each record, so that no value carries over from the one before into a field
    // that is not named.
    RecordBuffer record(table.schema());
    for (const auto& [name, value] : values) record.set(table.field(name), to_gbk(value));
    writer.add(record);
  }
  writer.commit();
}

}  // namespace

TemporaryFolder::TemporaryFolder() : Folder(system_files(), make_temporary_folder()) {}

// Delegates first, so the copy gets a folder of its own. From then on the object counts as
// constructed, and if copying throws, the destructor still removes what was copied so far.
TemporaryFolder::TemporaryFolder(const TemporaryFolder& original) : TemporaryFolder() {
  // Entry by entry, since not every standard library copies into a folder that exists.
  for (const auto& entry : std::filesystem::directory_iterator(original.path())) {
    std::filesystem::copy(entry.path(), path() / entry.path().filename(),
                          std::filesystem::copy_options::recursive);
  }
}

TemporaryFolder::~TemporaryFolder() {
  // With an error code, a folder that cannot be removed stays behind instead of raising an
  // exception from a destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path(), ignored);
}

// lj is declared before ui and context, so the copy is complete when context is built on it.
// Changing the order of the members would break that.
Office::Office() : lj(installation()) {}

void Office::add(std::string_view table, const std::vector<Values>& records) const {
  const Table before(lj, table);
  write(before, before.records(), records);
}

void Office::fill(std::string_view table, const std::vector<Values>& records) const {
  write(Table(lj, table), {}, records);
}

void Office::store_bytes(std::string_view table, std::size_t position, std::string_view field,
                         std::string_view bytes) const {
  TableEditor editor(lj, table);
  const Field target = editor.table().field(field);
  editor.change(position, [&](RecordBuffer& record) {
    // set_stored() takes the bytes as they are, where set() goes through the usual writing of a
    // text. They are padded to the width of the field first.
    record.set_stored(target, padded(GbkView::of_bytes(bytes), target.width).view().bytes());
  });
}

std::string Office::field_bytes(std::string_view table, std::size_t position,
                                std::string_view field) const {
  const Table opened(lj, table);
  // The table counts records from 0, while `position` counts from 1. The bytes are copied into a
  // string because `opened` ends with this function.
  return std::string(opened[position - 1].text(opened.field(field)).bytes());
}

void Office::mark_deleted(std::string_view table, std::size_t position) const {
  // A record of a DBF file begins with its deletion flag, a blank or '*', so one byte at the
  // record's offset marks it. The record stays in the file and keeps its place.
  const std::size_t offset = Table(lj, table).offset_of(position - 1);
  lj.files().open_for_update(lj.locate(table_file(table)))->write(offset, "*");
}

void Office::set_period(const std::string& year, int month) const {
  const Table data(lj, "data");
  update_table(data, [&](RecordBuffer& record) {
    record.set(data.field("year"), to_gbk(year));
    record.set(data.field("mom"), month);
  });
}

Lines Office::rows(std::string_view table, std::string_view fields) const {
  const Table opened(lj, table);
  return rows_of(opened, opened.records(), fields);
}

// insert() does not replace keys that are present, so the caller's values win: unit("2", {{"b06",
// "111"}}) has b06 111 and the defaults for the rest.
Values unit(const std::string& b01, Values values) {
  values.insert({{"b01", b01},
                 {"b02", "单位" + b01},
                 {"b001", "010000"},
                 {"b07", "1310"},
                 {"addr", "湖滨路1号"},
                 {"b052", "01001"},
                 {"b85", "01001"},
                 {"b06", "110"},
                 {"b19", "1"},
                 {"b08", "10"},
                 {"b12", "1"},
                 {"b80", "1"},
                 {"b211", "10"}});
  return values;
}

// `records` must belong to `table`, since the fields are looked up there. A record gives a line
// such as "3|单位3|1", and no records give no lines.
Lines rows_of(const Table& table, const Records& records, std::string_view fields) {
  const Fields shown = table.fields(fields);
  Lines lines;
  for (const Record record : records) {
    Lines values;
    for (const Field& field : shown) values.push_back(record.display(field));
    lines.push_back(fmt::format("{}", fmt::join(values, "|")));
  }
  return lines;
}

// Catches Error alone; any other exception goes on to the test framework and fails the test.
std::string error_of(const std::function<void()>& action) {
  try {
    action();
  } catch (const Error& error) {
    return error.what();
  }
  return "no error";
}

#ifdef _WIN32

// The outside readers are Debian's, and Wine starts programs of the host, though without the
// handles that it was given for their output and without telling when they end. So a command runs
// in the host's shell, which writes the output into a file and renames it when it is whole.

namespace {

std::string host_path(const Path& path) {
  using HostPath = char* (*)(const wchar_t*);
  const auto host = reinterpret_cast<HostPath>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  // Only Wine's kernel32 exports this function, so on Windows itself the lookup gives null.
  if (host == nullptr) throw std::runtime_error("the outside readers need Wine's host");
  char* const name = host(std::filesystem::absolute(path).c_str());
  std::string text = name == nullptr ? "" : name;
  // Wine allocates the name on the process heap, so it is freed there, after the copy into `text`.
  HeapFree(GetProcessHeap(), 0, name);
  return text;
}

/// `text` as one argument of a Windows command line.
std::string windows_argument(std::string_view text) {
  std::string argument = "\"";
  for (const char each : text) {
    if (each == '"' || each == '\\') argument += '\\';
    argument += each;
  }
  return argument + '"';
}

}  // namespace

std::string output_of(const std::string& command) {
  const TemporaryFolder folder;
  const std::string output = host_path(folder.path() / "output");
  // The output grows under the name .part and gets its final name only when the command has
  // succeeded. If the command or the renaming fails, .failed appears instead, so the loop below
  // never reads half an output.
  const std::string script =
      fmt::format("({}) >'{}.part' && mv '{}.part' '{}' || touch '{}.failed'", command, output,
                  output, output, output);
  // CreateProcessW may write into its command line, which therefore has to be a buffer of our own
  // and not a constant.
  std::wstring line = path_of("/bin/sh -c " + windows_argument(script)).wstring();
  STARTUPINFOW start{.cb = sizeof(STARTUPINFOW)};
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &start,
                      &process)) {
    ADD_FAILURE() << "cannot start " << command;
    return "";
  }
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  while (!folder.has("output")) {
    if (folder.has("output.failed")) {
      ADD_FAILURE() << command;
      break;
    }
    Sleep(10);
  }
  return folder.has("output") ? std::string(folder.read("output")->bytes()) : "";
}

#else

std::string output_of(const std::string& command) {
  std::FILE* pipe = popen(command.c_str(), "r");
  std::string output;
  std::array<char, 4096> buffer{};
  // Reads to the end before pclose(), as a command whose pipe closes early could fail on its next
  // write. Appending by size keeps zero bytes in the output.
  while (const std::size_t size = std::fread(buffer.data(), 1, buffer.size(), pipe)) {
    output.append(buffer.data(), size);
  }
  // A failing command fails the test but does not stop it; the caller still gets what was printed.
  EXPECT_EQ(pclose(pipe), 0) << command;
  return output;
}

namespace {

/// The path under which the outside readers find `path`.
std::string host_path(const Path& path) { return text_of(path); }

}  // namespace

#endif

// The script lies in a folder that lasts until output_of has returned. The set encoding lets it
// print Chinese text as UTF-8 under any locale. Both paths stand in single quotes in the command,
// so they must not contain one.
std::string python(const std::string& script, const Path& file) {
  const TemporaryFolder folder;
  write_file(folder, "script.py", script, Durability::kWorkFile);
  // Debian installs its Python packages for its own interpreter, whatever else is on the path.
  return output_of(fmt::format("PYTHONIOENCODING=utf-8 /usr/bin/python3 '{}' '{}'",
                               host_path(folder.locate("script.py")), host_path(file)));
}

}  // namespace vemo
