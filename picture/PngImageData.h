#pragma once
// The image data: the zlib stream carried by the IDAT chunks, inflated into a
// buffer of many rows, each complete row restored and converted in place.
#include <zlib.h>

#include <cstdint>
#include <span>
#include <vector>

#include "picture/PngPicture.h"
#include "picture/PngPixels.h"

// A zlib inflate stream that ends itself, however its owner's construction
// or work ends.
struct TInflateStream : z_stream {
  TInflateStream();
  ~TInflateStream();
  TInflateStream(const TInflateStream&) = delete;
  TInflateStream& operator=(const TInflateStream&) = delete;
};

class TImageDataDecoder {
 public:
  // Picture gives the header and receives the converted rows; it and
  // Tables must outlive the decoder.
  TImageDataDecoder(TPngPicture& Picture, TRowConverter Convert, TPixelTables& Tables);
  TImageDataDecoder(const TImageDataDecoder&) = delete;
  TImageDataDecoder& operator=(const TImageDataDecoder&) = delete;

  // Inflates the next piece of IDAT data. Raises the invalid-compressed-data
  // message for a zlib error. Bytes after the complete image are ignored.
  void Feed(std::span<const std::uint8_t> Data);

  bool Complete() const { return FPass == FPicture.Passes.size(); }
  // The zlib stream ended before the image was complete and yet more image
  // data followed it.
  bool DataAfterStreamEnd() const { return FDataAfterEnd; }

 private:
  void TakeRows();
  void StartPass();
  void MakeRoom();

  TPngPicture& FPicture;
  TRowConverter FConvert;
  TPixelTables& FTables;
  TInflateStream FStream;
  std::size_t FStep;                  // bytes per complete pixel, at least 1
  std::size_t FPass = 0;              // index into FPicture.Passes
  std::uint32_t FRow = 0;             // rows of the pass done
  std::size_t FRowBytes = 0;          // this pass, without the filter byte
  // Inflated bytes; [FHead, FTail) is not yet taken as rows. Large, so that
  // zlib works in long runs.
  std::vector<std::uint8_t> FBuffer;
  std::size_t FHead = 0, FTail = 0;
  const std::uint8_t* FPrevious = nullptr;  // the last restored row, or zeros
  std::vector<std::uint8_t> FZeros, FSavedRow;
  bool FStreamEnded = false;
  bool FDataAfterEnd = false;
};
