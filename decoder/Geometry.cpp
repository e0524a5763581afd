/*
 * Turns a bearing into its two radius factors: 270, for example, reduces to 90 and gives -1 and
 * nearly 0.
 */
#include "decoder/Geometry.h"

#include <cmath>

TBearingTerms BearingTermsFor(TExtended Bearing) {
  const std::int64_t HalfTurns = Trunc(Bearing / 180.0L);
  const TExtended Reduced = HalfTurns == 0 ? Bearing : Bearing - 180.0L;
  const TExtended Radians = (Pi * Reduced) / 180.0L;
  const TExtended Sin = std::sin(Radians);
  const TExtended Cos = std::cos(Radians);
  if (HalfTurns == 0) return {Sin, -Cos};
  return {-Sin, Cos};
}
