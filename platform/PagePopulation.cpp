#include "platform/PagePopulation.h"

#include <sys/mman.h>

#include <algorithm>
#include <system_error>

namespace {

constexpr std::size_t Step = std::size_t{2} << 20;  // a huge page

// Populates [Block, Block + Bytes) a step at a time in Order until Stop.
void Populate(std::uint8_t* Block, std::size_t Bytes, TPagePopulation::TOrder Order, const std::atomic<bool>& Stop) {
  const std::size_t Steps = (Bytes + Step - 1) / Step;
  for (std::size_t At = 0; At < Steps && !Stop.load(std::memory_order_relaxed); ++At) {
    const std::size_t Index = Order == TPagePopulation::TOrder::Upward ? At : Steps - 1 - At;
    const std::size_t First = Index * Step;
    // The request wants a page-aligned start; a failure (an old kernel)
    // leaves the rest to the writer.
    std::uint8_t* const Start = Block + First;
    const auto Aligned = reinterpret_cast<std::uintptr_t>(Start) & ~std::uintptr_t{4095};
    const std::size_t Length = std::min(Step, Bytes - First) + (reinterpret_cast<std::uintptr_t>(Start) - Aligned);
    if (::madvise(reinterpret_cast<void*>(Aligned), Length, MADV_POPULATE_WRITE) != 0) return;
  }
}

}  // namespace

// A block of less than two huge pages is left to its writer, which comes to
// its first page at once: a thread would save nothing.
TPagePopulation::TPagePopulation(std::uint8_t* Block, std::size_t Bytes, TOrder Order) {
  if (Block == nullptr || Bytes < 2 * Step) return;
  try {
    auto State = std::make_unique<TState>();
    State->Thread = std::thread(Populate, Block, Bytes, Order, std::cref(State->Stop));
    FState = std::move(State);
  } catch (const std::exception&) {
    // No thread to be had: the writer faults the pages in itself.
  }
}

TPagePopulation::~TPagePopulation() { Finish(); }

TPagePopulation& TPagePopulation::operator=(TPagePopulation&& Other) noexcept {
  if (this != &Other) {
    Finish();
    FState = std::move(Other.FState);
  }
  return *this;
}

void TPagePopulation::Finish() {
  if (!FState) return;
  FState->Stop = true;
  FState->Thread.join();
  FState.reset();
}
