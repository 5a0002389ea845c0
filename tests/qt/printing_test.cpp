// Prints through a print system of the test's own: a scheduler on a socket in a temporary folder,
// with a queue that takes jobs and one that refuses them.

#include "qt/printing.h"

#include <cups/cups.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QPrinter>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "support/working_office.h"

namespace vemo {
namespace {

using testing::ContainsRegex;

constexpr std::string_view kFailure = "打印失败，请检查打印机或输出文件";

class PrintSystem {
 public:
  PrintSystem() : socket_((folder_.path() / "cups.sock").string()) {
    if (std::system("command -v cupsd lpadmin cupsreject >/dev/null") != 0) {
      throw std::runtime_error("cups is missing: install the packages of packages.txt");
    }
    for (const char* sub : {"spool", "cache", "state", "tmp", "log"}) {
      std::filesystem::create_directory(folder_.path() / sub);
    }
    write("cupsd.conf", "Listen " + socket_ +
                            "\nBrowsing No\nDefaultAuthType None\n"
                            // The documents that the queues took stay to be looked at.
                            "PreserveJobFiles Yes\n"
                            "<Policy default>\n<Limit All>\nOrder allow,deny\nAllow all\n"
                            "</Limit>\n</Policy>\n");
    const std::string at = folder_.path().string();
    write("cups-files.conf", "ServerRoot " + at + "\nRequestRoot " + at + "/spool\nCacheDir " + at +
                                 "/cache\nStateDir " + at + "/state\nTempDir " + at +
                                 "/tmp\nErrorLog " + at + "/log/error_log\nAccessLog " + at +
                                 "/log/access_log\nPageLog " + at +
                                 "/log/page_log\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\n"
                                 "FileDevice Yes\nSystemGroup root\n");
    try {
      start();
      admin("lpadmin", "-p takes -v file:///dev/null -E");
      admin("lpadmin", "-p refuses -v file:///dev/null -E");
      admin("cupsreject", "refuses");
    } catch (...) {
      stop();
      throw;
    }
    cupsSetServer(socket_.c_str());
  }

  PrintSystem(const PrintSystem&) = delete;
  PrintSystem& operator=(const PrintSystem&) = delete;

  ~PrintSystem() {
    cupsSetServer(nullptr);
    stop();
  }

  void stop() {
    if (scheduler_ <= 0) return;
    kill(scheduler_, SIGTERM);
    waitpid(scheduler_, nullptr, 0);
    scheduler_ = 0;
  }

  /// The documents that the queues took, in the order of their jobs.
  std::vector<Path> documents() const {
    std::vector<Path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder_.path() / "spool")) {
      if (entry.path().filename().string().starts_with("d")) found.push_back(entry.path());
    }
    std::sort(found.begin(), found.end());
    return found;
  }

 private:
  void write(const char* name, const std::string& text) const {
    std::ofstream(folder_.path() / name) << text;
  }

  void start() {
    const std::string folder = folder_.path().string();
    scheduler_ = fork();
    if (scheduler_ == 0) {
      const std::string conf = folder + "/cupsd.conf";
      const std::string files = folder + "/cups-files.conf";
      execlp("cupsd", "cupsd", "-f", "-c", conf.c_str(), "-s", files.c_str(), nullptr);
      _exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!answers()) {
      if (waitpid(scheduler_, nullptr, WNOHANG) != 0) scheduler_ = 0;
      if (scheduler_ == 0 || std::chrono::steady_clock::now() > deadline) {
        throw std::runtime_error("the print system did not start: see " + folder + "/log");
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }

  /// Whether the scheduler listens on its socket.
  bool answers() const {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    socket_.copy(address.sun_path, sizeof(address.sun_path) - 1);
    const int connection = socket(AF_UNIX, SOCK_STREAM, 0);
    const bool answered =
        connect(connection, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    close(connection);
    return answered;
  }

  void admin(const char* program, const char* arguments) const {
    // The server comes first: each later option already speaks to it.
    const std::string line = std::string(program) + " -h " + socket_ + " " + arguments;
    if (std::system(line.c_str()) != 0) throw std::runtime_error("failed: " + line);
  }

  TemporaryFolder folder_;
  std::string socket_;
  pid_t scheduler_ = 0;
};

/// A report of some pages from an office at work.
class PrintedReport : public testing::Test {
 protected:
  PrintedReport() {
    EXPECT_TRUE(run_by_name(office.context, "dyhz1041"));
    EXPECT_FALSE(office.ui.reports.empty());
  }

  /// The error of printing to the printer that `choose` sets up, with `meanwhile` done once the
  /// printer is ready.
  std::string print(
      const std::function<void(QPrinter&)>& choose,
      const std::function<void()>& meanwhile = [] {}) {
    const SeenReport& seen = office.ui.reports.front();
    const Report report(read_layout(office.lj, Path(seen.layout).replace_extension().string()),
                        seen.data);
    pages = report.page_count();
    QPrinter printer(QPrinter::HighResolution);
    choose(printer);
    prepare_printer(printer, report);
    meanwhile();
    const std::string error =
        error_of([&] { print_report(printer, report, 0, [](std::size_t) { return true; }); });
    chosen_file = printer.outputFileName().toStdString();
    return error;
  }

  /// The error of printing to `file`.
  std::string print_to_file(const Path& file) {
    return print([&](QPrinter& printer) { printer.setOutputFileName(file.c_str()); });
  }

  /// What pdfinfo says of a document that holds every page.
  std::string every_page() const { return "Pages: +" + std::to_string(pages) + "\n"; }

  WorkingOffice office{3};
  std::size_t pages = 0;
  /// The printer's output file once the print has ended.
  std::string chosen_file;
};

class Printing : public PrintedReport {
 protected:
  /// The error of printing to `queue`, with `meanwhile` done once the printer is chosen.
  std::string print_to(
      const char* queue, const std::function<void()>& meanwhile = [] {}) {
    return print(
        [&](QPrinter& printer) {
          printer.setPrinterName(queue);
          EXPECT_EQ(printer.outputFormat(), QPrinter::NativeFormat) << "no queue " << queue;
        },
        meanwhile);
  }

  PrintSystem cups;
};

TEST_F(PrintedReport, AFileGetsEveryPageAndOneThatCannotBeWrittenIsAFailure) {
  const TemporaryFolder folder;
  const Path document = folder.path() / "report.pdf";
  EXPECT_EQ(print_to_file(document), "no error");
  EXPECT_THAT(output_of("pdfinfo " + document.string()), ContainsRegex(every_page()));
  EXPECT_EQ(chosen_file, document.string());

  std::ofstream(folder.path() / "a file") << "";
  // A full medium, and a folder that cannot be made.
  for (const Path& unwritable : {Path("/dev/full"), folder.path() / "a file" / "report.pdf"}) {
    EXPECT_EQ(print_to_file(unwritable), kFailure) << unwritable;
    EXPECT_EQ(chosen_file, unwritable.string());
  }
}

TEST_F(PrintedReport, APrintMadeOfAFileThatLostBytesUnderItsReaderIsNotWritten) {
  const TemporaryFolder folder;
  std::ofstream(folder.path() / "t.dbf", std::ios::binary) << std::string(3 * 4096, 'x');
  const ReadScope reads;
  const std::shared_ptr<const FileContents> contents = folder.read("t.dbf");
  std::filesystem::resize_file(folder.locate("t.dbf"), 4096);
  const Path document = folder.path() / "report.pdf";
  EXPECT_EQ(print_to_file(document), "无法读取" + text_of(folder.locate("t.dbf")) +
                                         "：读取时文件变短了，可能另一程序正在改写或替换它");
  EXPECT_FALSE(std::filesystem::exists(document));
}

TEST_F(Printing, AQueueThatTakesTheJobGetsEveryPage) {
  EXPECT_EQ(print_to("takes"), "no error");
  const std::vector<Path> taken = cups.documents();
  ASSERT_EQ(taken.size(), 1U);
  EXPECT_THAT(output_of("pdfinfo " + taken.front().string()), ContainsRegex(every_page()));
}

TEST_F(Printing, AJobThatThePrintSystemRefusesIsAFailure) {
  EXPECT_EQ(print_to("refuses"), kFailure);
  EXPECT_TRUE(cups.documents().empty());
  // The scheduler stops while the printer dialog is open.
  EXPECT_EQ(print_to("takes", [this] { cups.stop(); }), kFailure);
}

}  // namespace
}  // namespace vemo
