#pragma once
// Waiting for another thread without sleeping, for a short while: on the
// virtual machines this was measured on, a thread put to sleep took 0.2 to
// 1 ms to wake again, more than most of the waits between two threads that
// hand work to each other last.
#include <immintrin.h>

#include <chrono>

// Polls Ready for at most Limit; whether it came true. The pause between
// two looks tells the processor, and a hypervisor, that this thread only
// waits, so that it takes less from the threads doing the work.
template <class TReady>
bool SpinUntil(TReady Ready, std::chrono::microseconds Limit) {
  const auto Deadline = std::chrono::steady_clock::now() + Limit;
  while (!Ready()) {
    _mm_pause();
    if (std::chrono::steady_clock::now() > Deadline) return false;
  }
  return true;
}
