// The file layer's handler of SIGBUS leaves a signal that is none of its files' to what was to
// happen before it came.

#ifndef _WIN32

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <string>

#include "files/pending_file.h"
#include "support/office.h"

namespace vemo {
namespace {

constexpr int kHandled = 7;

void handled(int /*signal*/) { std::_Exit(kHandled); }
void handled_with_information(int /*signal*/, siginfo_t* /*info*/, void* /*context*/) {
  std::_Exit(kHandled);
}

/// A disposition of SIGBUS before the file layer's handler came.
struct Earlier {
  const char* name;
  void (*handler)(int);
  void (*handler_with_information)(int, siginfo_t*, void*) = nullptr;
  int flags = 0;
};

const Earlier kIgnored{"SIG_IGN", SIG_IGN};
// Some programs ask for the information with SIG_IGN too; it is ignored all the same.
const Earlier kIgnoredWithInformation{"SIG_IGN with SA_SIGINFO", SIG_IGN, nullptr, SA_SIGINFO};
const Earlier kDefault{"SIG_DFL", SIG_DFL};
const Earlier kHandler{"a handler", handled};
const Earlier kHandlerWithInformation{"a handler with SA_SIGINFO", nullptr,
                                      handled_with_information, SA_SIGINFO};

void set_earlier(const Earlier& earlier) {
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_flags = earlier.flags;
  if (earlier.handler_with_information != nullptr) {
    action.sa_sigaction = earlier.handler_with_information;
  } else {
    action.sa_handler = earlier.handler;
  }
  sigaction(SIGBUS, &action, nullptr);
}

/// A fault in a mapping that the file layer knows nothing of.
void fault_outside_the_files(const Folder& folder) {
  const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  write_file(folder, "u.dbf", std::string(2 * page, 'x'));
  const int file = ::open(folder.locate("u.dbf").c_str(), O_RDWR);
  const auto* start =
      static_cast<const volatile char*>(::mmap(nullptr, 2 * page, PROT_READ, MAP_SHARED, file, 0));
  if (::ftruncate(file, 0) == 0) static_cast<void>(start[page]);
}

TEST(EarlierBusHandler, IsHonouredForWhatIsNoneOfTheFilesPages) {
  // A fresh process for each case, in which the file layer finds the disposition set before it.
  const std::string style = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto exited = [](int code) { return ::testing::ExitedWithCode(code); };
  const auto killed = ::testing::KilledBySignal(SIGBUS);
  struct Case {
    const Earlier& earlier;
    bool sent;
    std::function<bool(int)> ends;
  };
  const Case cases[] = {
      // Another program's signal is ignored as before; a fault ends the program, as the system
      // ends one that ignores it.
      {kIgnored, true, exited(0)},
      {kIgnoredWithInformation, true, exited(0)},
      {kIgnored, false, killed},
      {kIgnoredWithInformation, false, killed},
      {kDefault, true, killed},
      {kDefault, false, killed},
      {kHandler, true, exited(kHandled)},
      {kHandler, false, exited(kHandled)},
      {kHandlerWithInformation, true, exited(kHandled)},
      {kHandlerWithInformation, false, exited(kHandled)},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(std::string(each.earlier.name) + (each.sent ? ", sent" : ", a fault"));
    const TemporaryFolder folder;
    write_file(folder, "t.dbf", "guarded");
    EXPECT_EXIT(
        {
          set_earlier(each.earlier);
          // The file layer's handler comes with the first file that it maps.
          const std::shared_ptr<const FileContents> guarded = folder.read("t.dbf");
          if (each.sent) {
            ::kill(::getpid(), SIGBUS);
          } else {
            fault_outside_the_files(folder);
          }
          std::_Exit(0);
        },
        each.ends, "");
  }
  GTEST_FLAG_SET(death_test_style, style);
}

}  // namespace
}  // namespace vemo

#endif
