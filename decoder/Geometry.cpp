#include "decoder/Geometry.h"

#include <cmath>

TBearingTerms BearingTermsFor(TExtended Bearing) {
  const std::int64_t HalfTurns = Trunc(Bearing / 180.0L);
  const TExtended Reduced = HalfTurns == 0 ? Bearing : Bearing - 180.0L;
  const TExtended Radians = (Pi * Reduced) / 180.0L;
  return {std::sin(Radians), std::cos(Radians), HalfTurns != 0};
}
