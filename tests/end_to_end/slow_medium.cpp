// Loaded into the program, it makes each flush to the medium take as long as on an office PC's
// disk, where three of them hold a save for about 0.15 s.

#include <dlfcn.h>

#include <ctime>

namespace {

constexpr long kFlushNanoseconds = 50'000'000;

template <class Function>
Function* next_definition(const char* name) {
  return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

void wait_for_the_disk() {
  const timespec pause{0, kFlushNanoseconds};
  nanosleep(&pause, nullptr);
}

}  // namespace

extern "C" int fdatasync(int file) {
  static auto* const flush = next_definition<int(int)>("fdatasync");
  wait_for_the_disk();
  return flush(file);
}

extern "C" int fsync(int file) {
  static auto* const flush = next_definition<int(int)>("fsync");
  wait_for_the_disk();
  return flush(file);
}
