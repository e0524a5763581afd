// Every format against an independent reader, Qt's (libpng's rules): the
// raster must hold, for each pixel, the reference's sample S and alpha A
// composed over what was there, (S x A + D x (255 - A) + 255) div 256,
// drawn once over black and once over white.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include "PngLoading.h"

namespace {

class PngAgainstReference : public testing::TestWithParam<TPngFormat> {};

// A tRNS chunk with values that the pattern really uses, so some pixels are
// clear. Qt ignores tRNS in 16-bit truecolour and in 1-bit palette pictures
// (it loads those as monochrome); the hand-made pixel tests cover both.
TPngImage WithTransparency(TPngImage Image) {
  if (Image.ColourType == 0) Image.ChunksBeforeImageData.push_back({"tRNS", {0, 1}});
  if (Image.ColourType == 2 && Image.BitDepth == 8) {
    const std::uint8_t* First = Image.Pixels.data();
    Image.ChunksBeforeImageData.push_back({"tRNS", {0, First[0], 0, First[1], 0, First[2]}});
  }
  if (Image.ColourType == 3 && Image.BitDepth > 1) Image.ChunksBeforeImageData.push_back({"tRNS", {0, 128, 255, 7}});
  return Image;
}

TEST_P(PngAgainstReference, SameSamplesAndAlpha) {
  const auto [ColourType, BitDepth] = GetParam();
  for (const bool Interlaced : {false, true}) {
    const TBytes File = EncodePng(WithTransparency(PatternImage(19, 13, BitDepth, ColourType, Interlaced)));
    const QImage Reference = QImage::fromData(File.data(), static_cast<int>(File.size()), "PNG");
    ASSERT_FALSE(Reference.isNull());
    for (const std::uint8_t Below : {0, 255}) {
      TBitmap24 Raster;
      TPngImage Flat = PatternImage(19, 13, 8, 0);
      std::fill(Flat.Pixels.begin(), Flat.Pixels.end(), Below);
      LoadInto(Raster, EncodePng(Flat));
      LoadInto(Raster, File);
      for (int Row = 0; Row < 13; ++Row)
        for (int Column = 0; Column < 19; ++Column) {
          const QRgba64 Colour = Reference.pixelColor(Column, Row).rgba64();
          const int A = Colour.alpha() >> 8;
          const auto Composed = [&](int S) { return std::uint8_t((S * A + Below * (255 - A) + 255) / 256); };
          const std::array<std::uint8_t, 3> Expected = {Composed(Colour.blue() >> 8), Composed(Colour.green() >> 8),
                                                        Composed(Colour.red() >> 8)};
          ASSERT_EQ(PixelAt(Raster, Row, Column), Expected)
              << (Interlaced ? "Adam7 " : "") << "over " << int(Below) << " at " << Row << ", " << Column;
        }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, PngAgainstReference, testing::ValuesIn(AllFormats()),
                         [](const auto& Info) { return FormatName(Info.param); });

}  // namespace
