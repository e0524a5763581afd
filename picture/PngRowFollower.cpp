#include "picture/PngRowFollower.h"

#include <algorithm>
#include <chrono>
#include <system_error>

#include "picture/PngRowFilter.h"
#include "platform/Exceptions.h"
#include "platform/Processors.h"
#include "platform/Spinning.h"

namespace {

// Below this much image data a thread of its own costs about what it saves.
constexpr std::size_t LeastBytes = std::size_t{4} << 20;
// The inflating thread, the follower, and the threads filling the pages of
// the raster ahead of it and working out the decoder's bearings.
constexpr int LeastProcessors = 4;
// Small enough to stay in the processors' shared cache, large enough that
// the inflate of a picture that packs well (1.5 GB/s of rows) does not fill
// it while a sleeping follower wakes (up to a millisecond here): with 1 MiB
// the inflate of such a picture waited 9 to 29 ms of a 20 ms load.
constexpr std::size_t RingBytes = std::size_t{4} << 20;
// How long each side polls before it sleeps: the inflate, waiting for the
// follower at work, a while; the follower, which waits for most of a grainy
// picture's rows, less.
constexpr std::chrono::microseconds RoomSpinLimit{2000}, DataSpinLimit{500};

}  // namespace

std::unique_ptr<TRowFollower> TRowFollower::For(TPassImage& Image, std::size_t RowBytes, std::size_t Step,
                                                TRowConverter Convert, TPixelTables& Tables,
                                                TRasterRowWatch* Watch) {
  const std::uint64_t Bytes = std::uint64_t(Image.Pass.Height) * (1 + RowBytes);
  if (Bytes < LeastBytes || ProcessorCount() < LeastProcessors) return nullptr;
  // At least the row being restored, the one above it and one the inflate writes.
  const std::size_t RingRows = std::max<std::size_t>(4, RingBytes / (1 + RowBytes));
  TByteBlock Ring;
  try {
    Ring = AllocateBytes(std::uint64_t(RingRows) * (1 + RowBytes));
  } catch (const EKorvaneError&) {
    return nullptr;  // no room for it: the rows are taken as they come
  }
  std::unique_ptr<TRowFollower> Follower(
      new TRowFollower(Image, RowBytes, Step, Convert, Tables, Watch, RingRows, std::move(Ring)));
  // Row 0 has the raster made here, on the inflating thread. Should that
  // fail, it fails again where the rows taken as they come make it, after
  // the data of the first row, where any message of that data comes first.
  try {
    Follower->FFirstTarget = Image.Rows.AppendRow();
  } catch (const EKorvaneError&) {
    return nullptr;
  }
  try {
    Follower->FThread = std::thread([Self = Follower.get()] { Self->Follow(); });
  } catch (const std::system_error&) {
    Image.Rows.Rewind();
    return nullptr;
  }
  return Follower;
}

TRowFollower::TRowFollower(TPassImage& Image, std::size_t RowBytes, std::size_t Step, TRowConverter Convert,
                           TPixelTables& Tables, TRasterRowWatch* Watch, std::size_t RingRows, TByteBlock Ring)
    : FImage(Image),
      FRowBytes(RowBytes),
      FStep(Step),
      FConvert(Convert),
      FTables(Tables),
      FWatch(Watch),
      FBytes(std::size_t(Image.Pass.Height) * (1 + RowBytes)),
      FRingRows(RingRows),
      FRing(std::move(Ring)),
      FZeros(RowBytes, 0) {}

TRowFollower::~TRowFollower() { Finish(); }

// The follower frees a row every few microseconds while it works, so the
// inflate polls for room before it sleeps.
std::span<std::uint8_t> TRowFollower::Room(std::size_t Inflated) {
  const std::size_t Ring = FRingRows * (1 + FRowBytes), At = Inflated % Ring;
  const auto Full = [&](std::size_t Freed) { return Inflated - Freed >= Ring; };
  std::size_t Freed = FFreed.load(std::memory_order_acquire);
  if (Full(Freed)) SpinUntil([&] { return !Full(FFreed.load(std::memory_order_acquire)); }, RoomSpinLimit);
  while (Full(Freed = FFreed.load(std::memory_order_acquire))) FFreed.wait(Freed, std::memory_order_acquire);
  return {FRing.get() + At, std::min({Ring - At, Freed + Ring - Inflated, FBytes - Inflated})};
}

void TRowFollower::Publish(std::size_t Inflated) {
  FInflated.store(Inflated, std::memory_order_release);
  FInflated.notify_one();
}

void TRowFollower::Finish() {
  if (!FThread.joinable()) return;
  FInflated.fetch_or(Finished, std::memory_order_release);
  FInflated.notify_one();
  FThread.join();
}

bool TRowFollower::WaitFor(std::size_t Bytes) {
  const auto Written = [&](std::size_t Now) { return (Now & ~Finished) >= Bytes; };
  const auto Settled = [&](std::size_t Now) { return Written(Now) || (Now & Finished) != 0; };
  std::size_t Now = FInflated.load(std::memory_order_acquire);
  if (!Settled(Now)) SpinUntil([&] { return Settled(FInflated.load(std::memory_order_acquire)); }, DataSpinLimit);
  while (!Settled(Now = FInflated.load(std::memory_order_acquire))) FInflated.wait(Now, std::memory_order_acquire);
  return Written(Now);
}

void TRowFollower::Follow() {
  const std::size_t Stride = 1 + FRowBytes;
  const std::uint8_t* Previous = FZeros.data();
  for (std::uint32_t Row = 0; Row < FImage.Pass.Height; ++Row) {
    std::uint8_t* const Line = Place(Row);
    if (!WaitFor(std::size_t(Row + 1) * Stride)) return;
    UnfilterRow(Line[0], Line + 1, Previous, FRowBytes, FStep);
    // Rows after the first are in the raster made for row 0: appending
    // them only finds their place.
    std::uint8_t* const Stored = Row == 0 ? FFirstTarget : FImage.Rows.AppendRow();
    FConvert(Line + 1, FImage.Pass.Width, Stored, FTables);
    if (FWatch) FWatch->Stored(static_cast<std::int32_t>(Row), Stored, static_cast<std::int32_t>(FImage.Pass.Width));
    Previous = Line + 1;
    // The rows above this one are done with.
    FFreed.store(std::size_t(Row) * Stride, std::memory_order_release);
    FFreed.notify_one();
  }
}
