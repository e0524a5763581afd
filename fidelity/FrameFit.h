#pragma once
// The frame of a photograph or a scan (PictureFrame.h), fitted to where the
// spiral's curves lie in it.
//
// Model: in the true plane each curve is round about the spiral's centre
// but for the track's fall: a band's middle, or the track's edge, lies at
// P - f p, P its place, f the fraction of a turn past the start and p the
// pitch, and the disc's edge at its place alone. A picture point x lies on
// a curve where the frame's inverse takes it there. Points seen on the
// curves are fitted by Levenberg-Marquardt: the homography, the two lens
// terms, the centre, the pitch and the places together. The frame's nearest
// similarity is held (the true plane is as large and as turned as the
// picture, and stays where it was), and so is the start, which the track's
// ends set. For the 40 bands, the 39 spacings set the pitch as in the band
// fit, and a faint pull holds places no point reaches.
#include <vector>

#include "fidelity/BandFit.h"
#include "fidelity/PictureFrame.h"

struct TCurvePoint {
  TPoint Picture;
  int Place;           // which curve
  bool FallsWithTurn;  // the track's curves do, the disc's edge does not
};

struct TSpiralCurves {
  TPoint Centre;  // true plane
  double Pitch = 0;
  double StartBearing = 0;
  std::vector<double> Places;
  bool AreTurns = false;  // the places are the 40 bands' middles
};

// How far, in pixels of the true plane, Point lies outside its curve under
// Frame (inside where negative).
double CurveMiss(const TPictureFrame& Frame, const TSpiralCurves& Curves, const TCurvePoint& Point);

// Returns the frame under which Points lie on their curves best; Curves is
// the start and holds the fitted curves after. The lens is held as it is
// unless BendLens: few round curves cannot tell it from their places.
TPictureFrame FitFrame(const TPictureFrame& Frame, TSpiralCurves& Curves, const std::vector<TCurvePoint>& Points,
                       bool BendLens);

// Seen: where Spiral's bands were seen in the true plane of Frame.
TPictureFrame RefineFrame(const TPictureFrame& Frame, const TMeasuredGeometry& Spiral,
                          const std::vector<TBandSighting>& Seen);

// The lens of a picture, about its middle, in units of half its smaller side,
// with no bend yet.
TLens UnbentLens(const TRasterView& Picture);
