#pragma once
// The picture header (IHDR) and the geometry of the rows it implies.
#include <cstddef>
#include <cstdint>
#include <span>

struct TPngHeader {
  std::uint32_t Width = 0, Height = 0;
  std::uint8_t BitDepth = 0;
  std::uint8_t ColourType = 0;
  bool Interlaced = false;
};

// Parses IHDR data whose CRC has been checked. Raises, in this order, the
// corrupted-header, size, compression, interlace messages, then the reader's
// own refusals of a colour type and depth that do not go together and of a
// picture without pixels (both forbidden by the format, and a zero-sized or
// mis-sized row would otherwise reach the row arithmetic).
TPngHeader ParsePngHeader(std::span<const std::uint8_t> Data);

std::uint32_t SamplesPerPixel(std::uint8_t ColourType);
std::uint32_t BitsPerPixel(const TPngHeader& Header);

// Bytes of one filtered row without its filter byte; at most 524,280 for a
// 65535-pixel row of 64-bit pixels, so no overflow is possible.
std::size_t PackedRowBytes(std::uint32_t Width, std::uint32_t BitsPerPixel);

// One sub-image of the stored rows: the whole picture, or one Adam7 pass.
struct TPngPass {
  std::uint32_t FirstColumn, FirstRow, ColumnStep, RowStep;
  std::uint32_t Width, Height;  // 0 when the pass holds no pixel
};

// The passes in stream order: one for a plain picture, seven for Adam7.
std::span<const TPngPass> PassesOf(const TPngHeader& Header, std::span<TPngPass, 7> Storage);

// Bytes of the whole decompressed image data, filter bytes included.
std::uint64_t ImageDataBytes(const TPngHeader& Header);
