#pragma once
// The light a photograph was taken in: how much brighter or darker than the
// rest each part of the picture came out, as a smooth field.
//
// Model: what is not track nor disc is one flat grey, the background, and
// the light multiplies it as it multiplies the rest. Each block of the
// picture shows the background as its commonest luminance among those the
// light can have made of it (half to one and a half the picture's
// background grey: wide bands of a quiet sound can outnumber the gaps, but
// their greys lie far above);
// a quadratic in the row and column through the blocks' levels, fitted
// twice by least squares, the second time without the blocks far off the
// first (those of the disc, or of a blot), is the light. Its gain is 1
// where the blocks are brightest: light that falls off, as a lamp's or a
// lens's does, leaves the greys as drawn where it is fullest, and dividing
// by the field puts the whole picture back on that scale. (With gain 1 at
// the blocks' middle level instead, the rest of the picture kept the
// darkening of its middle, which the model's grey map, a gain about the
// gap's grey, cannot express: a photograph's light that fell to 70 % cost
// the nearest drawing 19 dB.)
#include <array>

#include "fidelity/PictureSampling.h"

class TLightField {
 public:
  // A field of gain 1 everywhere.
  TLightField() = default;
  // Background: the picture's background grey on the whole. Raises
  // nothing: a picture with too few blocks to fit gets even light.
  TLightField(const TRasterView& Picture, double Background);

  double GainAt(const TPoint& At) const;
  // The least and the greatest gain over the picture.
  double Lowest() const { return FLowest; }
  double Highest() const { return FHighest; }

 private:
  std::array<double, 6> FTerms{1, 0, 0, 0, 0, 0};
  TPoint FMiddle;
  double FHalfSize = 1;
  double FLowest = 1, FHighest = 1;
};
