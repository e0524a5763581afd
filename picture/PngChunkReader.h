#pragma once
// The chunk framing: signature, length, type, data, CRC. Every piece is read
// as it is needed, so a forged length costs nothing until its bytes are
// actually there.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "picture/PngSource.h"

class TChunkReader {
 public:
  explicit TChunkReader(TPngSource& Source) : FSource(Source) {}

  // Raises the invalid-header message unless the eight signature bytes are there.
  void ReadSignature();

  // Reads the next chunk's length and type. Raises the unexpected-end
  // message when no byte at all is left, and the CRC message when the file
  // ends inside the eight bytes.
  void BeginChunk();
  std::string_view Type() const { return {FType.data(), 4}; }
  std::uint32_t Length() const { return FLength; }

  // The next piece of the chunk's data, empty once all of it has been read;
  // valid until the next call. Raises the CRC message when the file ends
  // inside the data.
  std::span<const std::uint8_t> NextDataPiece();

  // Reads the rest of the data, keeping at most Kept.size() bytes of it from
  // its start; returns the kept part.
  std::span<const std::uint8_t> ReadData(std::span<std::uint8_t> Kept);

  // Reads the CRC and raises the CRC message unless it matches the type and
  // the data. Call once the data has been read.
  void EndChunk();

  // Passes over the rest of the chunk, data and CRC, without checking it.
  void SkipChunk();

 private:
  TPngSource& FSource;
  std::array<char, 4> FType{};
  std::uint32_t FLength = 0;
  std::uint32_t FDataLeft = 0;
  std::uint32_t FCrc = 0;
};
