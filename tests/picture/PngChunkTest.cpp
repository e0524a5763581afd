// Files that differ from a plain one only in how their chunks are laid out
// or in chunks that carry no pixels: all must give the same raster.
#include <gtest/gtest.h>

#include "PngLoading.h"

namespace {

// Joins the rows from top to bottom, taking just the 3 * Width pixel bytes of each, so whatever
// may lie between rows in memory cannot affect a comparison.
std::vector<std::uint8_t> RasterBytes(const TBytes& File) {
  TBitmap24 Raster;
  LoadInto(Raster, File);
  std::vector<std::uint8_t> All;
  for (int Row = 0; Row < Raster.Height(); ++Row)
    All.insert(All.end(), Raster.ScanLine(Row), Raster.ScanLine(Row) + 3 * Raster.Width());
  return All;
}

// The file with Extra inserted, as raw bytes, before chunk number Index.
TBytes Inserted(const TBytes& File, std::size_t Index, const TBytes& Extra) {
  // Starts behind the signature and steps over Index chunks, each its data length plus 12 bytes
  // for length, type and CRC. With the 13-byte IHDR, Index 1 gives 8 + 25 = 33. Working on raw
  // bytes keeps a deliberately wrong CRC in Extra, which Reassemble would replace.
  std::size_t At = 8;
  for (std::size_t I = 0; I < Index; ++I)
    At += 12 + (std::size_t(File[At]) << 24 | std::size_t(File[At + 1]) << 16 | std::size_t(File[At + 2]) << 8 | File[At + 3]);
  TBytes Result(File.begin(), File.begin() + At);
  Result.insert(Result.end(), Extra.begin(), Extra.end());
  Result.insert(Result.end(), File.begin() + At, File.end());
  return Result;
}

// Shortens every IDAT, so it suits files with a single one. Reassemble gives the shorter chunk a
// matching CRC, which leaves the zlib stream as the only thing cut; its last 4 bytes are the
// Adler-32 check value.
TBytes ImageDataWithout(const TBytes& File, std::size_t TrailingBytes) {
  std::vector<TFileChunk> Chunks = ChunksOf(File);
  for (TFileChunk& Each : Chunks)
    if (Each.Type == "IDAT") Each.Data.resize(Each.Data.size() - TrailingBytes);
  return Reassemble(Chunks);
}

TBytes WithFilterMethod(TBytes File, std::uint8_t Method) {
  std::vector<TFileChunk> Chunks = ChunksOf(File);
  // In the IHDR data, width and height fill bytes 0 to 7, then come depth, colour type,
  // compression and, at 11, the filter method.
  Chunks[0].Data[11] = Method;
  return Reassemble(Chunks);
}

TEST(PngChunks, LayoutAndAncillaryChunksDoNotChangeThePicture) {
  TPngImage Image = PatternImage(13, 11, 8, 6);
  const TBytes Plain = EncodePng(Image);
  // Chunk 0 is IHDR, 1 the single IDAT, 2 IEND.
  struct TVariant { const char* Name; TBytes File; };
  // Index 1 inserts between IHDR and the image data. Index 2 inserts behind the first IDAT, which
  // in the unsplit file is already the whole picture.
  const TVariant Variants[] = {
      {"ImageDataInOneBytePieces", WithImageDataSplit(Plain, 1)},
      {"EmptyImageChunksBetween", Inserted(WithImageDataSplit(Plain, 100), 2, Chunk("IDAT", {}))},
      {"ImageChunksAfterCompletionSkipped", Inserted(Plain, 2, Concat({Chunk("IDAT", {1, 2, 3}), Chunk("tEXt", {}), Chunk("IDAT", {9})}))},
      {"StreamChecksumNotNeeded", ImageDataWithout(Plain, 4)},
      {"ChromaticitiesSkippedUnread", Inserted(Plain, 1, ChunkWithBadCrc("cHRM", TBytes(32, 1)))},
      {"AncillaryChunksRead",
       Inserted(Plain, 1, Concat({Chunk("sRGB", {0}), Chunk("iCCP", {'p', 0, 0, 1, 2, 3}), Chunk("sBIT", {8, 8, 8, 8}),
                                  Chunk("bKGD", {0, 1, 0, 2, 0, 3}), Chunk("pHYs", TBytes(9, 0)), Chunk("quUx", {1})}))},
      {"BadCompressedTextIgnored", Inserted(Plain, 1, Chunk("zTXt", {'k', 0, 0, 0xFF, 0xFF, 0xFF}))},
      {"LaterHeaderIgnored", Inserted(Plain, 2, Chunk("IHDR", IhdrData(1, 1, 1, 0)))},
      {"FilterMethodNotChecked", WithFilterMethod(Plain, 7)},
      {"BytesAfterEndIgnored", Concat({Plain, {0, 0, 0}})},
  };
  const auto Expected = RasterBytes(Plain);
  for (const TVariant& Variant : Variants) EXPECT_EQ(RasterBytes(Variant.File), Expected) << Variant.Name;
}

// 65535 is the largest width the reader takes; RefusalCases holds the refusal of 65536.
TEST(PngSizeLimit, A65535PixelWideRowIsRead) {
  TPngImage Wide;
  Wide.Width = 65535;
  Wide.Height = 1;
  Wide.ColourType = 0;
  for (std::uint32_t Column = 0; Column < Wide.Width; ++Column) Wide.Pixels.push_back(std::uint8_t(Column * 7));
  TBitmap24 Raster;
  LoadInto(Raster, EncodePng(Wide));
  ASSERT_EQ(Raster.Width(), 65535);
  // Samples both ends and a column beyond the signed 16-bit range. The values wrap in a byte:
  // column 40000 gives 280000, which leaves 192.
  for (const int Column : {0, 1, 40000, 65534}) EXPECT_EQ(PixelAt(Raster, 0, Column), Grey(std::uint8_t(Column * 7)));
}

}  // namespace
