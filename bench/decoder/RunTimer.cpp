// run_timer COMMAND [ARGUMENTS...]: runs the command once and prints its wall
// seconds (from just before it is started to the moment it has ended), its
// peak resident KiB, and its user and system seconds, on one line. The clock
// holds the command's own process alone, not the start of a timing program
// around it, which on this kind of machine costs as much as a few
// milliseconds of the run being timed.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>

#include <cstdio>

extern char** environ;

namespace {

double MonotonicSeconds() {
  timespec Now{};
  ::clock_gettime(CLOCK_MONOTONIC, &Now);
  return double(Now.tv_sec) + double(Now.tv_nsec) * 1e-9;
}

double Seconds(const timeval& Time) { return double(Time.tv_sec) + double(Time.tv_usec) * 1e-6; }

}  // namespace

int main(int Count, char** Arguments) {
  if (Count < 2) {
    std::fprintf(stderr, "usage: run_timer COMMAND [ARGUMENTS...]\n");
    return 2;
  }
  const double Start = MonotonicSeconds();
  pid_t Child = 0;
  if (::posix_spawnp(&Child, Arguments[1], nullptr, nullptr, Arguments + 1, environ) != 0) {
    std::perror(Arguments[1]);
    return 2;
  }
  int Status = 0;
  rusage Usage{};
  if (::wait4(Child, &Status, 0, &Usage) != Child) {
    std::perror("wait4");
    return 2;
  }
  const double Wall = MonotonicSeconds() - Start;
  if (!WIFEXITED(Status) || WEXITSTATUS(Status) != 0) {
    std::fprintf(stderr, "%s failed\n", Arguments[1]);
    return 1;
  }
  std::printf("%.6f %ld %.3f %.3f\n", Wall, Usage.ru_maxrss, Seconds(Usage.ru_utime), Seconds(Usage.ru_stime));
  return 0;
}
