// The source raster's storage and its resize rule.
#include <gtest/gtest.h>

#include "platform/Bitmap24.h"
#include "platform/BitmapFile.h"
#include "platform/Exceptions.h"

namespace {

void Paint(TBitmap24& Bitmap, std::uint8_t Value) {
  for (std::int32_t Row = 0; Row < Bitmap.Height(); ++Row)
    std::fill_n(Bitmap.ScanLine(Row), Bitmap.Width() * 3, Value);
}

TBitmap24 Painted(std::int32_t Width, std::int32_t Height, std::uint8_t Value) {
  TBitmap24 Bitmap;
  Bitmap.SetWidth(Width);
  Bitmap.SetHeight(Height);
  Paint(Bitmap, Value);
  return Bitmap;
}

// The value of every pixel byte inside and outside a top-left rectangle.
void ExpectRegions(const TBitmap24& Bitmap, std::int32_t KeptWidth, std::int32_t KeptHeight,
                   std::uint8_t Kept, std::uint8_t Elsewhere) {
  for (std::int32_t Row = 0; Row < Bitmap.Height(); ++Row)
    for (std::int32_t Byte = 0; Byte < Bitmap.Width() * 3; ++Byte) {
      const bool Inside = Row < KeptHeight && Byte < KeptWidth * 3;
      if (Bitmap.ScanLine(Row)[Byte] != (Inside ? Kept : Elsewhere))
        FAIL() << "row " << Row << " byte " << Byte;
    }
}

}  // namespace

TEST(Bitmap24, PadsRowsToFourBytesAndStoresThemBottomUp) {
  EXPECT_EQ(TBitmap24::StrideFor(1), 4u);
  EXPECT_EQ(TBitmap24::StrideFor(3), 12u);
  EXPECT_EQ(TBitmap24::StrideFor(5), 16u);
  TBitmap24 Bitmap = Painted(5, 3, 0);
  EXPECT_EQ(Bitmap.ScanLine(0) - Bitmap.ScanLine(2), 2 * 16);
}

TEST(Bitmap24, FirstSizeIsAllWhiteAndTheWidthAloneMakesNoStorage) {
  TBitmap24 Bitmap;
  Bitmap.SetWidth(7);
  EXPECT_EQ(Bitmap.Width(), 7);
  EXPECT_EQ(Bitmap.Height(), 0);
  Bitmap.SetHeight(4);
  ExpectRegions(Bitmap, 0, 0, 0, 255);
}

TEST(Bitmap24, ShrinkingKeepsTheTopLeftOfTheOldPicture) {
  TBitmap24 Bitmap = Painted(3000, 3000, 17);
  Bitmap.SetWidth(2000);
  Bitmap.SetHeight(2000);
  ASSERT_EQ(Bitmap.Width(), 2000);
  ASSERT_EQ(Bitmap.Height(), 2000);
  ExpectRegions(Bitmap, 2000, 2000, 17, 0);
}

TEST(Bitmap24, GrowingFillsTheNewAreaWithWhite) {
  TBitmap24 Bitmap = Painted(2000, 2000, 17);
  Bitmap.SetWidth(3000);
  Bitmap.SetHeight(3000);
  ExpectRegions(Bitmap, 2000, 2000, 17, 255);
}

TEST(Bitmap24, ChangesOneDimensionAtATime) {
  TBitmap24 Bitmap = Painted(4, 6, 9);
  Bitmap.SetWidth(8);  // the new columns are white, the rows all kept
  Paint(Bitmap, 9);
  Bitmap.SetHeight(3);
  Bitmap.SetWidth(2);
  ExpectRegions(Bitmap, 2, 3, 9, 0);
  Bitmap.SetHeight(3);  // the same value changes nothing
  ExpectRegions(Bitmap, 2, 3, 9, 0);
}

// The BMP file's size fields hold 32 bits: the largest raster that fits is
// written, and one byte more is refused rather than written with sizes wrapped.
TEST(BitmapFile, SizesFitTheirThirtyTwoBitFields) {
  EXPECT_EQ(BitmapFileBytes(2, 2), 54u + 2 * 8);
  EXPECT_EQ(BitmapFileBytes(65535, 21845), 54u + 196608u * 21845);  // 4,294,901,814 bytes
  for (const auto& [Width, Height] : {std::pair{65535, 21846}, std::pair{65535, 65535}}) {
    try {
      BitmapFileBytes(Width, Height);
      ADD_FAILURE() << Width << " x " << Height << " passed";
    } catch (const EWriteError& Error) {
      EXPECT_STREQ(Error.what(), "The raster is too large for a BMP file");
    }
  }
}
