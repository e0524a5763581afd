#pragma once
// The kernel clears every fresh page of a large block when it is first
// written; on this kind of virtual machine a huge page takes it most of a
// millisecond, so filling a fresh 12 MB raster cost its writer some 6 ms in
// page clearing alone. A population has another thread fault the pages in
// ahead of the writer, a huge page at a time in the order the writer fills
// them, through the kernel's populate request, which makes the pages
// writable without touching their contents: whichever of the two threads
// comes to a page first, the writer's bytes are never overwritten.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <thread>

class TPagePopulation {
 public:
  // The order in which the block's writer fills it.
  enum class TOrder { Upward, Downward };

  TPagePopulation() = default;
  // Starts populating Block's Bytes bytes in Order. Where the block is less
  // than two huge pages, no thread can be had, or the kernel has no such
  // request, the writer faults the pages in itself, as without a population.
  TPagePopulation(std::uint8_t* Block, std::size_t Bytes, TOrder Order);
  // Stops at the next huge page and waits for the thread: the block may be
  // released once the population is gone.
  ~TPagePopulation();
  TPagePopulation(TPagePopulation&&) noexcept = default;
  TPagePopulation& operator=(TPagePopulation&& Other) noexcept;

 private:
  struct TState {
    std::atomic<bool> Stop{false};
    std::thread Thread;
  };
  void Finish();
  std::unique_ptr<TState> FState;
};
