/*
 * Builds the whole BMP file in memory, 54 bytes of headers and then the pixel rows, and hands it
 * to WriteFileWhole in one piece. BitmapFileBytes settles the total first, so a raster too large
 * for the format is refused before the file's memory is allocated.
 */
#include "platform/BitmapFile.h"

#include <cstring>

#include "platform/Exceptions.h"
#include "platform/FileWriter.h"
#include "platform/Memory.h"

namespace {

constexpr std::uint32_t FileHeaderBytes = 14;
constexpr std::uint32_t InfoHeaderBytes = 40;

// Stores the lowest byte first whatever the machine's own order: 54 in four bytes becomes 54, 0,
// 0, 0.
void PutLittle(std::uint8_t* Out, std::size_t At, std::uint32_t Value, int Bytes) {
  for (int Byte = 0; Byte < Bytes; ++Byte) Out[At + Byte] = static_cast<std::uint8_t>(Value >> (8 * Byte));
}

}  // namespace

std::uint32_t BitmapFileBytes(std::int32_t Width, std::int32_t Height) {
  const std::uint64_t PixelBytes =
      CheckedArea(TBitmap24::StrideFor(Width), static_cast<std::uint64_t>(Height), 1);
  // The sum is made in 64 bits, so it cannot wrap before the comparison. A 2 x 2 raster has a
  // stride of 8 and gives 54 + 16 = 70.
  const std::uint64_t FileBytes = FileHeaderBytes + InfoHeaderBytes + PixelBytes;
  if (FileBytes > UINT32_MAX) Fail(TMessage::BitmapTooLarge);
  return static_cast<std::uint32_t>(FileBytes);
}

void SaveBitmapFile(const TBitmap24& Bitmap, const std::string& FileName) {
  const std::uint32_t Stride = Bitmap.RowStrideBytes();
  const std::uint32_t FileBytes = BitmapFileBytes(Bitmap.Width(), Bitmap.Height());
  const std::uint32_t Offset = FileHeaderBytes + InfoHeaderBytes;
  const auto File = AllocateBytes(FileBytes);
  // Header fields not set below rely on this zero, among them the compression field, where 0 means
  // plain pixels.
  std::memset(File.get(), 0, Offset);
  File[0] = 'B';
  File[1] = 'M';
  PutLittle(File.get(), 2, FileBytes, 4);
  PutLittle(File.get(), 10, Offset, 4);
  PutLittle(File.get(), 14, InfoHeaderBytes, 4);
  PutLittle(File.get(), 18, static_cast<std::uint32_t>(Bitmap.Width()), 4);
  PutLittle(File.get(), 22, static_cast<std::uint32_t>(Bitmap.Height()), 4);  // positive: bottom-up
  PutLittle(File.get(), 26, 1, 2);                                            // planes
  PutLittle(File.get(), 28, 24, 2);                                           // bits per pixel
  PutLittle(File.get(), 34, FileBytes - Offset, 4);
  // The storage lies bottom-up already: the last row of the picture first.
  for (std::int32_t Row = Bitmap.Height() - 1, Line = 0; Row >= 0; --Row, ++Line)
    std::memcpy(File.get() + Offset + static_cast<std::uint64_t>(Line) * Stride,
                Bitmap.ScanLine(Row), Stride);
  WriteFileWhole(FileName, {File.get(), FileBytes});
}
