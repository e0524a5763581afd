// The output name rule and the extension test that decides what is loaded.
#include <gtest/gtest.h>

#include "picture/FileExtension.h"
#include "sound/WaveFileName.h"

TEST(WaveFileName, IsTheBareLowerCasedNameWithWavInPlaceOfPng) {
  // Only the last slash splits the path, so a backslash or a colon stays in the name; bytes beyond
  // ASCII come out as they went in.
  const std::pair<const char*, const char*> Cases[] = {
      {"/home/ann/Scans/Disc 07.PNG", "disc 07.wav"},
      {"/tmp/notes.final.Png", "notes.final.wav"},
      {"/tmp/.png", ".wav"},
      {"track.png", "track.wav"},
      {"/a.b/C.D/MiXeD.pNg", "mixed.wav"},
      {"/tmp/\xD0\x94\xD0\xB8\xD1\x81\xD0\xBA.PNG", "\xD0\x94\xD0\xB8\xD1\x81\xD0\xBA.wav"},
      {"/tmp/back\\slash C:colon.png", "back\\slash c:colon.wav"},
  };
  for (const auto& [Path, Expected] : Cases) EXPECT_EQ(WaveFileNameFor(Path), Expected) << Path;
}

// The second argument is how many characters come off the end: 5 turns Scan.JPEG into Scan. Taking
// 5 from the one-letter x leaves an empty stem and is no error.
TEST(WaveFileName, ReplacesAnExtensionOfAnotherLength) {
  EXPECT_EQ(WaveFileNameFor("/tmp/Scan.JPEG", 5), "scan.wav");
  EXPECT_EQ(WaveFileNameFor("/tmp/Scan.jpg", 4), "scan.wav");
  EXPECT_EQ(WaveFileNameFor("x", 5), ".wav");
}

TEST(FileExtension, AcceptsPngInAnyCaseAndNothingElse) {
  // The extension runs from the last dot after the last slash, so scans.png/side has none, and the
  // space in "disc. png" counts as part of it.
  const std::pair<const char*, bool> Cases[] = {
      {"/tmp/disc.png", true},
      {"/tmp/disc.PNG", true},
      {"/tmp/disc.Png", true},
      {"/tmp/.png", true},
      {"/tmp/track.png.bak", false},
      {"/tmp/scans.png/side", false},
      {"/tmp/noextension", false},
      {"/tmp/endsinadot.", false},
      {"/tmp/disc.pn", false},
      {"/tmp/disc.pngx", false},
      {"/tmp/disc. png", false},
  };
  for (const auto& [Path, Loaded] : Cases) EXPECT_EQ(HasPngExtension(Path), Loaded) << Path;
  EXPECT_EQ(FileExtension("/tmp/endsinadot."), ".");
  EXPECT_EQ(FileExtension("/tmp/scans.png/side"), "");
}
