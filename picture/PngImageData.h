#pragma once
// The image data: the zlib stream carried by the IDAT chunks, inflated into a
// buffer of many rows, each complete row restored and converted in place
// (for a large picture on the fast path, by a follower on a thread of its
// own).
#include <zlib.h>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "picture/FastInflate.h"
#include "picture/InflatePath.h"
#include "picture/PngPicture.h"
#include "picture/PngRowFollower.h"
#include "picture/PngPixels.h"
#include "platform/Memory.h"
#include "platform/RasterRowWatch.h"

// Thrown by the fast inflate where it cannot vouch that zlib reads the stream
// as it does; the reader then reads the file again with zlib alone.
struct EFastInflateGaveUp {};

class TImageDataDecoder {
 public:
  // Picture gives the header and receives the converted rows; it and
  // Tables must outlive the decoder, and so must Watch, when given, which is
  // told each row stored of a picture stored as a raster.
  TImageDataDecoder(TPngPicture& Picture, TRowConverter Convert, TPixelTables& Tables,
                    TInflatePath Path = TInflatePath::Zlib, TRasterRowWatch* Watch = nullptr);
  ~TImageDataDecoder();
  TImageDataDecoder(const TImageDataDecoder&) = delete;
  TImageDataDecoder& operator=(const TImageDataDecoder&) = delete;

  // Inflates the next piece of IDAT data. Raises the invalid-compressed-data
  // message for a zlib error. Bytes after the complete image are ignored.
  // On the fast path, raises EFastInflateGaveUp instead of any message.
  void Feed(std::span<const std::uint8_t> Data);

  bool Complete() const { return FPass == FPicture.Passes.size(); }
  // Waits until every row inflated whole has been stored, where a thread of
  // its own stores them (see PngRowFollower.h); their storage is not to be
  // read before.
  void FinishRows();
  // The zlib stream ended before the image was complete and yet more image
  // data followed it.
  bool DataAfterStreamEnd() const { return FDataAfterEnd; }

 private:
  bool TakesData(std::span<const std::uint8_t> Data);
  void FeedZlib(std::span<const std::uint8_t> Data);
  void FeedFast(std::span<const std::uint8_t> Data);
  // Where the inflate writes next: the buffer after its tail, compacted
  // when full, or the follower's ring.
  std::span<std::uint8_t> OutputRoom();
  void TakeRows();
  void HandRowsOn();
  void StartPass();
  void MakeRoom();

  TPngPicture& FPicture;
  TRowConverter FConvert;
  TPixelTables& FTables;
  TRasterRowWatch* FWatch;
  z_stream FStream{};
  std::size_t FStep;                  // bytes per complete pixel, at least 1
  std::size_t FPass = 0;              // index into FPicture.Passes
  std::uint32_t FRow = 0;             // rows of the pass done
  std::size_t FRowBytes = 0;          // this pass, without the filter byte
  // Inflated bytes; [FHead, FTail) is not yet taken as rows. Large, so that
  // the inflate works in long runs.
  TLargeByteVector FBuffer;
  std::size_t FHead = 0, FTail = 0;
  const std::uint8_t* FPrevious = nullptr;  // the last restored row, or zeros
  std::vector<std::uint8_t> FZeros, FSavedRow;
  bool FStreamEnded = false;
  bool FDataAfterEnd = false;

  std::unique_ptr<TFastInflate> FFast;  // the fast path's inflate, or none
  // Where the fast path inflates into a follower's ring of rows, which
  // stores them, in place of FBuffer.
  std::unique_ptr<TRowFollower> FFollower;
  std::uint8_t FFirstByte = 0;          // of a stream header split between pieces
  std::size_t FHeaderBytesSeen = 0;
};
