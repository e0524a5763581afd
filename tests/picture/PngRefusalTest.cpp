// Every file the reader refuses, with the exact message its first condition
// in file order calls for.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "PngLoading.h"
#include "picture/PictureLoading.h"
#include "platform/Exceptions.h"

namespace {

// One instance per refused file, which reaches the test body as a TBadPng through GetParam().
class PngRefusal : public testing::TestWithParam<TBadPng> {};

TEST_P(PngRefusal, GivesItsMessage) {
  const TBadPng& Case = GetParam();
  TPngObject Picture;
  try {
    Picture.LoadFromBytes(Case.File);
    // Returning from the load is right only for AtDraw cases, which must then throw from
    // SizeAndDraw. An exception of another type isn't caught here and fails the test.
    EXPECT_TRUE(Case.AtDraw) << "loaded";
    TBitmap24 Raster;
    SizeAndDraw(Picture, Raster);
    // A refused draw leaves the raster as the resize made it.
    ADD_FAILURE() << "drawn";
  } catch (const EPngError& Error) {
    EXPECT_EQ(Error.what(), Case.Message);
  }
}

// Each Name becomes part of a test name, so googletest needs it unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Files, PngRefusal, testing::ValuesIn(RefusalCases()),
                         [](const auto& Info) { return Info.param.Name; });

TEST(PngRefusal, RefusedDrawLeavesTheRasterUntouched) {
  for (const TBadPng& Case : RefusalCases()) {
    if (!Case.AtDraw) continue;
    TPngObject Picture;
    // Outside EXPECT_THROW, so an AtDraw file refused already on loading fails the test.
    Picture.LoadFromBytes(Case.File);
    TBitmap24 Raster;
    EXPECT_THROW(SizeAndDraw(Picture, Raster), EPngError) << Case.Name;
    EXPECT_EQ(PixelAt(Raster, 0, 0), Grey(255)) << Case.Name;
  }
}

TEST(PngRefusal, FailedLoadKeepsNoPicture) {
  const TBytes Good = EncodePng(PatternImage(3, 2, 8, 2));
  TPngObject Picture;
  Picture.LoadFromBytes(Good);
  ASSERT_EQ(Picture.Width(), 3u);
  // Five bytes off the end take IEND's CRC and the last letter of its type; header and image data
  // are still whole. Zero sizes below therefore show that neither the earlier picture nor the
  // nearly complete new one is kept.
  EXPECT_THROW(Picture.LoadFromBytes(TBytes(Good.begin(), Good.end() - 5)), EPngError);
  EXPECT_EQ(Picture.Width(), 0u);
  EXPECT_EQ(Picture.Height(), 0u);
}

TEST(PngFile, LoadsFromAFileAndRefusesOneThatCannotBeOpened) {
  const std::filesystem::path Folder = std::filesystem::temp_directory_path() / ("korvane-png-" + std::to_string(::getpid()));
  std::filesystem::create_directories(Folder);
  const std::string Name = (Folder / "picture.PNG").string();
  // Noise, so that the file is larger than one read of the file source.
  TPngImage Noise = PatternImage(512, 256, 8, 2);
  std::uint32_t Seed = 1;
  // The unsigned product wraps modulo 2^32, and the fixed seed repeats the same noise each run.
  // Noise barely compresses, so the 393216 sample bytes stay above 300000 in the file.
  for (std::uint8_t& Byte : Noise.Pixels) Byte = std::uint8_t((Seed = Seed * 1103515245u + 12345u) >> 24);
  SavePngFile(Noise, Name);
  ASSERT_GT(std::filesystem::file_size(Name), 300000u);
  TBitmap24 FromFile, FromBytes;
  {
    TPngObject Picture;
    Picture.LoadFromFile(Name);
    SizeAndDraw(Picture, FromFile);
  }
  LoadInto(FromBytes, EncodePng(Noise));
  ASSERT_EQ(FromFile.Width(), 512);
  for (int Row = 0; Row < 256; ++Row)
    ASSERT_EQ(std::memcmp(FromFile.ScanLine(Row), FromBytes.ScanLine(Row), 3 * 512), 0) << Row;

  TPngObject Picture;
  // The folder exists but isn't a regular file, so it must be refused just like the absent name.
  for (const std::string& Missing : {(Folder / "absent.png").string(), Folder.string()}) {
    try {
      Picture.LoadFromFile(Missing);
      ADD_FAILURE() << Missing;
    } catch (const EFOpenError& Error) {
      EXPECT_EQ(Error.what(), "Cannot open file " + Missing);
    }
  }
  std::filesystem::remove_all(Folder);
}

}  // namespace
