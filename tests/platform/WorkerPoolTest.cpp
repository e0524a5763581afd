// The worker pool: every thread takes part where a job asks for all of them,
// only the threads that come in time where it shares its work out, and no
// job ever runs after the call that handed it out has returned.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "platform/WorkerPool.h"

namespace {

constexpr int Workers = 3;
constexpr int Rounds = 2000;

TEST(WorkerPool, RunOnAllRunsTheJobOnceOnEveryThreadEvenWhenTheCallerIsQuick) {
  TWorkerPool Pool(Workers);
  for (int Round = 0; Round < 200; ++Round) {
    std::mutex Lock;
    std::multiset<int> Threads;
    Pool.RunOnAll([&](int Thread) {
      const std::lock_guard Hold(Lock);
      Threads.insert(Thread);
    });
    ASSERT_EQ(Threads, (std::multiset<int>{0, 1, 2, 3})) << "round " << Round;
  }
}

// The rounds come quicker than a sleeping worker wakes, so many are closed
// before some worker comes to them: none of those may run later, when the
// round's own state is gone.
TEST(WorkerPool, ALateWorkerNeverRunsAJobWhoseCallHasReturned) {
  TWorkerPool Pool(Workers);
  std::atomic<int> Current{-1}, Stale{0}, OnWorkers{0};
  int Skipped = 0;  // rounds that some worker came too late for
  for (int Round = 0; Round < Rounds; ++Round) {
    Current = Round;
    OnWorkers = 0;
    Pool.RunOnArrivals([&, Round](int Thread) {
      if (Current != Round) ++Stale;
      if (Thread != 0) ++OnWorkers;
    });
    Current = -1;
    if (OnWorkers < Workers) ++Skipped;
    if (Round % 100 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));  // let them fall asleep
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(Stale, 0);
  EXPECT_GT(Skipped, 0) << "the caller waited for every worker in every round";
}

TEST(WorkerPool, RunInPiecesCoversTheRangeOnceWhicheverThreadsCome) {
  TWorkerPool Pool(Workers);
  for (const std::int32_t Count : {0, 1, 7, 64, 1000, 4099}) {
    std::vector<std::atomic<int>> Seen(static_cast<std::size_t>(Count));
    Pool.RunInPieces(Count, 16, [&](int, std::int32_t First, std::int32_t End) {
      for (std::int32_t At = First; At < End; ++At) ++Seen[static_cast<std::size_t>(At)];
    });
    for (std::int32_t At = 0; At < Count; ++At) ASSERT_EQ(Seen[static_cast<std::size_t>(At)], 1) << Count << ": " << At;
  }
}

TEST(WorkerPool, AFailingCallerShareEndsTheRoundAndThePoolGoesOn) {
  TWorkerPool Pool(Workers);
  EXPECT_THROW(Pool.RunOnArrivals([](int Thread) {
    if (Thread == 0) throw std::runtime_error("the caller's share failed");
  }),
               std::runtime_error);
  std::atomic<int> Runs{0};
  Pool.RunOnAll([&](int) { ++Runs; });
  EXPECT_EQ(Runs, Workers + 1);
}

}  // namespace
