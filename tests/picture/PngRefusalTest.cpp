// Every file the reader refuses, with the exact message its first condition
// in file order calls for.
#include <gtest/gtest.h>

#include <filesystem>

#include "PngLoading.h"
#include "picture/PngObject.h"
#include "platform/Exceptions.h"

namespace {

class PngRefusal : public testing::TestWithParam<TBadPng> {};

TEST_P(PngRefusal, GivesItsMessage) {
  const TBadPng& Case = GetParam();
  TPngObject Picture;
  try {
    Picture.LoadFromBytes(Case.File);
    EXPECT_TRUE(Case.AtDraw) << "loaded";
    TBitmap24 Raster;
    Raster.SetWidth(static_cast<std::int32_t>(Picture.Width()));
    Raster.SetHeight(static_cast<std::int32_t>(Picture.Height()));
    Picture.Draw(Raster);
    // A refused draw leaves the raster as the resize made it.
    ADD_FAILURE() << "drawn";
  } catch (const EPngError& Error) {
    EXPECT_EQ(Error.what(), Case.Message);
  }
}

INSTANTIATE_TEST_SUITE_P(Files, PngRefusal, testing::ValuesIn(RefusalCases()),
                         [](const auto& Info) { return Info.param.Name; });

TEST(PngRefusal, RefusedDrawLeavesTheRasterUntouched) {
  for (const TBadPng& Case : RefusalCases()) {
    if (!Case.AtDraw) continue;
    TPngObject Picture;
    Picture.LoadFromBytes(Case.File);
    TBitmap24 Raster;
    Raster.SetWidth(static_cast<std::int32_t>(Picture.Width()));
    Raster.SetHeight(static_cast<std::int32_t>(Picture.Height()));
    EXPECT_THROW(Picture.Draw(Raster), EPngError) << Case.Name;
    EXPECT_EQ(PixelAt(Raster, 0, 0), Grey(255)) << Case.Name;
  }
}

TEST(PngRefusal, FailedLoadKeepsNoPicture) {
  const TBytes Good = EncodePng(PatternImage(3, 2, 8, 2));
  TPngObject Picture;
  Picture.LoadFromBytes(Good);
  ASSERT_EQ(Picture.Width(), 3u);
  EXPECT_THROW(Picture.LoadFromBytes(TBytes(Good.begin(), Good.end() - 5)), EPngError);
  EXPECT_EQ(Picture.Width(), 0u);
  EXPECT_EQ(Picture.Height(), 0u);
}

TEST(PngFile, LoadsFromAFileAndRefusesOneThatCannotBeOpened) {
  const std::filesystem::path Folder = std::filesystem::temp_directory_path() / ("korvane-png-" + std::to_string(::getpid()));
  std::filesystem::create_directories(Folder);
  const std::string Name = (Folder / "picture.PNG").string();
  SavePngFile(PatternImage(5, 4, 4, 3), Name);
  TPngObject FromFile, FromBytes;
  FromFile.LoadFromFile(Name);
  FromBytes.LoadFromBytes(EncodePng(PatternImage(5, 4, 4, 3)));
  TBitmap24 A, B;
  A.SetWidth(5), A.SetHeight(4), B.SetWidth(5), B.SetHeight(4);
  FromFile.Draw(A);
  FromBytes.Draw(B);
  for (int Row = 0; Row < 4; ++Row)
    for (int Column = 0; Column < 5; ++Column) EXPECT_EQ(PixelAt(A, Row, Column), PixelAt(B, Row, Column));

  for (const std::string& Missing : {(Folder / "absent.png").string(), Folder.string()}) {
    try {
      FromFile.LoadFromFile(Missing);
      ADD_FAILURE() << Missing;
    } catch (const EFOpenError& Error) {
      EXPECT_EQ(Error.what(), "Cannot open file " + Missing);
    }
  }
  std::filesystem::remove_all(Folder);
}

}  // namespace
