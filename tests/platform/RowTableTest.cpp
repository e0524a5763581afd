// The row table a raster is read through, and what it gives once the raster
// has been resized behind its back.
#include <gtest/gtest.h>

#include "platform/RowTable.h"

namespace {

TBitmap24 Sized(std::int32_t Width, std::int32_t Height) {
  TBitmap24 Bitmap;
  Bitmap.SetWidth(Width);
  Bitmap.SetHeight(Height);
  return Bitmap;
}

}  // namespace

TEST(RowTable, ViewsTheRasterTopRowFirst) {
  TBitmap24 Bitmap = Sized(5, 3);
  const TRowTable Rows(Bitmap);
  const TRasterView View = Rows.View(Bitmap);
  EXPECT_EQ(View.Width, 5);
  EXPECT_EQ(View.Height, 3);
  for (std::int32_t Row = 0; Row < 3; ++Row) EXPECT_EQ(View.Rows[Row], Bitmap.ScanLine(Row)) << Row;
}

// A load that fails after the width step leaves a raster of a new size in
// new storage: the old table must not be read against it.
TEST(RowTable, GivesAnEmptyViewOnceTheRasterIsResizedUntilRebuilt) {
  for (const auto& [Width, Height] : {std::pair{7, 3}, std::pair{5, 4}, std::pair{0, 3}}) {
    TBitmap24 Bitmap = Sized(5, 3);
    TRowTable Rows(Bitmap);
    Bitmap.SetWidth(Width);
    Bitmap.SetHeight(Height);
    const TRasterView Stale = Rows.View(Bitmap);
    EXPECT_EQ(Stale.Rows, nullptr) << Width << "x" << Height;
    EXPECT_EQ(Stale.Width, 0);
    EXPECT_EQ(Stale.Height, 0);

    Rows.Rebuild(Bitmap);
    EXPECT_EQ(Rows.View(Bitmap).Width, Width);
    EXPECT_EQ(Rows.View(Bitmap).Height, Height);
  }
}
