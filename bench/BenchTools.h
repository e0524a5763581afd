#pragma once
// What the benchmarks share: the line saying where they ran, medians, the
// thread's processor clock, and zlib alone inflating a PNG file's image
// data, the yardstick every benchmark measures against in the same run.
#include <time.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/Processors.h"

// The processors the benchmark may run on (taskset -c 0,1 gives two, as the
// machines the project runs on have) and the instruction sets its code chose.
inline void PrintWhereItRuns(const char* InstructionSets) {
  std::printf("on %d processors (of %u in the machine); instruction sets chosen: %s\n", ProcessorCount(),
              std::thread::hardware_concurrency(), InstructionSets);
}

inline double Median(std::vector<double> Values) {
  std::sort(Values.begin(), Values.end());
  return Values[Values.size() / 2];
}

// Processor time of this thread, which other processes on a busy machine do not inflate.
inline double ThreadSeconds() {
  timespec Now{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &Now);
  return double(Now.tv_sec) + double(Now.tv_nsec) * 1e-9;
}

// The zlib stream of a PNG file: its IDAT chunks' data, joined.
inline std::vector<std::uint8_t> ImageDataStream(const std::vector<std::uint8_t>& File) {
  std::vector<std::uint8_t> Stream;
  for (std::size_t At = 8; At + 12 <= File.size();) {
    const std::size_t Length = std::size_t(File[At]) << 24 | std::size_t(File[At + 1]) << 16 |
                               std::size_t(File[At + 2]) << 8 | File[At + 3];
    if (Length > File.size() - At - 12) break;
    if (std::equal(File.begin() + At + 4, File.begin() + At + 8, "IDAT"))
      Stream.insert(Stream.end(), File.begin() + At + 8, File.begin() + At + 8 + Length);
    At += 12 + Length;
  }
  return Stream;
}

// zlib's uncompress of the whole stream into Raw, which must be its exact size.
inline void InflateAlone(const std::vector<std::uint8_t>& Stream, std::vector<std::uint8_t>& Raw) {
  uLongf Size = static_cast<uLongf>(Raw.size());
  if (uncompress(Raw.data(), &Size, Stream.data(), static_cast<uLong>(Stream.size())) != Z_OK || Size != Raw.size())
    throw std::runtime_error("inflate failed");
}
