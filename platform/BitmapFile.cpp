#include "platform/BitmapFile.h"

#include <cstring>
#include <vector>

#include "platform/FileWriter.h"
#include "platform/Memory.h"

namespace {

constexpr std::uint32_t FileHeaderBytes = 14;
constexpr std::uint32_t InfoHeaderBytes = 40;

void PutLittle(std::vector<std::uint8_t>& Out, std::size_t At, std::uint32_t Value, int Bytes) {
  for (int Byte = 0; Byte < Bytes; ++Byte) Out[At + Byte] = static_cast<std::uint8_t>(Value >> (8 * Byte));
}

}  // namespace

void SaveBitmapFile(const TBitmap24& Bitmap, const std::string& FileName) {
  const std::uint32_t Stride = Bitmap.RowStrideBytes();
  const std::uint64_t PixelBytes =
      CheckedArea(Stride, static_cast<std::uint64_t>(Bitmap.Height()), 1);
  const std::uint64_t Offset = FileHeaderBytes + InfoHeaderBytes;
  std::vector<std::uint8_t> File(Offset + PixelBytes, 0);
  File[0] = 'B';
  File[1] = 'M';
  PutLittle(File, 2, static_cast<std::uint32_t>(File.size()), 4);
  PutLittle(File, 10, static_cast<std::uint32_t>(Offset), 4);
  PutLittle(File, 14, InfoHeaderBytes, 4);
  PutLittle(File, 18, static_cast<std::uint32_t>(Bitmap.Width()), 4);
  PutLittle(File, 22, static_cast<std::uint32_t>(Bitmap.Height()), 4);  // positive: bottom-up
  PutLittle(File, 26, 1, 2);                                            // planes
  PutLittle(File, 28, 24, 2);                                           // bits per pixel
  PutLittle(File, 34, static_cast<std::uint32_t>(PixelBytes), 4);
  // The storage lies bottom-up already: the last row of the picture first.
  for (std::int32_t Row = Bitmap.Height() - 1, Line = 0; Row >= 0; --Row, ++Line)
    std::memcpy(File.data() + Offset + static_cast<std::uint64_t>(Line) * Stride,
                Bitmap.ScanLine(Row), Stride);
  WriteFileWhole(FileName, File);
}
