#pragma once
// Small PNG files made in code for the reader's tests and the fuzzer's seeds:
// valid pictures from the project's own writer, and hand-assembled chunk
// sequences for the damaged and forbidden ones.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "picture/PngWriter.h"
#include "platform/Messages.h"

using TBytes = std::vector<std::uint8_t>;

// Length, type, data and the CRC of type and data.
TBytes Chunk(std::string_view Type, const TBytes& Data);
// The same with a CRC that does not match.
TBytes ChunkWithBadCrc(std::string_view Type, const TBytes& Data);
// The signature followed by the chunks.
TBytes PngFile(const std::vector<TBytes>& Chunks);
TBytes IhdrData(std::uint32_t Width, std::uint32_t Height, std::uint8_t BitDepth,
                std::uint8_t ColourType, std::uint8_t Interlace = 0, std::uint8_t Compression = 0);
TBytes BigEndian32(std::uint32_t Value);
TBytes Deflated(const TBytes& Raw);
// A zlib stream made with the given level, window size and strategy.
TBytes DeflatedWith(const TBytes& Raw, int Level, int WindowBits, int Strategy);
TBytes Concat(const std::vector<TBytes>& Parts);

// A file split back into its chunks (type and data), for patching.
struct TFileChunk {
  std::string Type;
  TBytes Data;
};
std::vector<TFileChunk> ChunksOf(const TBytes& File);
TBytes Reassemble(const std::vector<TFileChunk>& Chunks);
// The file with its image data carried by IDAT chunks of at most PieceBytes.
TBytes WithImageDataSplit(const TBytes& File, std::size_t PieceBytes);

// A picture with distinct pixel values for the header's colour type and
// depth, a palette of 2^depth entries for colour type 3.
TPngImage PatternImage(std::uint32_t Width, std::uint32_t Height, std::uint8_t BitDepth,
                       std::uint8_t ColourType, bool Interlaced = false);

// Every colour type and bit depth the format allows.
struct TPngFormat {
  std::uint8_t ColourType, BitDepth;
};
std::vector<TPngFormat> AllFormats();
// A test name such as "Type3Depth4".
std::string FormatName(const TPngFormat& Format);

// A file the reader refuses, and the exact message it must give.
struct TBadPng {
  std::string Name;
  TBytes File;
  std::string Message;
  bool AtDraw = false;  // refused when drawn rather than when loaded
};
std::vector<TBadPng> RefusalCases();

// Valid files of every colour type and depth, plain and interlaced, with
// ancillary chunks, named for the seed corpus.
struct TNamedPng {
  std::string Name;
  TBytes File;
};
std::vector<TNamedPng> AcceptedSamples();
