// The error box's text and title rules.
#include <gtest/gtest.h>

#include "platform/ErrorBox.h"

TEST(ErrorBox, AppendsAFullStopOnlyAfterACharacterAboveIt) {
  // Character codes decide: a slash (47) lies just above the full stop (46) and gains one, while a
  // comma (44) and a closing bracket (41) do not; empty text stays empty.
  const std::pair<const char*, const char*> Cases[] = {
      {"Stream write error", "Stream write error."},
      {"Cannot open file /tmp/a.png", "Cannot open file /tmp/a.png."},
      {"Ends in a digit 7", "Ends in a digit 7."},
      {"Already ends.", "Already ends."},
      {"Exclaims!", "Exclaims!"},
      {"Closes (crc error)", "Closes (crc error)"},
      {"Ends in a slash/", "Ends in a slash/."},
      {"Ends in a comma,", "Ends in a comma,"},
      {"", ""},
  };
  for (const auto& [Message, Shown] : Cases) EXPECT_EQ(ErrorBoxText(Message), Shown) << Message;
}

TEST(ErrorBox, TitleIsTheProgramNameCutAtItsFirstFullStop) {
  EXPECT_EQ(ApplicationTitle("/usr/bin/korvane"), "korvane");
  // Cutting at the last full stop instead would leave "Korvane.Bin".
  EXPECT_EQ(ApplicationTitle("/opt/Korvane.Bin.exe"), "Korvane");
  // Capitals after the first letter become small; the first keeps its case, as "korvane" above
  // shows.
  EXPECT_EQ(ApplicationTitle("/opt/KORVANE"), "Korvane");
  EXPECT_EQ(ApplicationTitle("relative/Tool2.x"), "Tool2");
}
