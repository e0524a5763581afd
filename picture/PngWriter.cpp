/*
 * EncodePng turns packed pixel rows into a whole PNG file in memory. The pixels pass through
 * FilteredStream, which splits them into passes and filters each row, then through Deflate, and
 * end up in a single IDAT chunk. Chunks are appended through AppendChunk, which adds the length
 * and checksum, so the order of those calls is the order in the file. SavePngFile has all the
 * bytes ready before it asks for a file to be written.
 */
#include "picture/PngWriter.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "picture/PngHeader.h"
#include "platform/FileWriter.h"

namespace {

// A middle level: a 2048 x 2048 photo packs well within a second.
constexpr int CompressionLevel = 5;

TPngHeader HeaderOf(const TPngImage& Image) {
  const std::uint8_t Type = Image.ColourType;
  // Checked before the header is used, because the number of bits per pixel depends on the type.
  // PNG defines no types 1 and 5.
  if (Type != 0 && Type != 2 && Type != 3 && Type != 4 && Type != 6)
    throw std::invalid_argument("EncodePng: unknown colour type");
  return TPngHeader{Image.Width, Image.Height, Image.BitDepth, Type, Image.Interlaced};
}

void AppendBigEndian(std::vector<std::uint8_t>& Out, std::uint32_t Value) {
  for (int Shift = 24; Shift >= 0; Shift -= 8) Out.push_back(static_cast<std::uint8_t>(Value >> Shift));
}

void AppendChunk(std::vector<std::uint8_t>& Out, const std::string& Type,
                 const std::vector<std::uint8_t>& Data) {
  // The format leaves exactly four bytes for the type; another length would shift the data and
  // checksum away from where a reader looks for them.
  if (Type.size() != 4) throw std::invalid_argument("EncodePng: chunk type is not four letters");
  AppendBigEndian(Out, static_cast<std::uint32_t>(Data.size()));
  // The checksum covers the type and the data but not the length, so its start is noted after the
  // length is written. It is an index and not a pointer because the inserts may move the buffer.
  const std::size_t TypeStart = Out.size();
  Out.insert(Out.end(), Type.begin(), Type.end());
  Out.insert(Out.end(), Data.begin(), Data.end());
  const uLong Crc = crc32(0L, Out.data() + TypeStart, static_cast<uInt>(Out.size() - TypeStart));
  AppendBigEndian(Out, static_cast<std::uint32_t>(Crc));
}

// The chunks that the format places after PLTE; all others go before it.
bool FollowsPalette(const std::string& Type) { return Type == "tRNS" || Type == "bKGD" || Type == "hIST"; }

std::uint8_t Paeth(int Left, int Up, int UpLeft) {
  // With Left 10, Up 20 and UpLeft 12 the estimate is 18, the distances are 8, 2 and 6, and Up is
  // chosen. Ties go to Left, then to Up; a PNG decoder breaks them the same way, so the order of
  // the tests must stay.
  const int Estimate = Left + Up - UpLeft;
  const int ToLeft = std::abs(Estimate - Left), ToUp = std::abs(Estimate - Up),
            ToUpLeft = std::abs(Estimate - UpLeft);
  if (ToLeft <= ToUp && ToLeft <= ToUpLeft) return static_cast<std::uint8_t>(Left);
  if (ToUp <= ToUpLeft) return static_cast<std::uint8_t>(Up);
  return static_cast<std::uint8_t>(UpLeft);
}

// Appends the filter byte and the filtered row; Previous is empty for the
// first row of a pass.
void AppendFilteredRow(std::vector<std::uint8_t>& Out, const std::uint8_t* Row,
                       const std::uint8_t* Previous, std::size_t RowBytes, std::size_t Step) {
  std::vector<std::uint8_t> Best, Candidate(RowBytes);
  std::uint64_t BestCost = UINT64_MAX;
  std::uint8_t BestType = 0;
  // Tries all five PNG filters on the row and keeps the cheapest. Neighbours outside the row or
  // above the pass count as 0, as they do in a decoder.
  for (std::uint8_t Type = 0; Type <= 4; ++Type) {
    std::uint64_t Cost = 0;
    for (std::size_t I = 0; I < RowBytes; ++I) {
      const int Left = I >= Step ? Row[I - Step] : 0;
      const int Up = Previous ? Previous[I] : 0;
      const int UpLeft = Previous && I >= Step ? Previous[I - Step] : 0;
      int Predicted = 0;
      switch (Type) {
        case 1: Predicted = Left; break;
        case 2: Predicted = Up; break;
        case 3: Predicted = (Left + Up) / 2; break;
        case 4: Predicted = Paeth(Left, Up, UpLeft); break;
      }
      // The difference wraps modulo 256, which a decoder undoes by adding the same prediction. Its
      // cost is its distance from 0 as a signed byte: 3 predicted as 5 gives 254, which costs 2.
      const auto Value = static_cast<std::uint8_t>(Row[I] - Predicted);
      Candidate[I] = Value;
      Cost += Value < 128 ? Value : 256 - Value;
    }
    // The strict comparison keeps the lowest filter number on a tie. Even an empty row beats the
    // starting cost, so type 0 is then chosen.
    if (Cost < BestCost) {
      BestCost = Cost;
      BestType = Type;
      Best = Candidate;
    }
  }
  Out.push_back(BestType);
  Out.insert(Out.end(), Best.begin(), Best.end());
}

// Copies one pixel of BitsPerPixel bits from bit offset From of Source to
// bit offset To of Target (which starts zeroed).
void CopyPixelBits(const std::uint8_t* Source, std::uint64_t From, std::uint8_t* Target,
                   std::uint64_t To, std::uint32_t BitsPerPixel) {
  if (BitsPerPixel >= 8) {
    std::copy_n(Source + From / 8, BitsPerPixel / 8, Target + To / 8);
    return;
  }
  const unsigned Mask = (1u << BitsPerPixel) - 1;
  // The leftmost pixel lies in a byte's highest bits. With 2 bits per pixel and From 10, the pixel
  // is in byte 1 and is shifted right by 8 - 2 - 2 = 4.
  const unsigned Value = (Source[From / 8] >> (8 - BitsPerPixel - From % 8)) & Mask;
  // The OR can only set bits, so neighbours in the same byte survive, but a bit left over from an
  // earlier row would too.
  Target[To / 8] = static_cast<std::uint8_t>(Target[To / 8] | (Value << (8 - BitsPerPixel - To % 8)));
}

std::vector<std::uint8_t> FilteredStream(const TPngImage& Image, const TPngHeader& Header) {
  const std::uint32_t Bits = BitsPerPixel(Header);
  const std::size_t FullRowBytes = PackedRowBytes(Image.Width, Bits);
  // The filters compare bytes one whole pixel apart, 3 for 24 bits. Pixels smaller than a byte use
  // the byte before instead, hence the minimum of 1.
  const std::size_t Step = std::max<std::size_t>(1, Bits / 8);
  std::vector<std::uint8_t> Out;
  std::array<TPngPass, 7> Storage;
  for (const TPngPass& Pass : PassesOf(Header, Storage)) {
    const std::size_t RowBytes = PackedRowBytes(Pass.Width, Bits);
    // Previous starts empty in each pass, so a pass's first row is never predicted from the last
    // row of the pass before it.
    std::vector<std::uint8_t> Row(RowBytes), Previous;
    for (std::uint32_t Y = 0; Y < Pass.Height; ++Y) {
      // Pass rows are picked from the full picture: row Y of the pass is picture row FirstRow + Y
      // * RowStep, and its columns are spaced in the same way.
      const std::uint8_t* Source = Image.Pixels.data() + (Pass.FirstRow + std::size_t(Y) * Pass.RowStep) * FullRowBytes;
      std::fill(Row.begin(), Row.end(), 0);
      for (std::uint32_t X = 0; X < Pass.Width; ++X)
        CopyPixelBits(Source, std::uint64_t(Pass.FirstColumn + X * Pass.ColumnStep) * Bits, Row.data(),
                      std::uint64_t(X) * Bits, Bits);
      AppendFilteredRow(Out, Row.data(), Previous.empty() ? nullptr : Previous.data(), RowBytes, Step);
      Previous = Row;
    }
  }
  return Out;
}

std::vector<std::uint8_t> Deflate(const std::vector<std::uint8_t>& Raw) {
  // compressBound gives the worst case, so the output always fits. compress2 takes Size as the
  // room available and sets it to the bytes used, to which the buffer is then cut.
  uLongf Size = compressBound(static_cast<uLong>(Raw.size()));
  std::vector<std::uint8_t> Packed(Size);
  if (compress2(Packed.data(), &Size, Raw.data(), static_cast<uLong>(Raw.size()), CompressionLevel) != Z_OK)
    throw std::runtime_error("EncodePng: deflate failed");
  Packed.resize(Size);
  return Packed;
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const TPngImage& Image) {
  const TPngHeader Header = HeaderOf(Image);
  // The row copying does no bounds checks of its own and relies on this exact size.
  if (Image.Pixels.size() != PackedRowBytes(Image.Width, BitsPerPixel(Header)) * std::size_t(Image.Height))
    throw std::invalid_argument("EncodePng: pixel bytes do not match the header");

  std::vector<std::uint8_t> Out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> HeaderData;
  AppendBigEndian(HeaderData, Image.Width);
  AppendBigEndian(HeaderData, Image.Height);
  // The two zeros are the compression and filter methods, for which PNG defines no other value.
  HeaderData.insert(HeaderData.end(), {Image.BitDepth, Image.ColourType, 0, 0, std::uint8_t(Image.Interlaced ? 1 : 0)});
  AppendChunk(Out, "IHDR", HeaderData);
  std::vector<std::uint8_t> Entries;
  for (const auto& Entry : Image.Palette) Entries.insert(Entries.end(), Entry.begin(), Entry.end());
  // An empty palette counts as written already, so no PLTE chunk appears.
  bool PaletteWritten = Image.Palette.empty();
  for (const auto& Chunk : Image.ChunksBeforeImageData) {
    if (!PaletteWritten && FollowsPalette(Chunk.Type)) {
      AppendChunk(Out, "PLTE", Entries);
      PaletteWritten = true;
    }
    AppendChunk(Out, Chunk.Type, Chunk.Data);
  }
  if (!PaletteWritten) AppendChunk(Out, "PLTE", Entries);
  AppendChunk(Out, "IDAT", Deflate(FilteredStream(Image, Header)));
  AppendChunk(Out, "IEND", {});
  return Out;
}

void SavePngFile(const TPngImage& Image, const std::string& FileName) {
  WriteFileWhole(FileName, EncodePng(Image));
}
