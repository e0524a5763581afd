/*
 * Turns fuzz bytes into a PNG whose framing holds together whatever the bytes are. Input that
 * already starts with the signature comes back unchanged, its own CRCs included. Otherwise the
 * leading bytes choose the header and the rest is cut into IDAT chunks unaltered, so it need not
 * be a sound zlib stream.
 */
#include "InflateWrapping.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <iterator>

namespace {

constexpr std::array<std::uint8_t, 8> Signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

struct TFormat {
  std::uint8_t ColourType, BitDepth;
};

// The pairs the PNG standard allows. A parameter byte picks one by remainder: 17 gives index 2,
// grey at 4 bits.
constexpr std::array<TFormat, 15> Formats = {{{0, 1}, {0, 2}, {0, 4}, {0, 8}, {0, 16},
                                              {2, 8}, {2, 16}, {3, 1}, {3, 2}, {3, 4},
                                              {3, 8}, {4, 8}, {4, 16}, {6, 8}, {6, 16}}};

void PutBigEndian(TBytes& File, std::uint32_t Value) {
  for (int Shift = 24; Shift >= 0; Shift -= 8) File.push_back(static_cast<std::uint8_t>(Value >> Shift));
}

void PutChunk(TBytes& File, const char* Type, std::span<const std::uint8_t> Data) {
  PutBigEndian(File, static_cast<std::uint32_t>(Data.size()));
  const std::size_t TypeAt = File.size();
  File.insert(File.end(), Type, Type + 4);
  File.insert(File.end(), Data.begin(), Data.end());
  // The CRC covers type and data but not the length, hence the start at TypeAt.
  const uLong Crc = crc32(0, File.data() + TypeAt, static_cast<uInt>(File.size() - TypeAt));
  PutBigEndian(File, static_cast<std::uint32_t>(Crc));
}

}  // namespace

TBytes PngFileFor(std::span<const std::uint8_t> Input) {
  if (Input.size() >= Signature.size() && std::equal(Signature.begin(), Signature.end(), Input.begin()))
    return TBytes(Input.begin(), Input.end());
  // Input shorter than this leaves zeros here and an empty stream, which yields no IDAT at all.
  std::array<std::uint8_t, WrappingParameterBytes> Parameters{};
  std::copy_n(Input.begin(), std::min(Input.size(), Parameters.size()), Parameters.begin());
  const std::span<const std::uint8_t> Stream = Input.subspan(std::min(Input.size(), Parameters.size()));
  const TFormat Format = Formats[Parameters[0] % Formats.size()];
  // Never zero, or the IDAT loop would not advance: byte 5 gives 33 bytes and interlacing, 255
  // gives 2033.
  const std::size_t ChunkBytes = 1 + (Parameters[3] >> 1) * 16u;

  TBytes File(Signature.begin(), Signature.end());
  TBytes Header;
  PutBigEndian(Header, 1 + Parameters[1] % 64u);
  PutBigEndian(Header, 1 + Parameters[2] % 64u);
  Header.insert(Header.end(), {Format.BitDepth, Format.ColourType, 0, 0, std::uint8_t(Parameters[3] & 1)});
  PutChunk(File, "IHDR", Header);
  if (Format.ColourType == 3) {
    // With 256 entries, even an 8-bit index always finds a colour.
    TBytes Palette(256 * 3);
    for (std::size_t At = 0; At < Palette.size(); ++At) Palette[At] = static_cast<std::uint8_t>(At * 7);
    PutChunk(File, "PLTE", Palette);
  }
  for (std::size_t At = 0; At < Stream.size(); At += ChunkBytes)
    PutChunk(File, "IDAT", Stream.subspan(At, std::min(ChunkBytes, Stream.size() - At)));
  PutChunk(File, "IEND", {});
  return File;
}
