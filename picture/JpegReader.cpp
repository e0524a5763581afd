/*
 * Turns a JPEG into a grey 24-bit raster in stages: the signature, the header's size, a test of
 * that size against the file's length, the decoding into one byte per pixel, then the spreading
 * into three channels. Each stage relies on the one before and leaves through Fail when it cannot
 * go on. The caller's raster is replaced only in the last step.
 */
#include "picture/JpegReader.h"

#include <turbojpeg.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "picture/PngSource.h"
#include "platform/Exceptions.h"
#include "platform/Memory.h"

namespace {

// The two bytes every JPEG file starts with (start of image).
bool StartsLikeJpeg(std::span<const std::uint8_t> File) {
  return File.size() >= 2 && File[0] == 0xFF && File[1] == 0xD8;
}

class TDecompressor {
 public:
  TDecompressor() : FHandle(tjInitDecompress()) {
    if (!FHandle) Fail(TMessage::OutOfSystemResources);
  }
  ~TDecompressor() { tjDestroy(FHandle); }
  // A copy would hold the same handle, and both destructors would destroy it.
  TDecompressor(const TDecompressor&) = delete;
  TDecompressor& operator=(const TDecompressor&) = delete;

  tjhandle Handle() const { return FHandle; }

 private:
  tjhandle FHandle;
};

struct TJpegSize {
  std::int32_t Width = 0;
  std::int32_t Height = 0;
};

TJpegSize ReadSize(const TDecompressor& Jpeg, std::span<const std::uint8_t> File) {
  // Subsampling and Colourspace are filled because the call asks for them; only the size is used.
  int Width = 0, Height = 0, Subsampling = 0, Colourspace = 0;
  if (tjDecompressHeader3(Jpeg.Handle(), File.data(), static_cast<unsigned long>(File.size()),
                          &Width, &Height, &Subsampling, &Colourspace) != 0 ||
      Width <= 0 || Height <= 0)
    Fail(TMessage::JpegBroken);
  return {Width, Height};
}

void CheckSizeIsBacked(const TJpegSize& Size, std::size_t FileBytes) {
  const std::uint64_t Pixels = CheckedArea(static_cast<std::uint64_t>(Size.Width),
                                           static_cast<std::uint64_t>(Size.Height), 1);
  // Dividing the pixels avoids the overflow that multiplying FileBytes could bring. A claim of
  // 3000 x 2000 is 6000000 pixels, above the 4194304 let through unasked, so the file needs at
  // least 6000000 / 512 = 11718 bytes.
  if (Pixels > PixelsWithoutEvidence && Pixels / MostPixelsPerByte > FileBytes)
    Fail(TMessage::JpegSizeUnbacked);
}

// The luminance, one byte per pixel, rows from the top. A warning (data cut
// short, a corrupt segment) fails like an error: the picture would otherwise
// come back with grey where its data was lost. Progressive files may not
// have more scans than any coder writes, which bounds the work on a file
// made of empty scans.
std::vector<std::uint8_t> DecodeLuminance(const TDecompressor& Jpeg,
                                          std::span<const std::uint8_t> File,
                                          const TJpegSize& Size) {
  const std::uint64_t Bytes = CheckedArea(static_cast<std::uint64_t>(Size.Width),
                                          static_cast<std::uint64_t>(Size.Height), 1);
  // Four bytes per pixel: one for Grey and three for the raster that SpreadIntoRaster builds while
  // Grey is still held.
  if (!MemoryAvailableFor(Bytes * 4)) Fail(TMessage::OutOfSystemResources);
  std::vector<std::uint8_t> Grey(Bytes);
  // The second Size.Width is the pitch, which packs the rows without padding, as
  // SpreadIntoRaster's offsets expect.
  if (tjDecompress2(Jpeg.Handle(), File.data(), static_cast<unsigned long>(File.size()),
                    Grey.data(), Size.Width, Size.Width, Size.Height, TJPF_GRAY,
                    TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS) != 0)
    Fail(TMessage::JpegBroken);
  return Grey;
}

void SpreadIntoRaster(const std::vector<std::uint8_t>& Grey, const TJpegSize& Size,
                      TBitmap24& Target) {
  // Filled apart from Target and moved in when complete, so a failure while sizing it leaves
  // Target as it was.
  TBitmap24 Picture;
  Picture.SetWidth(Size.Width);
  Picture.SetHeight(Size.Height);
  for (std::int32_t Row = 0; Row < Size.Height; ++Row) {
    // The cast comes before the product, which could pass the range of 32 bits for a large
    // picture.
    const std::uint8_t* From = Grey.data() + static_cast<std::size_t>(Row) * Size.Width;
    std::uint8_t* To = Picture.ScanLine(Row);
    for (std::int32_t Column = 0; Column < Size.Width; ++Column, To += 3)
      std::fill_n(To, 3, From[Column]);
  }
  Target = std::move(Picture);
}

std::vector<std::uint8_t> WholeFile(const std::string& FileName) {
  TFileSource Source(FileName);
  std::vector<std::uint8_t> Bytes;
  // With UINT64_MAX there is no usable length to check or reserve, and Bytes grows as the pieces
  // come.
  if (Source.Remaining() != UINT64_MAX) {
    if (!MemoryAvailableFor(Source.Remaining())) Fail(TMessage::OutOfSystemResources);
    Bytes.reserve(Source.Remaining());
  }
  for (auto Piece = Source.Peek(); !Piece.empty(); Piece = Source.Peek()) {
    Bytes.insert(Bytes.end(), Piece.begin(), Piece.end());
    Source.Consume(Piece.size());
  }
  return Bytes;
}

}  // namespace

void ReadJpegBytes(std::span<const std::uint8_t> File, TBitmap24& Target) {
  if (!StartsLikeJpeg(File)) Fail(TMessage::JpegNotJpeg);
  const TDecompressor Jpeg;
  const TJpegSize Size = ReadSize(Jpeg, File);
  // Must come before the decoding, which allocates by the claimed size.
  CheckSizeIsBacked(Size, File.size());
  SpreadIntoRaster(DecodeLuminance(Jpeg, File, Size), Size, Target);
}

void ReadJpegFile(const std::string& FileName, TBitmap24& Target) {
  ReadJpegBytes(WholeFile(FileName), Target);
}
