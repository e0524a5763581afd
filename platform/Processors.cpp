/*
 * Counts the processors in the calling thread's affinity mask, or the hardware threads when that
 * call fails.
 */
#include "platform/Processors.h"

#include <sched.h>

#include <algorithm>
#include <thread>

int ProcessorCount() {
  cpu_set_t Allowed;
  CPU_ZERO(&Allowed);
  if (::sched_getaffinity(0, sizeof Allowed, &Allowed) == 0) return std::max(1, CPU_COUNT(&Allowed));
  // hardware_concurrency may return 0 for unknown, hence the floor of 1.
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}
