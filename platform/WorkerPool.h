#pragma once
// Threads started once for the whole program, one per processor the process
// may run on (platform/Processors.h) beyond the caller's, that a step lends
// its work to. A step stays the caller's: it hands each thread the same job,
// works on it itself, and returns only when every thread has finished.
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class TWorkerPool {
 public:
  // The program's pool, started on first use.
  static TWorkerPool& Shared();

  explicit TWorkerPool(int Workers);
  ~TWorkerPool();
  TWorkerPool(const TWorkerPool&) = delete;
  TWorkerPool& operator=(const TWorkerPool&) = delete;

  // The workers and the caller.
  int Threads() const { return static_cast<int>(FWorkers.size()) + 1; }

  // Runs Job(Thread) on every thread at once, thread 0 being the caller, and
  // returns when all have returned. Job must not throw on the workers.
  void RunOnAll(const std::function<void(int Thread)>& Job);

  // Runs Job(Thread) on the caller, as thread 0, and on each worker that
  // takes it up before the caller's own Job has returned; returns when those
  // have returned. A worker still asleep by then never starts it, so the
  // caller does not wait for a thread that the system wakes late. Job must
  // share out its work as the threads come (see RunInPieces) and must not
  // throw on the workers.
  void RunOnArrivals(const std::function<void(int Thread)>& Job);

  // Runs Work(Thread, First, End) over [0, Count) in pieces of PieceSize
  // that the threads take as they come free, so that a thread woken late
  // leaves its share to the others. Work must not throw on the workers.
  template <class TWork>
  void RunInPieces(std::int32_t Count, std::int32_t PieceSize, TWork Work) {
    std::atomic<std::int32_t> Next{0};
    RunOnArrivals([&](int Thread) {
      for (std::int32_t First; (First = PieceSize * Next.fetch_add(1)) < Count;)
        Work(Thread, First, std::min(Count, First + PieceSize));
    });
  }

 private:
  // Hands Job to the workers as the next round and runs it as thread 0,
  // then FinishRound(Everyone).
  void Run(const std::function<void(int)>& Job, bool Everyone);
  // Waits until the workers that took the round up have finished it: with
  // Everyone, until every worker has; otherwise it is closed to the rest.
  void FinishRound(bool Everyone);
  void Serve(int Thread);

  std::vector<std::thread> FWorkers;
  std::mutex FLock;
  std::condition_variable FWake, FDone;
  // Written under FLock; read without it by a thread that spins a moment
  // before it sleeps, since waking a sleeping thread costs more than most
  // steps take between two jobs.
  const std::function<void(int)>* FJob = nullptr;
  std::atomic<std::uint64_t> FRound{0};  // counts the jobs handed out
  bool FOpen = false;                    // a worker may still take this round's job up
  std::atomic<int> FJoined{0};           // workers that took it up
  std::atomic<int> FBusy{0};             // workers still on it
  std::atomic<bool> FStopping{false};
};
