#pragma once
// Every picture pixel near the track, in the track's own coordinates: how
// far along the track it lies (in samples, continuous from sample 0's ray),
// how far across from its band's middle, and which samples a painter that
// casts each sample's ray through the band's whole unwrapped columns would
// have landed on it. The forward model (PictureModel.h) reads nothing else
// of the picture.
#include <array>
#include <cstdint>
#include <vector>

#include "fidelity/LightField.h"
#include "fidelity/MeasuredGeometry.h"
#include "fidelity/PictureFrame.h"
#include "platform/Bitmap24.h"
#include "platform/Memory.h"

struct TTrackPixel {
  double Position;           // samples along the track: turn x 11025 + the fraction of a turn x 11025
  float Across;              // pixels outward from the band's middle
  float Value;               // grey
  std::int32_t First;        // the first sample whose ray lands here; -1 for none
  std::uint16_t LandingSpan;  // the last one's distance from the first
  bool HeldOut;              // kept out of the last solve, to judge its sound by
  std::int32_t Last() const { return First + LandingSpan; }
};

struct TTrackPixels {
  TLargeVector<TTrackPixel> Pixels;                   // turn after turn, the outermost first
  std::array<std::size_t, TurnCount + 1> TurnStart{};  // Pixels[TurnStart[k] .. TurnStart[k + 1]) are turn k's
  double Reach = 0;      // pixels beyond the band's edge that are kept
  double GapGrey = 0;    // the grey between the bands
  double GrainSigma = 0; // grey levels, of the gap pixels
};

// How far each kept pixel is trusted, 0 to 1 (ModelFit.h), in the pixels' order.
using TPixelTrust = TLargeVector<float>;

// A photograph's or a scan's own pixels, each placed in the true plane of
// its spiral by the frame, its luminance divided by the light's gain there:
// read so, the track's pixels are the camera's, not a redrawing's, whose
// interpolation would blur them once more.
struct TFramedPicture {
  const TRasterView& Picture;
  const TPictureFrame& Frame;
  const TLightField& Light;
  std::int32_t TrueWidth, TrueHeight;  // of the true plane's picture NotHeldOut covers
};

// Pixels whose distance from their band's middle is at most half the band
// width plus Reach, and which samples a ray painter would land on each,
// casting its rays in the measured frame. One pixel in sixteen is held out, spread
// over the picture, but for the pixels NotHeldOut marks (one byte per pixel
// of the picture in the true plane, row after row; none where it is empty).
TTrackPixels CollectTrackPixels(const TRasterView& Picture, const TMeasuredGeometry& Geometry, double Reach,
                                const TLargeVector<std::uint8_t>& NotHeldOut);
// The same of a photograph's pixels, Geometry measured in its true plane.
TTrackPixels CollectTrackPixels(const TFramedPicture& Framed, const TMeasuredGeometry& Geometry, double Reach,
                                const TLargeVector<std::uint8_t>& NotHeldOut);
