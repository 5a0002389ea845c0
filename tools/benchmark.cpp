// vemo-benchmark FOLDER UNITS [COMMAND...]: times the commands in their real windows, on a sample
// office that it makes in the new folder FOLDER, and prints a table. tools/benchmark runs it.
// vemo-benchmark --office FOLDER UNITS only makes the office (FOLDER/office, its medium
// FOLDER/medium); vemo-benchmark --case MEDIUM COMMAND prints the file that the command writes, on
// a line of its own, and then what a clerk types in it.
// tools/instructions counts the instructions of the commands with these.

#include <fmt/core.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <algorithm>
#include <array>
#include <cstdio>
#include <set>

#include "benchmark_cases.h"
#include "common/installation.h"
#include "common/unit_table.h"
#include "exchange/direct_reporting_files.h"
#include "files/error.h"
#include "files/utf8.h"
#include "qt/look.h"
#include "qt/program.h"
#include "sample_office.h"
#include "summary/transcription_table.h"
#include "table/delimited_text.h"
#include "table/table_editor.h"
#include "typist.h"

namespace vemo {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kRounds = 3;
constexpr int kPatienceMilliseconds = 600'000;
constexpr double kMegabyte = 1e6;
// What a command changes in these would spare the next one work, so each run gets them anew.
constexpr std::string_view kChangedInPlace[] = {"lz/ld1.dbf", "lz/ld3.dbf"};

/// The files that each run gets as the office was made: those that a command changes in place,
/// and those that one case reads and another writes. So no case depends on another having run
/// before it, or not.
std::set<std::string> restored_files(const std::vector<BenchmarkCase>& cases) {
  std::set<std::string> read;
  for (const BenchmarkCase& each : cases) {
    for (const std::string& file : words_of(each.reads)) read.insert(file);
  }
  std::set<std::string> restored(std::begin(kChangedInPlace), std::end(kChangedInPlace));
  for (const BenchmarkCase& each : cases) {
    if (read.contains(std::string(each.writes))) restored.insert(std::string(each.writes));
  }
  return restored;
}

/// What the cases read that the sample office lacks, made as the program itself makes it: the
/// direct-reporting platform's annual text files, and a transcription table by the first
/// indicator.
void add_what_cases_read(const Folder& lj, const Folder& medium) {
  const Table annual(lj, kAnnualUnits);
  for (const DirectReportingFile& file : {kLd1011, kI102}) {
    write_delimited(medium, file.name(""), annual.records(), annual.fields(file.fields),
                    Durability::kWorkFile, kUnitCodes);
  }
  write_transcription_table(annual, "b06", Table(lj, "ld/dmb06"));
}

double seconds_of(const QElapsedTimer& clock) {
  return static_cast<double>(clock.nsecsElapsed()) / 1e9;
}

QByteArray output_of(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process.start(program, arguments);
  if (!process.waitForFinished(kPatienceMilliseconds) || process.exitCode() != 0) {
    throw Error(Fault::kInternal, "failed: " + arguments.join(' ').toStdString());
  }
  return process.readAllStandardOutput();
}

double durable_copy(const Path& from, const Path& to) {
  fs::remove(to);
  QElapsedTimer clock;
  clock.start();
  output_of("dd", {qt_text("if=" + from.string()), qt_text("of=" + to.string()), "bs=1M",
                   "conv=fsync", "status=none"});
  return seconds_of(clock);
}

/// Runs in a process of its own, so that the peak memory is that of this command alone.
int time_one_run(const Path& office, std::string_view command, std::string_view keys) {
  Program program(office);
  type_ahead(program.window(), keys);
  QElapsedTimer clock;
  clock.start();
  const bool sound = program.goapp().run_by_name(command);
  const double seconds = seconds_of(clock);

  QFile status("/proc/self/status");
  status.open(QFile::ReadOnly);
  const QList<QByteArray> words = status.readAll().simplified().split(' ');
  fmt::print("{} {}", seconds, words.at(words.indexOf("VmHWM:") + 1).toDouble() * 1024);
  return sound ? 0 : 1;
}

class Benchmark {
 public:
  Benchmark(const Path& folder, std::size_t units) : folder_(fs::absolute(folder)) {
    const Folder lj(system_files(), office_);
    install(installation_sources(), lj);
    const Folder medium(system_files(), medium_);
    fill_sample_office(lj, medium, units);
    add_what_cases_read(lj, medium);
    // As after keying in: one unit is not yet counted, so every audit must rewrite the table.
    for (const std::string_view name : {kAnnualUnits, kPeriodicUnits}) {
      TableEditor editor(lj, name);
      editor.set(1, editor.table().field("w52"), "0");
    }
    fs::create_directories(folder_ / "saved" / "medium");
    for (const std::string& file : restored_files(benchmark_cases(medium_.string()))) {
      fs::create_directories(kept(file).parent_path());
      durable_copy(path_of(file), kept(file));
    }
    qputenv("HOME", medium_.c_str());
  }

  const Path& medium() const { return medium_; }

  void measure(const BenchmarkCase& each) const {
    const std::vector<std::string> reads = words_of(each.reads);
    std::array<double, kRounds> copies{};
    std::array<double, kRounds> times{};
    double peak = 0;
    for (std::size_t round = 0; round < kRounds; ++round) {
      for (const std::string& file : reads) {
        if (fs::exists(kept(file))) durable_copy(kept(file), path_of(file));
      }
      output_of("sync", {});
      copies[round] = durable_copy(path_of(reads.front()), folder_ / "copy");
      const QList<QByteArray> result = run(each).split(' ');
      times[round] = result.at(0).toDouble();
      peak = std::max(peak, result.at(1).toDouble());
    }

    double allowed_memory = 100 * kMegabyte;
    for (const std::string& file : reads) {
      allowed_memory += 3 * static_cast<double>(fs::file_size(path_of(file)));
    }
    fmt::print("| `{}` | {:.3f} | {:.3f} | {:.1f} | {} | {:.0f} | {:.0f} |\n", each.command,
               median(times), median(copies), median(times) / median(copies), each.allowed_copies,
               peak / kMegabyte, allowed_memory / kMegabyte);
    std::fflush(stdout);
  }

 private:
  static double median(std::array<double, kRounds> values) {
    std::sort(values.begin(), values.end());
    return values[kRounds / 2];
  }

  Path kept(std::string_view file) const {
    return file.starts_with("~/") ? folder_ / "saved/medium" / file.substr(2)
                                  : folder_ / "saved" / file;
  }
  Path path_of(std::string_view file) const {
    return file.starts_with("~/") ? medium_ / file.substr(2) : office_ / file;
  }

  QByteArray run(const BenchmarkCase& each) const {
    const auto written = [&] {
      std::error_code missing;
      return fs::last_write_time(path_of(each.writes), missing);
    };
    const fs::file_time_type before = written();
    QByteArray result = output_of(
        QApplication::applicationFilePath(),
        {"--one-run", qt_text(office_.string()), qt_text(each.command), qt_text(each.keys)});
    if (!each.writes.empty() && written() == before) {
      throw Error(Fault::kInternal, fmt::format("{} did not write {}", each.command, each.writes));
    }
    return result;
  }

  Path folder_;
  Path office_ = folder_ / "office";
  Path medium_ = folder_ / "medium";
};

int run(const std::vector<std::string>& arguments) {
  if (arguments.size() == 4 && arguments[0] == "--one-run") {
    return time_one_run(arguments[1], arguments[2], arguments[3]);
  }
  if (arguments.size() == 3 && arguments[0] == "--office" && !fs::exists(arguments[1])) {
    const Benchmark benchmark(arguments[1], std::stoul(arguments[2]));
    return 0;
  }
  if (arguments.size() == 3 && arguments[0] == "--case") {
    for (const BenchmarkCase& each : benchmark_cases(arguments[1])) {
      if (each.command == arguments[2]) {
        // The keys end in a full stop, which keeps their last newlines through the shell.
        fmt::print("{}\n{}.", each.writes, each.keys);
        return 0;
      }
    }
    return 2;
  }
  if (arguments.size() < 2 || fs::exists(arguments[0])) {
    fmt::print(stderr,
               "usage: vemo-benchmark NEW_FOLDER UNITS [COMMAND...]\n"
               "       vemo-benchmark --office NEW_FOLDER UNITS\n"
               "       vemo-benchmark --case MEDIUM COMMAND\n");
    return 2;
  }
  const Benchmark benchmark(arguments[0], std::stoul(arguments[1]));
  fmt::print("| command | seconds | one copy | copies | allowed | peak MB | allowed MB |\n");
  fmt::print("|---|--:|--:|--:|--:|--:|--:|\n");
  for (const BenchmarkCase& each : benchmark_cases(benchmark.medium().string())) {
    if (arguments.size() == 2 || std::count(arguments.begin(), arguments.end(), each.command) > 0) {
      benchmark.measure(each);
    }
  }
  return 0;
}

}  // namespace
}  // namespace vemo

int main(int argc, char* argv[]) {
  const QApplication application(argc, argv);
  try {
    return vemo::run({argv + 1, argv + argc});
  } catch (const std::exception& error) {
    fmt::print(stderr, "{}\n", error.what());
    return 1;
  }
}
