// The processor count is the number this process may run on, not the
// machine's: a process bound to one processor counts one.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "platform/Processors.h"

namespace {

TEST(Processors, CountsTheProcessorsOfTheAffinityMask) {
  cpu_set_t Allowed;
  CPU_ZERO(&Allowed);
  ASSERT_EQ(::sched_getaffinity(0, sizeof Allowed, &Allowed), 0);
  EXPECT_EQ(ProcessorCount(), CPU_COUNT(&Allowed));
  EXPECT_LE(ProcessorCount(), static_cast<int>(std::thread::hardware_concurrency()));
}

TEST(Processors, AProcessBoundToOneProcessorCountsOne) {
  cpu_set_t Allowed;
  CPU_ZERO(&Allowed);
  ASSERT_EQ(::sched_getaffinity(0, sizeof Allowed, &Allowed), 0);
  int First = 0;
  while (!CPU_ISSET(First, &Allowed)) ++First;
  // In a child of its own, so that this process keeps its processors.
  const pid_t Child = ::fork();
  ASSERT_GE(Child, 0);
  if (Child == 0) {
    cpu_set_t One;
    CPU_ZERO(&One);
    CPU_SET(First, &One);
    ::_exit(::sched_setaffinity(0, sizeof One, &One) == 0 && ProcessorCount() == 1 ? 0 : 1);
  }
  int Status = 0;
  ASSERT_EQ(::waitpid(Child, &Status, 0), Child);
  EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0);
}

}  // namespace
