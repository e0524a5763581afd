#pragma once
// Where the unwrapping samples, worked out in double precision with the plain
// formula (column offset r sin b, row offset -r cos b, coordinates rounded
// half up). It agrees with the decoder's extended-precision arithmetic except
// for coordinates within about 1e-13 of a half, which the tests' centres and
// radii do not meet.
#include <cmath>
#include <cstdint>

#include "platform/Bitmap24.h"

struct TPlainPoint {
  std::int32_t Row, Column;
};

inline TPlainPoint PlainSamplePoint(double CentreRow, double CentreColumn, std::int32_t Row,
                                    std::int32_t Column) {
  const double Bearing = std::fmod(90.0 - 8.0 * Row / 245 + 360, 360);
  const double Radius = Column - 458.0 * Row / 429975;
  const double X = CentreColumn + Radius * std::sin(Bearing * M_PI / 180);
  const double Y = CentreRow - Radius * std::cos(Bearing * M_PI / 180);
  return {static_cast<std::int32_t>(std::floor(Y + 0.5)),
          static_cast<std::int32_t>(std::floor(X + 0.5))};
}

// The red byte at the point, 0 outside the raster.
inline std::uint8_t PlainSample(const TRasterView& Source, double CentreRow, double CentreColumn,
                                std::int32_t Row, std::int32_t Column) {
  const TPlainPoint Point = PlainSamplePoint(CentreRow, CentreColumn, Row, Column);
  if (Point.Row < 0 || Point.Row >= Source.Height || Point.Column < 0 ||
      Point.Column >= Source.Width)
    return 0;
  return Source.Rows[Point.Row][3 * Point.Column + 2];
}
