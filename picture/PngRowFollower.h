#pragma once
// The rows of a large picture restored and converted on a thread of their
// own while the inflate goes on: the inflate writes the filtered rows into a
// ring of whole rows, and the follower takes each row once the inflate has
// written all of it, restores it in place against the row above, still in
// the ring, and converts it into the row store; the inflate writes a row's
// place again once the row after it is restored. The inflating thread then
// does nothing else, and the restored bytes are those of the rows taken one
// by one on one thread: each row is restored once, in order, from the same
// bytes. Only for a picture stored in one pass straight into a raster, on a
// machine with processors to spare.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <thread>
#include <vector>

#include "picture/PngPicture.h"
#include "picture/PngPixels.h"
#include "platform/Memory.h"
#include "platform/RasterRowWatch.h"

class TRowFollower {
 public:
  // A follower for Image's rows of RowBytes bytes after their filter byte,
  // Step bytes a pixel, where the picture is large enough to pay for a
  // thread and a ring, and both can be had; none otherwise. Image's row
  // store must be stored as a raster.
  // Watch, when given, is told each row stored, on the follower's thread.
  static std::unique_ptr<TRowFollower> For(TPassImage& Image, std::size_t RowBytes, std::size_t Step,
                                           TRowConverter Convert, TPixelTables& Tables,
                                           TRasterRowWatch* Watch = nullptr);
  TRowFollower(const TRowFollower&) = delete;
  TRowFollower& operator=(const TRowFollower&) = delete;
  // Finish()es.
  ~TRowFollower();

  // Where the inflate writes on once it has written Inflated bytes of the
  // image: as much of the ring as the follower has left, up to the ring's
  // end and the image's, waiting for the follower while it has left none.
  std::span<std::uint8_t> Room(std::size_t Inflated);
  // The inflate has written the first Inflated bytes of the image.
  void Publish(std::size_t Inflated);
  // Waits until every row written whole so far has been converted; no row
  // is taken after it.
  void Finish();

 private:
  TRowFollower(TPassImage& Image, std::size_t RowBytes, std::size_t Step, TRowConverter Convert,
               TPixelTables& Tables, TRasterRowWatch* Watch, std::size_t RingRows, TByteBlock Ring);
  void Follow();
  // Whether the first Bytes bytes are written, waiting for them until the
  // inflate has written them or finished.
  bool WaitFor(std::size_t Bytes);
  // Row Row's place in the ring, its filter byte first.
  std::uint8_t* Place(std::uint32_t Row) const { return FRing.get() + std::size_t(Row % FRingRows) * (1 + FRowBytes); }

  // Set in FInflated once no more is written.
  static constexpr std::size_t Finished = std::size_t{1} << 63;

  TPassImage& FImage;
  std::size_t FRowBytes, FStep;
  TRowConverter FConvert;
  TPixelTables& FTables;
  TRasterRowWatch* FWatch;
  std::size_t FBytes;  // of the whole filtered image, filter bytes included
  std::size_t FRingRows;
  TByteBlock FRing;
  std::uint8_t* FFirstTarget = nullptr;  // row 0's storage, had before the thread starts
  std::vector<std::uint8_t> FZeros;
  std::atomic<std::size_t> FInflated{0};
  std::atomic<std::size_t> FFreed{0};  // image bytes whose places the inflate may write again
  std::thread FThread;
};
