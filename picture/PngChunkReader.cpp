/*
 * Walks a PNG byte source chunk by chunk, carrying the count of unread data bytes and a running
 * CRC from call to call. After ReadSignature, each chunk starts with BeginChunk and ends either
 * with EndChunk, once all its data has been read, or with SkipChunk. A source that runs dry inside
 * a chunk is reported as a CRC error.
 */
#include "picture/PngChunkReader.h"

#include <isa-l/crc.h>

#include <algorithm>
#include <cstring>

#include "picture/PngBytes.h"
#include "picture/VectorState.h"
#include "platform/Exceptions.h"

namespace {

constexpr std::uint8_t Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// zlib's CRC-32, the one PNG uses, worked out by ISA-L with carry-less
// multiplication: a tenth of the time of zlib's own over the image data.
std::uint32_t UpdateCrc(std::uint32_t Crc, const std::uint8_t* Bytes, std::size_t Count) {
  const std::uint32_t Updated = crc32_gzip_refl(Crc, Bytes, Count);
  ClearUpperVectorHalves();
  return Updated;
}

}  // namespace

void TChunkReader::ReadSignature() {
  std::uint8_t Bytes[8];
  if (FSource.Read(Bytes, 8) != 8 || std::memcmp(Bytes, Signature, 8) != 0)
    Fail(TMessage::PngInvalidHeader);
}

void TChunkReader::BeginChunk() {
  std::uint8_t Head[8];
  const std::size_t Got = FSource.Read(Head, 8);
  if (Got == 0) Fail(TMessage::PngUnexpectedEnd);
  if (Got < 8) Fail(TMessage::PngCrcError);
  FLength = FDataLeft = BigEndian32(Head);
  std::memcpy(FType.data(), Head + 4, 4);
  // The CRC covers the type but not the length, so it starts at the fifth byte.
  FCrc = UpdateCrc(0, Head + 4, 4);
}

std::span<const std::uint8_t> TChunkReader::NextDataPiece() {
  if (FDataLeft == 0) return {};
  std::span<const std::uint8_t> Piece = FSource.Peek();
  if (Piece.empty()) Fail(TMessage::PngCrcError);
  // Peek may offer bytes beyond this chunk; the cut leaves the stored CRC and the next chunk in
  // the source.
  Piece = Piece.first(std::min<std::size_t>(Piece.size(), FDataLeft));
  FSource.Consume(Piece.size());
  FDataLeft -= static_cast<std::uint32_t>(Piece.size());
  FCrc = UpdateCrc(FCrc, Piece.data(), Piece.size());
  return Piece;
}

std::span<const std::uint8_t> TChunkReader::ReadData(std::span<std::uint8_t> Kept) {
  std::size_t KeptBytes = 0;
  // The loop goes on when Kept is full, with Take at 0, because EndChunk needs the CRC of all the
  // data.
  for (auto Piece = NextDataPiece(); !Piece.empty(); Piece = NextDataPiece()) {
    const std::size_t Take = std::min(Piece.size(), Kept.size() - KeptBytes);
    if (Take > 0) std::memcpy(Kept.data() + KeptBytes, Piece.data(), Take);
    KeptBytes += Take;
  }
  return Kept.first(KeptBytes);
}

void TChunkReader::EndChunk() {
  std::uint8_t Stored[4];
  if (FSource.Read(Stored, 4) != 4 || BigEndian32(Stored) != FCrc) Fail(TMessage::PngCrcError);
}

void TChunkReader::SkipChunk() {
  // In 32 bits, a length of 0xFFFFFFFF plus the four CRC bytes would wrap to 3.
  std::uint64_t Left = std::uint64_t(FDataLeft) + 4;
  while (Left > 0) {
    const std::span<const std::uint8_t> Piece = FSource.Peek();
    if (Piece.empty()) Fail(TMessage::PngCrcError);
    const std::size_t Take = static_cast<std::size_t>(std::min<std::uint64_t>(Piece.size(), Left));
    FSource.Consume(Take);
    Left -= Take;
  }
  FDataLeft = 0;
}
