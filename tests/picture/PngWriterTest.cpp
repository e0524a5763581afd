// The writer refuses pixel data that does not match its header, instead of
// reading past it; what it writes is checked by reading it back elsewhere.
#include <gtest/gtest.h>

#include <stdexcept>

#include "PngFixtures.h"

namespace {

TEST(PngWriter, RefusesPixelsThatDoNotMatchTheHeader) {
  struct TCase { const char* Name; TPngImage Image; };
  TPngImage Short = PatternImage(5, 3, 8, 2);
  Short.Pixels.pop_back();
  TPngImage Long = PatternImage(5, 3, 1, 0);  // 1 byte per row
  Long.Pixels.push_back(0);
  TPngImage UnknownType = PatternImage(2, 2, 8, 0);
  UnknownType.ColourType = 5;
  const TCase Cases[] = {{"OneByteShort", Short}, {"OneByteLong", Long}, {"UnknownColourType", UnknownType}};
  for (const TCase& Case : Cases) EXPECT_THROW(EncodePng(Case.Image), std::invalid_argument) << Case.Name;
}

}  // namespace
