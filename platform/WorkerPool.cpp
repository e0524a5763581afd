#include "platform/WorkerPool.h"

#include <algorithm>
#include <chrono>

#include "platform/Processors.h"
#include "platform/Spinning.h"

namespace {

// How long a thread polls for the next job or the end of this one before it
// sleeps.
constexpr std::chrono::microseconds SpinLimit{200};

// Runs its function when it goes out of scope, also when an exception passes.
template <class TFunction>
struct TOnExit {
  TFunction Function;
  ~TOnExit() { Function(); }
};
template <class TFunction>
TOnExit(TFunction) -> TOnExit<TFunction>;

}  // namespace

// Never destroyed: its threads sleep between jobs until the process ends.
// Waking and joining each of them at exit took 1.5 to 13 ms of every run of
// a command-line tool here, after its work was done.
TWorkerPool& TWorkerPool::Shared() {
  static TWorkerPool& Pool =
      *new TWorkerPool(ProcessorCount() - 1);
  return Pool;
}

TWorkerPool::TWorkerPool(int Workers) {
  for (int Thread = 1; Thread <= Workers; ++Thread) FWorkers.emplace_back([this, Thread] { Serve(Thread); });
}

TWorkerPool::~TWorkerPool() {
  {
    const std::lock_guard Hold(FLock);
    FStopping = true;
  }
  FWake.notify_all();
  for (std::thread& Worker : FWorkers) Worker.join();
}

void TWorkerPool::Run(const std::function<void(int)>& Job, bool Everyone) {
  {
    const std::lock_guard Hold(FLock);
    FJob = &Job;
    FOpen = true;
    FJoined = 0;
    ++FRound;
  }
  FWake.notify_all();
  // The caller's share may throw; the workers still hold Job until they finish.
  const TOnExit Finish{[this, Everyone] { FinishRound(Everyone); }};
  Job(0);
}

void TWorkerPool::FinishRound(bool Everyone) {
  const int Workers = static_cast<int>(FWorkers.size());
  if (!Everyone) {
    const std::lock_guard Hold(FLock);
    FOpen = false;
  }
  const auto Finished = [&] { return FBusy == 0 && (!Everyone || FJoined == Workers); };
  SpinUntil(Finished, SpinLimit);
  std::unique_lock Hold(FLock);
  FDone.wait(Hold, Finished);
  FOpen = false;
  FJob = nullptr;
}

void TWorkerPool::RunOnAll(const std::function<void(int)>& Job) { Run(Job, true); }

void TWorkerPool::RunOnArrivals(const std::function<void(int)>& Job) { Run(Job, false); }

void TWorkerPool::Serve(int Thread) {
  std::uint64_t Seen = 0;
  for (;;) {
    const std::function<void(int)>* Job;
    SpinUntil([&] { return FStopping || FRound != Seen; }, SpinLimit);
    {
      std::unique_lock Hold(FLock);
      FWake.wait(Hold, [&] { return FStopping || FRound != Seen; });
      if (FStopping) return;
      Seen = FRound;
      if (!FOpen) continue;  // the caller finished this round without it
      ++FJoined;
      ++FBusy;
      Job = FJob;
    }
    (*Job)(Thread);
    {
      const std::lock_guard Hold(FLock);
      --FBusy;
    }
    FDone.notify_all();
  }
}
