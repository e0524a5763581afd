/*
 * Builds PNG files byte by byte for the reader's tests: valid ones, ones laid out in unusual ways
 * and ones with a chosen fault. Chunk and its variants frame data with length, type and CRC, and
 * PngFile puts the signature in front. An existing file is altered by taking it apart with
 * ChunksOf, changing the chunk data and joining it again with Reassemble, which computes fresh
 * CRCs. PatternImage supplies pixels, while RefusalCases and AcceptedSamples collect finished
 * files, the refused ones with the message each must produce.
 */
#include "PngFixtures.h"

#include <zlib.h>

#include <stdexcept>

namespace {

constexpr std::uint8_t Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// The CRC covers the type and the data but not the length field. Type must have at least four
// characters, as exactly four are read from it.
std::uint32_t CrcOf(std::string_view Type, const TBytes& Data) {
  // zlib takes a null buffer, as an empty vector may give, as a request for the initial value.
  uLong Crc = crc32(0L, reinterpret_cast<const Bytef*>(Type.data()), 4);
  if (!Data.empty()) Crc = crc32(Crc, Data.data(), static_cast<uInt>(Data.size()));
  return static_cast<std::uint32_t>(Crc);
}

// Takes the CRC as given instead of computing it, so that Chunk and ChunkWithBadCrc can share the
// layout.
TBytes ChunkWithCrc(std::string_view Type, const TBytes& Data, std::uint32_t Crc) {
  return Concat({BigEndian32(static_cast<std::uint32_t>(Data.size())), TBytes(Type.begin(), Type.end()),
                 Data, BigEndian32(Crc)});
}

std::uint32_t ReadBigEndian32(const TBytes& Bytes, std::size_t At) {
  return std::uint32_t(Bytes.at(At)) << 24 | std::uint32_t(Bytes.at(At + 1)) << 16 |
         std::uint32_t(Bytes.at(At + 2)) << 8 | Bytes.at(At + 3);
}

// The reader's texts, written out here as the user must see them.
const std::string InvalidHeader =
    "The file being readed is not a valid \"Portable Network Graphics\" image because it contains an "
    "invalid header. This file may be corruped, try obtaining it again.";
const std::string UnexpectedEnd =
    "This \"Portable Network Graphics\" image is invalid because the decoder found an unexpected end "
    "of the file.";
const std::string IhdrNotFirst =
    "This \"Portable Network Graphics\" image is not supported or it might be invalid.\r\n(IHDR chunk is "
    "not the first)";
const std::string CrcError =
    "This \"Portable Network Graphics\" image is not valid because it contains invalid pieces of data "
    "(crc error)";
const std::string IhdrCorrupted =
    "The \"Portable Network Graphics\" image could not be loaded because one of its main piece of data "
    "(ihdr) might be corrupted";
const std::string SizeExceeded =
    "This \"Portable Network Graphics\" image is not supported because either it's width or height "
    "exceeds the maximum size, which is 65535 pixels length.";
const std::string UnknownCompression =
    "This \"Portable Network Graphics\" image is encoded with an unknown compression scheme which could "
    "not be decoded.";
const std::string UnknownInterlace =
    "This \"Portable Network Graphics\" image uses an unknown interlace scheme which could not be "
    "decoded.";
const std::string UnknownCritical =
    "This \"Portable Network Graphics\" image contains an unknown critical part which could not be "
    "decoded.";
const std::string InvalidPalette = "The \"Portable Network Graphics\" image contains an invalid palette.";
const std::string MissingParts =
    "This \"Portable Network Graphics\" image is invalid because it has missing image parts.";
// Only a beginning: the cases append zlib's own description, such as "data error (-3)".
const std::string BadCompressedData =
    "Could not decompress the image because it contains invalid compressed data.\r\n Description: ";
const std::string NoData = "This \"Portable Network Graphics\" image contains no data.";
const std::string NoSuchEntry = "There is no such palette entry.";

// Fetches the text from the program's message table, so cases using it check which message appears
// and not its wording, unlike the texts spelled out above.
std::string Own(TMessage Which) { return std::string(MessageText(Which)); }

// Interlace comes before Compression in the parameters, though the file stores them the other way
// round: Ihdr(2, 2, 8, 2, 0, 1) asks for compression method 1.
TBytes Ihdr(std::uint32_t Width, std::uint32_t Height, std::uint8_t Depth, std::uint8_t Type,
            std::uint8_t Interlace = 0, std::uint8_t Compression = 0) {
  return Chunk("IHDR", IhdrData(Width, Height, Depth, Type, Interlace, Compression));
}

TBytes Iend() { return Chunk("IEND", {}); }

// A 2 x 2 truecolour picture's filtered rows.
TBytes SmallRows() { return {0, 1, 2, 3, 4, 5, 6, 1, 10, 20, 30, 1, 1, 1}; }
// The second row has filter byte 1, which adds the pixel to the left, so 10, 20, 30 followed by 1,
// 1, 1 decodes to a second pixel of 11, 21, 31.
TBytes SmallIdat() { return Chunk("IDAT", Deflated(SmallRows())); }

// A 2 x 1 palette picture with indices 0 and Index, over a palette of Entries.
TBytes PalettePicture(std::uint8_t Index, std::size_t Entries, bool WithTransparency) {
  // Indices count from 0, so an Index equal to Entries is the first one beyond the palette. The
  // single tRNS byte makes entry 0 fully transparent.
  std::vector<TBytes> Chunks = {Ihdr(2, 1, 8, 3), Chunk("PLTE", TBytes(3 * Entries, 7))};
  if (WithTransparency) Chunks.push_back(Chunk("tRNS", {0}));
  Chunks.push_back(Chunk("IDAT", Deflated({0, 0, Index})));
  Chunks.push_back(Iend());
  return PngFile(Chunks);
}

// File is a copy, so the caller's bytes stay as they were, and at() throws if the position lies
// outside.
TBytes WithByte(TBytes File, std::size_t At, std::uint8_t Value) {
  File.at(At) = Value;
  return File;
}

// Bytes must not exceed the file's size, since resize would then lengthen it with zeros.
TBytes Truncated(TBytes File, std::size_t Bytes) {
  File.resize(Bytes);
  return File;
}

}  // namespace

TBytes BigEndian32(std::uint32_t Value) {
  return {std::uint8_t(Value >> 24), std::uint8_t(Value >> 16), std::uint8_t(Value >> 8), std::uint8_t(Value)};
}

TBytes Concat(const std::vector<TBytes>& Parts) {
  TBytes All;
  for (const TBytes& Part : Parts) All.insert(All.end(), Part.begin(), Part.end());
  return All;
}

TBytes Chunk(std::string_view Type, const TBytes& Data) { return ChunkWithCrc(Type, Data, CrcOf(Type, Data)); }

TBytes ChunkWithBadCrc(std::string_view Type, const TBytes& Data) {
  // Flipping one bit of the right CRC guarantees a wrong one, which a fixed value could not.
  return ChunkWithCrc(Type, Data, CrcOf(Type, Data) ^ 1);
}

// Neither the order of the chunks nor their completeness is checked, which lets the refusal cases
// leave out IEND or put another chunk before IHDR.
TBytes PngFile(const std::vector<TBytes>& Chunks) {
  TBytes File(std::begin(Signature), std::end(Signature));
  for (const TBytes& Each : Chunks) File.insert(File.end(), Each.begin(), Each.end());
  return File;
}

TBytes IhdrData(std::uint32_t Width, std::uint32_t Height, std::uint8_t BitDepth, std::uint8_t ColourType,
                std::uint8_t Interlace, std::uint8_t Compression) {
  // Gives the 13 bytes of a header: two sizes of four bytes, then depth, colour type, compression,
  // a filter method of 0 and interlace.
  return Concat({BigEndian32(Width), BigEndian32(Height), {BitDepth, ColourType, Compression, 0, Interlace}});
}

TBytes Deflated(const TBytes& Raw) {
  // Size goes in as the room available and comes back as the bytes written, hence the resize after
  // the call. compressBound gives enough room for any input of this length, even one that does not
  // shrink.
  uLongf Size = compressBound(static_cast<uLong>(Raw.size()));
  TBytes Packed(Size);
  if (compress2(Packed.data(), &Size, Raw.data(), static_cast<uLong>(Raw.size()), 9) != Z_OK)
    throw std::runtime_error("deflate failed");
  Packed.resize(Size);
  return Packed;
}

// Like Deflated, but with the encoder's settings open to the caller. WindowBits is the base-2
// logarithm of the window: 9 gives 512 bytes and 15 gives 32768.
TBytes DeflatedWith(const TBytes& Raw, int Level, int WindowBits, int Strategy) {
  z_stream Stream{};
  if (deflateInit2(&Stream, Level, Z_DEFLATED, WindowBits, 8, Strategy) != Z_OK)
    throw std::runtime_error("deflate failed");
  // deflateBound depends on the settings, so it has to follow deflateInit2. With that much room
  // one Z_FINISH call completes the stream, and any result but Z_STREAM_END is a failure.
  TBytes Packed(deflateBound(&Stream, static_cast<uLong>(Raw.size())));
  // zlib may declare its input pointer without const, but deflate only reads from it.
  Stream.next_in = const_cast<Bytef*>(Raw.data());
  Stream.avail_in = static_cast<uInt>(Raw.size());
  Stream.next_out = Packed.data();
  Stream.avail_out = static_cast<uInt>(Packed.size());
  const int Code = deflate(&Stream, Z_FINISH);
  Packed.resize(Stream.total_out);
  deflateEnd(&Stream);
  // Tested after deflateEnd, so the encoder's memory is released on failure too.
  if (Code != Z_STREAM_END) throw std::runtime_error("deflate failed");
  return Packed;
}

// Splits a file into types and data and drops the CRCs without comparing them. The file must be
// well formed, with each length fitting inside it.
std::vector<TFileChunk> ChunksOf(const TBytes& File) {
  std::vector<TFileChunk> Chunks;
  // 12 bytes is the smallest chunk, one without data. A shorter remainder at the end is left out.
  for (std::size_t At = 8; At + 12 <= File.size();) {
    const std::uint32_t Length = ReadBigEndian32(File, At);
    Chunks.push_back({std::string(File.begin() + At + 4, File.begin() + At + 8),
                      TBytes(File.begin() + At + 8, File.begin() + At + 8 + Length)});
    At += 12 + Length;
  }
  return Chunks;
}

// Every chunk gets a CRC that matches its present data, so a test that changed the data reaches
// the reader's later checks instead of stopping at a CRC error.
TBytes Reassemble(const std::vector<TFileChunk>& Chunks) {
  std::vector<TBytes> Encoded;
  for (const TFileChunk& Each : Chunks) Encoded.push_back(Chunk(Each.Type, Each.Data));
  return PngFile(Encoded);
}

// Cuts each IDAT on its own and never joins neighbours: 250 bytes in pieces of 100 become 100, 100
// and 50. PieceBytes must be above 0 or the inner loop would not advance. An IDAT that is already
// empty disappears.
TBytes WithImageDataSplit(const TBytes& File, std::size_t PieceBytes) {
  std::vector<TFileChunk> Split;
  for (const TFileChunk& Each : ChunksOf(File)) {
    if (Each.Type != "IDAT") {
      Split.push_back(Each);
      continue;
    }
    for (std::size_t At = 0; At < Each.Data.size(); At += PieceBytes)
      Split.push_back({"IDAT", TBytes(Each.Data.begin() + At,
                                      Each.Data.begin() + std::min(Each.Data.size(), At + PieceBytes))});
  }
  return Reassemble(Split);
}

// Makes repeatable pixels in the packed layout PNG uses, without filter bytes. They are in plain
// row order even when Interlaced is set, which is only recorded in the image.
TPngImage PatternImage(std::uint32_t Width, std::uint32_t Height, std::uint8_t BitDepth,
                       std::uint8_t ColourType, bool Interlaced) {
  TPngImage Image;
  Image.Width = Width;
  Image.Height = Height;
  Image.BitDepth = BitDepth;
  Image.ColourType = ColourType;
  Image.Interlaced = Interlaced;
  const std::uint32_t Samples = ColourType == 2 ? 3 : ColourType == 4 ? 2 : ColourType == 6 ? 4 : 1;
  const std::uint64_t RowBits = std::uint64_t(Width) * Samples * BitDepth;
  // Rounds up to whole bytes, as each row starts on a new one: 13 samples of 1 bit take 2 bytes.
  const std::size_t RowBytes = static_cast<std::size_t>((RowBits + 7) / 8);
  // The zeros matter for depths below 8, where samples are merged in with OR and the unused bits
  // at a row's end stay 0.
  Image.Pixels.assign(RowBytes * Height, 0);
  for (std::uint32_t Y = 0; Y < Height; ++Y) {
    std::uint8_t* Row = Image.Pixels.data() + Y * RowBytes;
    if (BitDepth >= 8) {
      // Gentle slopes with some grain, so the writer's rows take every filter type.
      for (std::size_t I = 0; I < RowBytes; ++I) Row[I] = std::uint8_t(I * 2 + Y * 3 + (I * Y) % 11);
    } else {
      // Each sample in turn takes every value its depth allows.
      for (std::uint32_t X = 0; X < Width; ++X) {
        const unsigned Value = (X + 3 * Y) & ((1u << BitDepth) - 1);
        const std::uint64_t Bit = std::uint64_t(X) * BitDepth;
        // The first sample takes the highest bits. At depth 2 in row 0, the values 0, 1, 2, 3 are
        // shifted by 6, 4, 2 and 0 and fill the first byte with 0x1B.
        Row[Bit / 8] = std::uint8_t(Row[Bit / 8] | Value << (8 - BitDepth - Bit % 8));
      }
    }
  }
  // One entry for each index the depth can express, so no pixel points beyond the palette. The
  // components wrap at 256, but since 37 is odd the red values of all 256 entries still differ.
  if (ColourType == 3)
    for (unsigned I = 0; I < (1u << BitDepth); ++I)
      Image.Palette.push_back({std::uint8_t(I * 37), std::uint8_t(255 - I * 11), std::uint8_t(I * 5 + 1)});
  return Image;
}

// Pairs each file with the exact text its refusal must give. The texts cover damaged files as well
// as pictures that the format forbids.
std::vector<TBadPng> RefusalCases() {
  const TBytes Good = PngFile({Ihdr(2, 2, 8, 2), SmallIdat(), Iend()});
  // The signature takes 8 bytes and the IHDR chunk 13 + 12 = 25, so the IDAT begins at 33. Its
  // length field covers offsets 0 to 3 from there, its type 4 to 7 and its data starts at 8, which
  // is why cuts at 2, 6 and 10 end inside each in turn.
  const std::size_t IdatStart = 8 + 25;
  // The two zlib header bytes and two more: a stream with no error so far, but too short for the
  // picture.
  const TBytes HalfStream = [] {
    const TBytes Stream = Deflated(SmallRows());
    return TBytes(Stream.begin(), Stream.begin() + 4);
  }();
  const TBytes Stream = Deflated(SmallRows());
  // Both halves together form the whole stream, so in the interrupted case only the chunk placed
  // between them is at fault.
  const TBytes FirstPart(Stream.begin(), Stream.begin() + 6), SecondPart(Stream.begin() + 6, Stream.end());
  // A zlib stream complete after the first of the two rows.
  const TBytes OneRowStream = Deflated({0, 1, 2, 3, 4, 5, 6});

  // Files with two faults pin down the order of the checks: width 70000 with compression 1 and
  // interlace 7 must report the size, and a bad palette behind a chunk with a bad CRC must report
  // the CRC. The zlib headers are chosen by their check, which wants a multiple of 31: 0x7800
  // leaves 30 and fails, while 0x7820 passes and fails only for its dictionary bit. After the
  // valid 0x789C, 0xFF opens a block of the reserved type. Cutting 14 bytes removes the 12 of IEND
  // and half the CRC before it.
  return {
      {"EmptyFile", {}, InvalidHeader},
      {"ShorterThanSignature", TBytes(Good.begin(), Good.begin() + 5), InvalidHeader},
      {"SignatureByteWrong", WithByte(Good, 1, 'Q'), InvalidHeader},
      {"OnlySignature", Truncated(Good, 8), UnexpectedEnd},
      {"EndsAfterCompleteImage", PngFile({Ihdr(2, 2, 8, 2), SmallIdat()}), UnexpectedEnd},
      {"FirstChunkNotHeader", PngFile({Chunk("gAMA", BigEndian32(45455)), Ihdr(2, 2, 8, 2), SmallIdat(), Iend()}),
       IhdrNotFirst},
      {"FirstChunkNotHeaderBeforeItsCrc", PngFile({ChunkWithBadCrc("tEXt", {'a'}), Ihdr(2, 2, 8, 2)}), IhdrNotFirst},
      {"BadCrcInImageData", PngFile({Ihdr(2, 2, 8, 2), ChunkWithBadCrc("IDAT", Deflated(SmallRows())), Iend()}),
       CrcError},
      {"BadCrcInTextChunk",
       PngFile({Ihdr(2, 2, 8, 2), ChunkWithBadCrc("tEXt", {'k', 0, 'v'}), SmallIdat(), Iend()}), CrcError},
      {"BadCrcInHeader", PngFile({ChunkWithBadCrc("IHDR", IhdrData(2, 2, 8, 2)), SmallIdat(), Iend()}),
       CrcError},
      {"EndsInsideLength", Truncated(Good, IdatStart + 2), CrcError},
      {"EndsInsideType", Truncated(Good, IdatStart + 6), CrcError},
      {"EndsInsideData", Truncated(Good, IdatStart + 10), CrcError},
      {"EndsInsideCrc", Truncated(Good, Good.size() - 14), CrcError},
      {"ForgedHugeChunkLength", PngFile({Ihdr(2, 2, 8, 2), Concat({BigEndian32(0xFFFFFFF0u), {'t', 'E', 'X', 't', 1}})}),
       CrcError},
      {"HeaderTooShort", PngFile({Chunk("IHDR", Truncated(IhdrData(2, 2, 8, 2), 12)), SmallIdat(), Iend()}),
       IhdrCorrupted},
      {"Width65536", PngFile({Ihdr(65536, 1, 8, 2), SmallIdat(), Iend()}), SizeExceeded},
      {"HeightAboveSignedRange", PngFile({Ihdr(1, 0x80000000u, 8, 2), SmallIdat(), Iend()}), SizeExceeded},
      {"SizeBeforeCompression", PngFile({Ihdr(70000, 1, 8, 2, 7, 1)}), SizeExceeded},
      {"CompressionMethod1", PngFile({Ihdr(2, 2, 8, 2, 0, 1), SmallIdat(), Iend()}), UnknownCompression},
      {"CompressionBeforeInterlace", PngFile({Ihdr(2, 2, 8, 2, 2, 1)}), UnknownCompression},
      {"InterlaceMethod2", PngFile({Ihdr(2, 2, 8, 2, 2), SmallIdat(), Iend()}), UnknownInterlace},
      {"UnknownCriticalChunk", PngFile({Ihdr(2, 2, 8, 2), Chunk("ABCD", {}), SmallIdat(), Iend()}),
       UnknownCritical},
      {"UnknownCriticalBeforeItsCrc", PngFile({Ihdr(2, 2, 8, 2), ChunkWithBadCrc("ZZZZ", {1})}), UnknownCritical},
      {"PaletteNotWholeEntries", PngFile({Ihdr(2, 2, 8, 2), Chunk("PLTE", TBytes(4, 0)), SmallIdat(), Iend()}),
       InvalidPalette},
      {"Palette257Entries", PngFile({Ihdr(2, 1, 8, 3), Chunk("PLTE", TBytes(3 * 257, 0))}), InvalidPalette},
      {"Transparency257Bytes",
       PngFile({Ihdr(2, 1, 8, 3), Chunk("PLTE", TBytes(6, 0)), Chunk("tRNS", TBytes(257, 0))}), InvalidPalette},
      {"BadPaletteAfterBadCrc",
       PngFile({Ihdr(2, 2, 8, 2), ChunkWithBadCrc("tEXt", {}), Chunk("PLTE", TBytes(4, 0))}), CrcError},
      {"ImageDataThenEnd", PngFile({Ihdr(2, 2, 8, 2), Chunk("IDAT", HalfStream), Iend()}), MissingParts},
      {"ImageDataInterrupted",
       PngFile({Ihdr(2, 2, 8, 2), Chunk("IDAT", FirstPart), Chunk("tEXt", {}), Chunk("IDAT", SecondPart), Iend()}),
       MissingParts},
      {"UnknownCriticalAfterIncompleteData",
       PngFile({Ihdr(2, 2, 8, 2), Chunk("IDAT", FirstPart), Chunk("ABCD", {})}), UnknownCritical},
      {"BadZlibHeader", PngFile({Ihdr(2, 2, 8, 2), Chunk("IDAT", {0x78, 0x00, 1, 2, 3}), Iend()}),
       BadCompressedData + "data error (-3)"},
      {"ZlibErrorBeforeItsChunkCrc", PngFile({Ihdr(2, 2, 8, 2), ChunkWithBadCrc("IDAT", {0x78, 0x9C, 0xFF, 0xFF}), Iend()}),
       BadCompressedData + "data error (-3)"},
      // A stream asking for a preset dictionary, which image data may not use.
      {"PresetDictionary", PngFile({Ihdr(2, 2, 8, 2), Chunk("IDAT", {0x78, 0x20, 0, 0, 0, 1}), Iend()}),
       BadCompressedData + "data error (-3)"},
      {"EndBeforeImageData", PngFile({Ihdr(2, 2, 8, 2), Iend()}), NoData},
      {"IndexBeyondPaletteWithTransparency", PalettePicture(2, 2, true), NoSuchEntry, true},
      // Forbidden pictures that none of the messages above names.
      {"IndexBeyondPalette", PalettePicture(1, 1, false), NoSuchEntry, true},
      {"ColourType5", PngFile({Ihdr(2, 2, 8, 5), SmallIdat(), Iend()}), Own(TMessage::PngBadColourTypeDepth)},
      {"Truecolour4Bit", PngFile({Ihdr(2, 2, 4, 2), SmallIdat(), Iend()}), Own(TMessage::PngBadColourTypeDepth)},
      {"Palette16Bit", PngFile({Ihdr(2, 2, 16, 3), SmallIdat(), Iend()}), Own(TMessage::PngBadColourTypeDepth)},
      {"Grey3Bit", PngFile({Ihdr(2, 2, 3, 0), SmallIdat(), Iend()}), Own(TMessage::PngBadColourTypeDepth)},
      {"ZeroWidth", PngFile({Ihdr(0, 2, 8, 2), SmallIdat(), Iend()}), Own(TMessage::PngZeroSize)},
      {"ZeroHeight", PngFile({Ihdr(2, 0, 8, 2), SmallIdat(), Iend()}), Own(TMessage::PngZeroSize)},
      {"PaletteMissing", PngFile({Ihdr(2, 1, 8, 3), Chunk("IDAT", Deflated({0, 0, 0})), Iend()}),
       Own(TMessage::PngMissingPalette)},
      {"StreamEndsWhileDataGoesOn",
       PngFile({Ihdr(2, 2, 8, 2), Chunk("IDAT", Concat({OneRowStream, {1, 2, 3}})), Iend()}),
       Own(TMessage::PngStreamEndsEarly)},
      {"StreamEndsBeforeNextImageChunk",
       PngFile({Ihdr(2, 2, 8, 2), Chunk("IDAT", OneRowStream), Chunk("IDAT", {1, 1, 1, 1, 1, 1, 1}), Iend()}),
       Own(TMessage::PngStreamEndsEarly)},
  };
}

// The 15 pairs of colour type and bit depth that PNG allows, colour type first. Pairs outside this
// list, such as type 2 at depth 4, belong in RefusalCases.
std::vector<TPngFormat> AllFormats() {
  return {{0, 1}, {0, 2}, {0, 4}, {0, 8}, {0, 16}, {2, 8}, {2, 16}, {3, 1},
          {3, 2}, {3, 4}, {3, 8}, {4, 8}, {4, 16}, {6, 8}, {6, 16}};
}

std::string FormatName(const TPngFormat& Format) {
  return "Type" + std::to_string(Format.ColourType) + "Depth" + std::to_string(Format.BitDepth);
}

// Gives 30 files, each format once plain and once interlaced, named like Type3Depth4 and
// Type3Depth4Adam7.
std::vector<TNamedPng> AcceptedSamples() {
  std::vector<TNamedPng> Samples;
  for (const TPngFormat& F : AllFormats())
    for (const bool Interlaced : {false, true}) {
      // 13 is not a multiple of 8, so rows at depths 1, 2 and 4 take 13, 26 and 52 bits and end
      // inside a byte.
      TPngImage Image = PatternImage(13, 11, F.BitDepth, F.ColourType, Interlaced);
      Image.ChunksBeforeImageData.push_back({"gAMA", BigEndian32(100000)});
      // What tRNS holds depends on the colour type: one two-byte grey level here, three two-byte
      // samples for truecolour, and one alpha byte per entry for a palette. Types 4 and 6 get
      // none, as they carry alpha in their pixels.
      if (F.ColourType == 0) Image.ChunksBeforeImageData.push_back({"tRNS", {0, 1}});
      if (F.ColourType == 2) Image.ChunksBeforeImageData.push_back({"tRNS", {0, 29, 0, 58, 0, 87}});
      // Two bytes fit even the two-entry palette of depth 1. Entry 0 becomes fully transparent and
      // entry 1 about half; entries beyond those given count as opaque.
      if (F.ColourType == 3) Image.ChunksBeforeImageData.push_back({"tRNS", {0, 128}});
      Samples.push_back({FormatName(F) + (Interlaced ? "Adam7" : ""), EncodePng(Image)});
    }
  return Samples;
}
