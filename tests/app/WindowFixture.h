#pragma once
// What the window's tests share: a fresh window, shown, over a fresh folder,
// and a picture whose run fails.
#include <QCoreApplication>

#include <filesystem>
#include <memory>

#include "app/window/Unit1.h"
#include "picture/PngWriter.h"
#include "tests/support/TempFolder.h"

class TWindowTest : public TTempFolderTest {
 protected:
  explicit TWindowTest(TDecodeQuality Quality = TDecodeQuality::Exact) : FQuality(Quality) {}

  void SetUp() override {
    TTempFolderTest::SetUp();
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    Form = std::make_unique<TForm1>(FQuality);
    Form->show();
  }
  void TearDown() override {
    // Back in the event loop after the run, as the program is before it closes.
    QCoreApplication::processEvents();
    Form.reset();
    TTempFolderTest::TearDown();
  }
  std::unique_ptr<TForm1> Form;

 private:
  TDecodeQuality FQuality;
};

// A picture with no dark pixel anywhere: the centre cannot be found.
inline std::filesystem::path WriteGreyPicture(const std::filesystem::path& Path) {
  TPngImage Image;
  Image.Width = Image.Height = 64;
  Image.ColourType = 0;
  Image.Pixels.assign(64 * 64, 128);
  SavePngFile(Image, Path.string());
  return Path;
}
