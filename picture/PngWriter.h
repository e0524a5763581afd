#pragma once
// A plain PNG writer: the spiral encoder, the decoder's debug dump and the
// reader's tests build their pictures with it.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct TPngImage {
  std::uint32_t Width = 0, Height = 0;
  std::uint8_t BitDepth = 8;     // 1, 2, 4, 8, 16
  std::uint8_t ColourType = 2;   // 0, 2, 3, 4, 6
  bool Interlaced = false;       // Adam7
  std::vector<std::uint8_t> Pixels;   // rows top-down, packed as PNG stores them, no filter byte
  std::vector<std::array<std::uint8_t, 3>> Palette;  // PLTE entries (colour type 3)
  struct TChunk { std::string Type; std::vector<std::uint8_t> Data; };
  std::vector<TChunk> ChunksBeforeImageData;  // e.g. gAMA, tRNS, tEXt, written in order
};

// The whole file: signature, IHDR, the extra chunks in their order with PLTE
// (when there is a palette) just before the first of tRNS, bKGD and hIST or
// else after them all, one IDAT, IEND. Each row gets the filter that leaves
// the smallest sum of absolute byte values. Raises std::invalid_argument when
// Pixels does not hold exactly the rows that the header describes.
std::vector<std::uint8_t> EncodePng(const TPngImage& Image);

// EncodePng written through WriteFileWhole, so a failed save keeps an old file.
void SavePngFile(const TPngImage& Image, const std::string& FileName);
