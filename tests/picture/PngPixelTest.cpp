// The bytes each kind of picture leaves in the raster. Expected values are
// worked out by hand from the pixel rules, not by the reader's code.
#include <gtest/gtest.h>
#include <numeric>
#include <random>
#include <vector>

#include "PngLoading.h"
#include "picture/FastRowFilter.h"
#include "picture/FastTruecolour.h"

namespace {

TBytes PackSamples(std::uint8_t Depth, const std::vector<std::uint32_t>& Samples) {
  TBytes Bytes;
  std::uint32_t Bits = 0;
  for (const std::uint32_t Sample : Samples) {
    if (Depth == 16) {
      Bytes.push_back(std::uint8_t(Sample >> 8));
      Bytes.push_back(std::uint8_t(Sample));
    } else if (Depth == 8) {
      Bytes.push_back(std::uint8_t(Sample));
    } else {
      if (Bits % 8 == 0) Bytes.push_back(0);
      Bytes.back() = std::uint8_t(Bytes.back() | Sample << (8 - Depth - Bits % 8));
      Bits += Depth;
    }
  }
  return Bytes;
}

// A one-row picture holding the samples, a pixel's samples next to each other.
TPngImage OneRow(std::uint8_t ColourType, std::uint8_t Depth, const std::vector<std::uint32_t>& Samples) {
  const std::uint32_t PerPixel = ColourType == 2 ? 3 : ColourType == 4 ? 2 : ColourType == 6 ? 4 : 1;
  TPngImage Image;
  Image.Width = static_cast<std::uint32_t>(Samples.size() / PerPixel);
  Image.Height = 1;
  Image.ColourType = ColourType;
  Image.BitDepth = Depth;
  Image.Pixels = PackSamples(Depth, Samples);
  return Image;
}

TPngImage WithChunk(TPngImage Image, std::string Type, TBytes Data) {
  Image.ChunksBeforeImageData.push_back({std::move(Type), std::move(Data)});
  return Image;
}

TBytes Gamma(std::uint32_t Value) { return BigEndian32(Value); }

std::vector<std::array<std::uint8_t, 3>> RowOf(const TBitmap24& Raster, int Row = 0) {
  std::vector<std::array<std::uint8_t, 3>> Pixels;
  for (int Column = 0; Column < Raster.Width(); ++Column) Pixels.push_back(PixelAt(Raster, Row, Column));
  return Pixels;
}

using TRow = std::vector<std::array<std::uint8_t, 3>>;

std::vector<std::uint8_t> Bytes(const TBitmap24& Raster) {
  std::vector<std::uint8_t> All;
  for (int Row = 0; Row < Raster.Height(); ++Row)
    All.insert(All.end(), Raster.ScanLine(Row), Raster.ScanLine(Row) + 3 * Raster.Width());
  return All;
}

// A raster of the given size whose every byte is Value, as a previous
// opaque picture leaves it.
void FillWithPicture(TBitmap24& Raster, std::uint32_t Width, std::uint32_t Height, std::uint8_t Value) {
  TPngImage Image;
  Image.Width = Width;
  Image.Height = Height;
  Image.ColourType = 0;
  Image.Pixels.assign(std::size_t(Width) * Height, Value);
  LoadInto(Raster, EncodePng(Image));
}

struct TPixelCase {
  const char* Name;
  TPngImage Image;
  TRow Expected;  // drawn over a raster of 50s
};

class PngPixels : public testing::TestWithParam<TPixelCase> {};

TEST_P(PngPixels, DrawsTheExpectedBytes) {
  TBitmap24 Raster;
  FillWithPicture(Raster, GetParam().Image.Width, 1, 50);
  LoadInto(Raster, EncodePng(GetParam().Image));
  EXPECT_EQ(RowOf(Raster), GetParam().Expected);
}

TPngImage Palette(TPngImage Image, std::vector<std::array<std::uint8_t, 3>> Entries) {
  Image.Palette = std::move(Entries);
  return Image;
}

const TPixelCase PixelCases[] = {
    {"Grey1Bit", OneRow(0, 1, {0, 1, 1, 0}), {Grey(0), Grey(255), Grey(255), Grey(0)}},
    {"Grey2Bit", OneRow(0, 2, {0, 1, 2, 3}), {Grey(0), Grey(85), Grey(170), Grey(255)}},
    {"Grey4Bit", OneRow(0, 4, {0, 1, 7, 15}), {Grey(0), Grey(17), Grey(119), Grey(255)}},
    {"Grey8Bit", OneRow(0, 8, {0, 19, 128, 255}), {Grey(0), Grey(19), Grey(128), Grey(255)}},
    {"Grey16BitHighByte", OneRow(0, 16, {0x1234, 0x00FF, 0xFF00}), {Grey(0x12), Grey(0x00), Grey(0xFF)}},
    {"TruecolourInBlueGreenRedOrder", OneRow(2, 8, {1, 2, 3, 200, 100, 0}), {{3, 2, 1}, {0, 100, 200}}},
    {"Truecolour16BitHighBytes", OneRow(2, 16, {0x1234, 0xABCD, 0x00FF}), {{0x00, 0xAB, 0x12}}},
    {"Indexed1Bit", Palette(OneRow(3, 1, {1, 0}), {{10, 20, 30}, {40, 50, 60}}), {{60, 50, 40}, {30, 20, 10}}},
    {"Indexed2Bit", Palette(OneRow(3, 2, {3, 2}), {{0, 0, 0}, {0, 0, 0}, {1, 2, 3}, {4, 5, 6}}),
     {{6, 5, 4}, {3, 2, 1}}},
    {"Indexed4Bit", Palette(OneRow(3, 4, {15, 0}), [] {
       std::vector<std::array<std::uint8_t, 3>> P(16, {9, 9, 9});
       P[15] = {7, 8, 9};
       return P;
     }()),
     {{9, 8, 7}, {9, 9, 9}}},
    {"Indexed8Bit", Palette(OneRow(3, 8, {2, 1}), {{0, 0, 0}, {11, 12, 13}, {21, 22, 23}}),
     {{23, 22, 21}, {13, 12, 11}}},
    // Over 50: (S x A + 50 x (255 - A) + 255) div 256.
    {"GreyAlpha8Bit", OneRow(4, 8, {200, 255, 200, 0, 0, 128}), {Grey(200), Grey(50), Grey(25)}},
    {"GreyAlpha16BitHighBytes", OneRow(4, 16, {0xC8FF, 0xFF00, 0x1234, 0x0001}), {Grey(200), Grey(50)}},
    {"TruecolourAlpha8Bit", OneRow(6, 8, {1, 2, 3, 255, 255, 255, 255, 128}), {{3, 2, 1}, {153, 153, 153}}},
    {"TruecolourAlpha16BitHighBytes", OneRow(6, 16, {0x01FF, 0x0200, 0x03AA, 0xFF00}), {{3, 2, 1}}},
    {"Gamma45455IsIdentity", WithChunk(OneRow(0, 8, {1, 19, 20, 128, 254}), "gAMA", Gamma(45455)),
     {Grey(1), Grey(19), Grey(20), Grey(128), Grey(254)}},
    {"Gamma100000", WithChunk(OneRow(0, 8, {0, 19, 20, 128, 255}), "gAMA", Gamma(100000)),
     {Grey(0), Grey(78), Grey(80), Grey(186), Grey(255)}},
    {"Gamma100000OnTruecolour", WithChunk(OneRow(2, 8, {19, 20, 128}), "gAMA", Gamma(100000)),
     {{186, 80, 78}}},
    {"Gamma100000OnTruecolourAlpha", WithChunk(OneRow(6, 8, {19, 20, 128, 255}), "gAMA", Gamma(100000)),
     {{186, 80, 78}}},
    {"Gamma100000On16BitHighByte", WithChunk(OneRow(0, 16, {0x14FF}), "gAMA", Gamma(100000)), {Grey(80)}},
    {"Gamma100000OnScaled2BitGrey", WithChunk(OneRow(0, 2, {0, 3}), "gAMA", Gamma(100000)),
     {Grey(0), Grey(255)}},
    {"GammaZeroIsIdentity", WithChunk(OneRow(0, 8, {19, 20}), "gAMA", Gamma(0)), {Grey(19), Grey(20)}},
    {"GammaOfWrongLengthCountsAsOne", WithChunk(OneRow(0, 8, {0, 128, 254, 255}), "gAMA", {0, 1, 0x86}),
     {Grey(0), Grey(0), Grey(0), Grey(255)}},
    {"GreyAlphaNotThroughGamma", WithChunk(OneRow(4, 8, {19, 255, 20, 255}), "gAMA", Gamma(100000)),
     {Grey(19), Grey(20)}},
    {"PaletteThroughGammaBeforeIt",
     Palette(WithChunk(OneRow(3, 8, {0}), "gAMA", Gamma(100000)), {{19, 20, 128}}), {{186, 80, 78}}},
    {"GreyTransparency8Bit", WithChunk(OneRow(0, 8, {19, 20}), "tRNS", {0, 19}), {Grey(50), Grey(20)}},
    {"GreyTransparency2BitComparesTheSample", WithChunk(OneRow(0, 2, {2, 3}), "tRNS", {0, 2}),
     {Grey(50), Grey(255)}},
    {"GreyTransparency16BitComparesAllBits", WithChunk(OneRow(0, 16, {0x1234, 0x1235}), "tRNS", {0x12, 0x34}),
     {Grey(50), Grey(0x12)}},
    {"GreyTransparencyAbove8BitRangeNeverMatches", WithChunk(OneRow(0, 8, {19}), "tRNS", {1, 19}), {Grey(19)}},
    {"TruecolourTransparencyNeedsAllThree",
     WithChunk(OneRow(2, 8, {1, 2, 3, 1, 2, 4}), "tRNS", {0, 1, 0, 2, 0, 3}), {Grey(50), {4, 2, 1}}},
    {"Truecolour16TransparencyComparesAllBits",
     WithChunk(OneRow(2, 16, {0x1000, 0x2000, 0x3000, 0x1000, 0x2000, 0x3001}), "tRNS", {0x10, 0, 0x20, 0, 0x30, 0}),
     {Grey(50), {0x30, 0x20, 0x10}}},
    // Entry 0 clear, entry 1 the same colour but opaque, entry 2 at 128,
    // entry 3 beyond the tRNS data and so opaque.
    {"IndexedTransparencyPerEntry",
     Palette(WithChunk(OneRow(3, 8, {0, 1, 2, 3}), "tRNS", {0, 255, 128}),
             {{9, 9, 9}, {9, 9, 9}, {255, 0, 255}, {1, 2, 3}}),
     {Grey(50), Grey(9), {153, 25, 153}, {3, 2, 1}}},
};

INSTANTIATE_TEST_SUITE_P(Formats, PngPixels, testing::ValuesIn(PixelCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// The gAMA chunk counts only before the image data, and for a palette
// picture only before PLTE.
TEST(PngGammaPlace, GammaAfterItsPlaceChangesNothing) {
  TPngImage Indexed = Palette(OneRow(3, 8, {0}), {{19, 20, 128}});
  std::vector<TFileChunk> Chunks = ChunksOf(EncodePng(Indexed));
  Chunks.insert(Chunks.begin() + 2, {"gAMA", Gamma(100000)});  // after PLTE
  TBitmap24 Raster;
  LoadInto(Raster, Reassemble(Chunks));
  EXPECT_EQ(RowOf(Raster), TRow({{128, 20, 19}}));

  Chunks = ChunksOf(EncodePng(OneRow(0, 8, {20})));
  Chunks.insert(Chunks.end() - 1, {"gAMA", Gamma(100000)});  // after IDAT
  LoadInto(Raster, Reassemble(Chunks));
  EXPECT_EQ(RowOf(Raster), TRow({Grey(20)}));
}

TEST(PngComposition, MatchesTheRuleForEveryAlphaAndSample) {
  // Over a previous picture whose rows are D = 3 x row, a grey-with-alpha
  // picture with S = column and A = row.
  TBitmap24 Raster;
  TPngImage Below;
  Below.Width = Below.Height = 256;
  Below.ColourType = 0;
  TPngImage Above = Below;
  Above.ColourType = 4;
  for (int Row = 0; Row < 256; ++Row)
    for (int Column = 0; Column < 256; ++Column) {
      Below.Pixels.push_back(std::uint8_t(3 * Row));
      Above.Pixels.push_back(std::uint8_t(Column));
      Above.Pixels.push_back(std::uint8_t(Row));
    }
  LoadInto(Raster, EncodePng(Below));
  LoadInto(Raster, EncodePng(Above));
  for (int A = 0; A < 256; ++A)
    for (int S = 0; S < 256; ++S) {
      const int D = (3 * A) & 255;
      const int Expected = A == 0 ? D : A == 255 ? S : (S * A + D * (255 - A) + 255) / 256;
      ASSERT_EQ(PixelAt(Raster, A, S), Grey(std::uint8_t(Expected))) << "S " << S << " A " << A;
    }
}

TEST(PngComposition, HalfAlphaExamples) {
  struct TCase { std::uint8_t S, D, Expected; };
  for (const TCase& Case : {TCase{0, 255, 127}, TCase{255, 0, 128}}) {
    TBitmap24 Raster;
    FillWithPicture(Raster, 1, 1, Case.D);
    LoadInto(Raster, EncodePng(OneRow(6, 8, {Case.S, Case.S, Case.S, 128})));
    EXPECT_EQ(PixelAt(Raster, 0, 0), Grey(Case.Expected)) << int(Case.S) << " over " << int(Case.D);
  }
}

TEST(PngComposition, ClearPixelsShowWhiteOrThePreviousPicture) {
  TPngImage Clear = OneRow(6, 8, {9, 9, 9, 0, 9, 9, 9, 0, 9, 9, 9, 0});
  Clear.Height = 2;
  Clear.Width = 2;
  Clear.Pixels.resize(2 * 2 * 4, 0);
  // First load: the raster is new and white.
  TBitmap24 Raster;
  LoadInto(Raster, EncodePng(Clear));
  EXPECT_EQ(Bytes(Raster), std::vector<std::uint8_t>(12, 255));
  // Same size as the previous picture: nothing is resized, its bytes stay.
  FillWithPicture(Raster, 2, 2, 40);
  LoadInto(Raster, EncodePng(Clear));
  EXPECT_EQ(Bytes(Raster), std::vector<std::uint8_t>(12, 40));
  // Larger: the overlap keeps the previous picture, the new area is white.
  TPngImage Larger = Clear;
  Larger.Width = Larger.Height = 3;
  Larger.Pixels.assign(3 * 3 * 4, 0);
  LoadInto(Raster, EncodePng(Larger));
  EXPECT_EQ(RowOf(Raster, 0), TRow({Grey(40), Grey(40), Grey(255)}));
  EXPECT_EQ(RowOf(Raster, 2), TRow({Grey(255), Grey(255), Grey(255)}));
}

struct TFilterCase {
  const char* Name;
  std::uint8_t FilterType;
  TBytes Previous;  // the first row, unfiltered
  TBytes Filtered;  // the second row as stored
  TBytes Expected;
};

class PngFilters : public testing::TestWithParam<TFilterCase> {};

// A three-pixel 8-bit grey picture of two rows, its stream made by hand.
TEST_P(PngFilters, RestoreTheRow) {
  const TFilterCase& Case = GetParam();
  const TBytes Raw = Concat({{0}, Case.Previous, {Case.FilterType}, Case.Filtered});
  TBitmap24 Raster;
  LoadInto(Raster, PngFile({Chunk("IHDR", IhdrData(3, 2, 8, 0)), Chunk("IDAT", Deflated(Raw)), Chunk("IEND", {})}));
  TRow Expected;
  for (const std::uint8_t Value : Case.Expected) Expected.push_back(Grey(Value));
  EXPECT_EQ(RowOf(Raster, 1), Expected);
}

const TFilterCase FilterCases[] = {
    {"None", 0, {10, 11, 9}, {1, 2, 3}, {1, 2, 3}},
    {"SubWraps", 1, {10, 11, 9}, {5, 250, 10}, {5, 255, 9}},
    {"Up", 2, {10, 11, 9}, {1, 2, 3}, {11, 13, 12}},
    {"Average", 3, {10, 11, 9}, {1, 2, 3}, {6, 10, 12}},
    {"AverageSumsAboveAByte", 3, {200, 250, 240}, {0, 0, 0}, {100, 175, 207}},
    // Ties: left and upper-left equal distance picks left; up and
    // upper-left equal distance picks up.
    {"PaethTies", 4, {10, 11, 9}, {254, 4, 0}, {8, 12, 9}},
    {"TypeAbove4IsUnfiltered", 5, {10, 11, 9}, {1, 2, 3}, {1, 2, 3}},
    {"Type255IsUnfiltered", 255, {10, 11, 9}, {7, 7, 7}, {7, 7, 7}},
};

INSTANTIATE_TEST_SUITE_P(Types, PngFilters, testing::ValuesIn(FilterCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(PngFilters, LeftMeansOnePixelBackAndTheFirstRowHasZeroAbove) {
  struct TCase { const char* Name; TBytes Header; TBytes Raw; TRow Expected; };
  const TCase Cases[] = {
      {"SubOverRgbPixels", IhdrData(2, 1, 8, 2), {1, 1, 2, 3, 4, 5, 6}, {{3, 2, 1}, {9, 7, 5}}},
      {"SubOver16BitSamples", IhdrData(2, 1, 16, 0), {1, 0x12, 0x34, 0x01, 0x01}, {Grey(0x12), Grey(0x13)}},
      {"SubOverPacked2BitBytes", IhdrData(8, 1, 2, 0), {1, 0x1B, 0x00}, {Grey(0), Grey(85), Grey(170), Grey(255), Grey(0), Grey(85), Grey(170), Grey(255)}},
      {"PaethOnFirstRow", IhdrData(3, 1, 8, 0), {4, 5, 3, 2}, {Grey(5), Grey(8), Grey(10)}},
      {"UpOnFirstRow", IhdrData(3, 1, 8, 0), {2, 5, 3, 2}, {Grey(5), Grey(3), Grey(2)}},
  };
  for (const TCase& Case : Cases) {
    TBitmap24 Raster;
    LoadInto(Raster, PngFile({Chunk("IHDR", Case.Header), Chunk("IDAT", Deflated(Case.Raw)), Chunk("IEND", {})}));
    EXPECT_EQ(RowOf(Raster), Case.Expected) << Case.Name;
  }
}

// Several times more image data than the reader inflates at a time, so rows
// are restored from a previous row kept across refills of its buffer.
TEST(PngLargePicture, EveryPixelIsItsSamples) {
  constexpr int Width = 640, Height = 480;
  for (const bool Interlaced : {false, true}) {
    // Smooth, so that the writer's rows use the filters that look at the row above.
    TPngImage Image = PatternImage(Width, Height, 8, 2, Interlaced);
    for (int Row = 0; Row < Height; ++Row)
      for (int Column = 0; Column < Width; ++Column) {
        std::uint8_t* Rgb = &Image.Pixels[(std::size_t(Row) * Width + Column) * 3];
        Rgb[0] = std::uint8_t((Column + 2 * Row) / 3);
        Rgb[1] = std::uint8_t(Row * Row / 700 + Column / 5);
        Rgb[2] = std::uint8_t(Column * Row / 600);
      }
    ASSERT_GT(Image.Pixels.size(), 3u * 256 * 1024);
    TBitmap24 Raster;
    LoadInto(Raster, EncodePng(Image));
    for (int Row = 0; Row < Height; ++Row)
      for (int Column = 0; Column < Width; ++Column) {
        const std::uint8_t* Rgb = &Image.Pixels[(std::size_t(Row) * Width + Column) * 3];
        ASSERT_EQ(PixelAt(Raster, Row, Column), (std::array<std::uint8_t, 3>{Rgb[2], Rgb[1], Rgb[0]}))
            << (Interlaced ? "Adam7 " : "") << Row << ", " << Column;
      }
  }
}

// A 3 x 3 grey picture whose Adam7 stream is laid out by hand: the passes
// that hold pixels are 1, 4, 5, 6 and 7. Pixel (r, c) is 10 r + c + 1.
TEST(PngInterlace, PassesPlacePixelsAsTheFormatLaysThemOut) {
  const TBytes Raw = {0, 1,               // pass 1: (0, 0)
                      0, 3,               // pass 4: (0, 2)
                      0, 21, 23,          // pass 5: (2, 0), (2, 2)
                      0, 2, 0, 22,        // pass 6: (0, 1), then (2, 1)
                      0, 11, 12, 13};     // pass 7: row 1
  TBitmap24 Raster;
  LoadInto(Raster, PngFile({Chunk("IHDR", IhdrData(3, 3, 8, 0, 1)), Chunk("IDAT", Deflated(Raw)), Chunk("IEND", {})}));
  for (int Row = 0; Row < 3; ++Row)
    for (int Column = 0; Column < 3; ++Column)
      EXPECT_EQ(PixelAt(Raster, Row, Column), Grey(std::uint8_t(10 * Row + Column + 1))) << Row << ", " << Column;
}

class PngInterlace : public testing::TestWithParam<TPngFormat> {};

// Adam7 must land every pass's pixels where the plain picture has them, for
// sizes where some passes are empty or one column wide.
TEST_P(PngInterlace, GivesTheSameRasterAsPlain) {
  const auto [ColourType, BitDepth] = GetParam();
  struct TSize { std::uint32_t Width, Height; };
  for (const TSize Size : {TSize{1, 1}, TSize{3, 9}, TSize{9, 3}, TSize{13, 11}, TSize{33, 17}}) {
    TBytes Files[2];
    for (const bool Interlaced : {false, true}) {
      TPngImage Image = PatternImage(Size.Width, Size.Height, BitDepth, ColourType, Interlaced);
      if (ColourType == 3) Image.ChunksBeforeImageData.push_back({"tRNS", {0, 128, 7}});
      if (ColourType == 0) Image.ChunksBeforeImageData.push_back({"tRNS", {0, 1}});
      Files[Interlaced] = EncodePng(Image);
    }
    TBitmap24 Plain, Interlaced;
    FillWithPicture(Plain, Size.Width, Size.Height, 77);
    FillWithPicture(Interlaced, Size.Width, Size.Height, 77);
    LoadInto(Plain, Files[0]);
    LoadInto(Interlaced, Files[1]);
    EXPECT_EQ(Bytes(Interlaced), Bytes(Plain)) << Size.Width << " x " << Size.Height;
    if (Size.Width > 1) {
      EXPECT_NE(Bytes(Plain), std::vector<std::uint8_t>(Bytes(Plain).size(), 77));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, PngInterlace, testing::ValuesIn(AllFormats()),
                         [](const auto& Info) { return FormatName(Info.param); });

}  // namespace

// The sixteen-byte form of the commonest row against the plain converter, at
// every width up to a few steps and a long one, with a guard after the row.
TEST(PngTruecolourRow, VectorisedRowsEqualThePlainOnes) {
  if (!ProcessorHasSsse3()) GTEST_SKIP() << "no SSSE3 here";
  TPngHeader Header{};
  Header.ColourType = 2;
  Header.BitDepth = 8;
  TPixelTables Tables;
  Tables.Gamma = IdentityGamma();
  const TRowConverter Plain = PlainRowConverterFor(Header, false, Tables.Gamma);
  std::mt19937 Random(3);
  for (std::uint32_t Width : {1u, 2u, 5u, 6u, 7u, 10u, 11u, 16u, 31u, 2048u}) {
    std::vector<std::uint8_t> Samples(3 * Width);
    for (std::uint8_t& Byte : Samples) Byte = static_cast<std::uint8_t>(Random());
    std::vector<std::uint8_t> Expected(3 * Width + 16, 0xA5), Actual(3 * Width + 16, 0xA5);
    Plain(Samples.data(), Width, Expected.data(), Tables);
    TruecolourSsse3(Samples.data(), Width, Actual.data(), Tables);
    EXPECT_EQ(Actual, Expected) << "width " << Width;
  }
}

// The sixteen-byte Sub restoration against the rule itself (each byte plus
// the restored byte one pixel back), for every pixel size, at every length
// up to a few vectors and a long row, with a guard after the row.
TEST(PngSubRow, VectorisedRowsEqualTheRule) {
  if (!ProcessorHasSsse3()) GTEST_SKIP() << "no SSSE3 here";
  std::mt19937 Random(5);
  std::vector<std::size_t> Lengths(70);
  std::iota(Lengths.begin(), Lengths.end(), 0);
  Lengths.push_back(6144);
  for (std::size_t Step : {1u, 2u, 3u, 4u, 6u, 8u})
    for (std::size_t Length : Lengths) {
      std::vector<std::uint8_t> Filtered(Length + 16);
      for (std::uint8_t& Byte : Filtered) Byte = static_cast<std::uint8_t>(Random());
      std::vector<std::uint8_t> Expected = Filtered, Actual = Filtered;
      for (std::size_t At = Step; At < Length; ++At)
        Expected[At] = static_cast<std::uint8_t>(Expected[At] + Expected[At - Step]);
      SubSsse3(Actual.data(), Length, Step);
      EXPECT_EQ(Actual, Expected) << "step " << Step << ", length " << Length;
    }
}

// A plain opaque picture is handed to the raster rather than drawn onto it;
// every stored byte, the padding of each row included, must be what sizing
// the raster and drawing would leave, whatever the raster held before.
TEST(PngHandOver, EqualsSizingAndDrawingToTheLastPaddingByte) {
  const auto Stored = [](const TBitmap24& Raster) {
    std::vector<std::uint8_t> All;
    for (int Row = 0; Row < Raster.Height(); ++Row)
      All.insert(All.end(), Raster.ScanLine(Row), Raster.ScanLine(Row) + Raster.RowStrideBytes());
    return All;
  };
  for (const std::uint32_t Width : {1u, 2u, 3u, 4u, 5u, 13u})
    for (const std::uint8_t ColourType : {0, 2, 3}) {
      const TBytes File = EncodePng(PatternImage(Width, 7, 8, ColourType));
      TPngObject Picture;
      Picture.LoadFromBytes(File);
      TBitmap24 Drawn;
      FillWithPicture(Drawn, 9, 3, 77);
      Drawn.SetWidth(static_cast<std::int32_t>(Width));
      Drawn.SetHeight(7);
      Picture.Draw(Drawn);
      TBitmap24 HandedOver;
      FillWithPicture(HandedOver, 9, 3, 77);
      ASSERT_TRUE(Picture.HandOver(HandedOver));
      EXPECT_EQ(HandedOver.Width(), static_cast<std::int32_t>(Width));
      EXPECT_EQ(HandedOver.Height(), 7);
      EXPECT_EQ(Stored(HandedOver), Stored(Drawn)) << "width " << Width << ", colour type " << int(ColourType);
    }
}
