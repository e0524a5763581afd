/*
 * Turns IHDR bytes into a checked header and works out the size and placement of the stored rows.
 * The row arithmetic relies on the limits ParsePngHeader sets on sides and depth, so parsing comes
 * first. PassesOf describes the picture as one pass or seven, and ImageDataBytes adds up the rows
 * of those passes.
 */
#include "picture/PngHeader.h"

#include <array>

#include "picture/PngBytes.h"
#include "platform/Exceptions.h"

namespace {

bool DepthAllowed(std::uint8_t ColourType, std::uint8_t BitDepth) {
  switch (ColourType) {
    case 0: return BitDepth == 1 || BitDepth == 2 || BitDepth == 4 || BitDepth == 8 || BitDepth == 16;
    case 3: return BitDepth == 1 || BitDepth == 2 || BitDepth == 4 || BitDepth == 8;
    case 2: case 4: case 6: return BitDepth == 8 || BitDepth == 16;
    default: return false;
  }
}

struct TPassPattern { std::uint32_t FirstColumn, FirstRow, ColumnStep, RowStep; };
// The second pass, for example, takes columns 4, 12, 20 of rows 0, 8, 16 and so on; together the
// seven cover each pixel exactly once.
constexpr TPassPattern Adam7[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                  {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
constexpr TPassPattern Whole[] = {{0, 0, 1, 1}};

// Counts First, First + Step and so on below Size, rounding up: First 4, Step 8 and Size 13 give
// (13 - 4 + 7) / 8 = 2, for columns 4 and 12. The test keeps the unsigned subtraction from
// wrapping.
std::uint32_t CountFrom(std::uint32_t First, std::uint32_t Step, std::uint32_t Size) {
  return First < Size ? (Size - First + Step - 1) / Step : 0;
}

}  // namespace

TPngHeader ParsePngHeader(std::span<const std::uint8_t> Data) {
  if (Data.size() < 13) Fail(TMessage::PngIhdrCorrupted);
  TPngHeader Header;
  Header.Width = BigEndian32(Data.data());
  Header.Height = BigEndian32(Data.data() + 4);
  Header.BitDepth = Data[8];
  Header.ColourType = Data[9];
  if (Header.Width > 65535 || Header.Height > 65535) Fail(TMessage::PngSizeExceeded);
  if (Data[10] != 0) Fail(TMessage::PngUnknownCompression);
  // Data[11], the filter method, is deliberately not checked.
  if (Data[12] > 1) Fail(TMessage::PngUnknownInterlace);
  Header.Interlaced = Data[12] == 1;
  if (!DepthAllowed(Header.ColourType, Header.BitDepth)) Fail(TMessage::PngBadColourTypeDepth);
  if (Header.Width == 0 || Header.Height == 0) Fail(TMessage::PngZeroSize);
  return Header;
}

std::uint32_t SamplesPerPixel(std::uint8_t ColourType) {
  switch (ColourType) {
    case 2: return 3;
    case 4: return 2;
    case 6: return 4;
    default: return 1;
  }
}

std::uint32_t BitsPerPixel(const TPngHeader& Header) {
  return SamplesPerPixel(Header.ColourType) * Header.BitDepth;
}

std::size_t PackedRowBytes(std::uint32_t Width, std::uint32_t BitsPerPixel) {
  // Rounds up to whole bytes: 10 pixels of 1 bit give (10 + 7) / 8 = 2.
  return static_cast<std::size_t>((std::uint64_t(Width) * BitsPerPixel + 7) / 8);
}

std::span<const TPngPass> PassesOf(const TPngHeader& Header, std::span<TPngPass, 7> Storage) {
  const std::span<const TPassPattern> Patterns =
      Header.Interlaced ? std::span<const TPassPattern>(Adam7) : std::span<const TPassPattern>(Whole);
  for (std::size_t I = 0; I < Patterns.size(); ++I) {
    const TPassPattern& P = Patterns[I];
    const std::uint32_t W = CountFrom(P.FirstColumn, P.ColumnStep, Header.Width);
    const std::uint32_t H = CountFrom(P.FirstRow, P.RowStep, Header.Height);
    // A pass that lacks columns or rows gets 0 for both. In a 1 x 1 picture the second pass has
    // one row but no column, and without this ImageDataBytes would count a filter byte for it.
    Storage[I] = {P.FirstColumn, P.FirstRow, P.ColumnStep, P.RowStep, H ? W : 0, W ? H : 0};
  }
  return Storage.first(Patterns.size());
}

std::uint64_t ImageDataBytes(const TPngHeader& Header) {
  std::array<TPngPass, 7> Storage;
  std::uint64_t Bytes = 0;
  for (const TPngPass& Pass : PassesOf(Header, Storage))
    Bytes += std::uint64_t(Pass.Height) * (1 + PackedRowBytes(Pass.Width, BitsPerPixel(Header)));
  return Bytes;
}
