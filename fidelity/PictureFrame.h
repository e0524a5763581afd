#pragma once
// Where a photograph or a scan put the spiral: the map from a plane in which
// the spiral is drawn true (round disc, round turns) to the picture. A camera
// off the axis gives a projective frame, a homography; its lens bends the
// picture radially about the picture's middle. A picture that was only
// resized, turned or moved has a similarity for its homography and no lens.
#include <array>

#include "fidelity/PictureSampling.h"

struct TLens {
  TPoint Centre;      // picture pixels
  double Radius = 1;  // the radius the terms are in units of
  double K1 = 0, K2 = 0;
  // The lens's own point: p' = c + (p - c)(1 + K1 q + K2 q²), q = |p - c|² / Radius².
  TPoint Bent(const TPoint& Point) const;
  TPoint Unbent(const TPoint& Point) const;  // its inverse, near the picture
};

struct TPictureFrame {
  // (row, column, 1) of the true plane to the picture's before the lens,
  // row by row; the last entry stays 1.
  std::array<double, 9> Homography{1, 0, 0, 0, 1, 0, 0, 0, 1};
  TLens Lens;

  TPoint PictureOf(const TPoint& True) const;
  TPoint TrueOf(const TPoint& Picture) const;
};

// TrueOf for many points of one frame: its homography inverted once.
class TTrueOfPicture {
 public:
  explicit TTrueOfPicture(const TPictureFrame& Frame);
  TPoint operator()(const TPoint& Picture) const;

 private:
  TLens FLens;
  std::array<double, 9> FInverse{};
};

// The similarity that stands in best for Frame on the ring from Inner to
// Outer about Centre (true plane): the least-squares a, b, c, d of
// row' = a row - b column + c, column' = b row + a column + d.
std::array<double, 4> NearestSimilarity(const TPictureFrame& Frame, const TPoint& Centre, double Inner,
                                        double Outer);

// How far, in pixels, Frame moves any point of the ring from Inner to Outer
// about Centre (true plane) off the best similarity: how far from a resized,
// turned or moved picture this one is.
double DepartureFromSimilarity(const TPictureFrame& Frame, const TPoint& Centre, double Inner, double Outer);
