#include "platform/WorkerPool.h"

#include <algorithm>
#include <chrono>

namespace {

// Polls Ready for a fifth of a millisecond; whether it came true.
template <class TReady>
bool SpinUntil(TReady Ready) {
  const auto Deadline = std::chrono::steady_clock::now() + std::chrono::microseconds(200);
  while (!Ready())
    if (std::chrono::steady_clock::now() > Deadline) return false;
  return true;
}

}  // namespace

TWorkerPool& TWorkerPool::Shared() {
  static TWorkerPool Pool(std::max(1u, std::thread::hardware_concurrency()) - 1);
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

void TWorkerPool::RunOnAll(const std::function<void(int)>& Job) {
  {
    const std::lock_guard Hold(FLock);
    FJob = &Job;
    FBusy = static_cast<int>(FWorkers.size());
    ++FRound;
  }
  FWake.notify_all();
  // The caller's share may throw; the workers still hold Job until they finish.
  struct TWaitForWorkers {
    TWorkerPool& Pool;
    ~TWaitForWorkers() {
      SpinUntil([this] { return Pool.FBusy == 0; });
      std::unique_lock Hold(Pool.FLock);
      Pool.FDone.wait(Hold, [this] { return Pool.FBusy == 0; });
      Pool.FJob = nullptr;
    }
  } Wait{*this};
  Job(0);
}

void TWorkerPool::Serve(int Thread) {
  std::uint64_t Seen = 0;
  for (;;) {
    const std::function<void(int)>* Job;
    SpinUntil([&] { return FStopping || FRound != Seen; });
    {
      std::unique_lock Hold(FLock);
      FWake.wait(Hold, [&] { return FStopping || FRound != Seen; });
      if (FStopping) return;
      Seen = FRound;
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
