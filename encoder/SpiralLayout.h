#pragma once
// Where the encoder draws: picture size, disc centre and band width, and the
// unwrapped column each turn lands on when the decoder reads the picture.
#include <array>
#include <cstdint>

#include "decoder/TrackScan.h"

struct TSpiralLayout {
  std::int32_t Width = 2048;
  std::int32_t Height = 2048;
  std::int32_t CentreRow = 1024;
  std::int32_t CentreColumn = 1024;
  std::int32_t TrackWidth = 5;  // columns of the unwrapped raster per band
};

// The decoder samples up to 959 pixels from the centre, so that much picture
// must lie on every side of it.
constexpr std::int32_t CentreMargin = 960;
// The dark disc: red 0 within this radius of the centre. It must lie inside
// the centre window and inside the innermost turn (radius about 484).
constexpr std::int32_t DiscRadius = 200;
// The centre's row and column: the margin bounds them from below (more
// tightly than the window does), the window's last row/column from above.
constexpr std::int32_t CentreLowest = CentreMargin;
constexpr std::int32_t CentreHighest = 1500 - DiscRadius;  // inclusive
// Bands of 3 to 7 columns leave gaps between the turns, which step by 11 or 12
// columns. The exact decoder reads only widths 4 to 6 reliably (a narrower band
// lets its three-column read reach a gap, a wider one leaves no five-column gap
// window to close a track in); the read-back warning says when it misses turns.
constexpr std::int32_t NarrowestTrack = 3;
constexpr std::int32_t WidestTrack = 7;
// The sound's value v is painted as v + 20; values above this would need a
// dark pixel, so they are drawn as this one.
constexpr std::uint8_t LoudestDrawable = 235;
// Gaps and background: neither dark nor bright enough to open a track.
constexpr std::uint8_t BackgroundGrey = 40;

// The largest side the picture reader takes.
constexpr std::int32_t LargestSide = 65535;

enum class TLayoutFault { None, CentreRange, PictureTooSmall, PictureTooLarge, TrackWidth };

TLayoutFault CheckLayout(const TSpiralLayout& Layout);

// The unwrapped column of turn Track (0 = outermost): 956 less Track turns of
// 458/39 columns, rounded. With a band of width 5 the scan finds it exactly.
std::int32_t TrackColumnOf(int Track);

// The first unwrapped column of the band around TrackColumn.
inline std::int32_t BandFirstColumn(std::int32_t TrackColumn) { return TrackColumn - 2; }

// How the samples become pixels. Rays: each band pixel of the unwrapped
// raster painted where the decoder's sampling of it lands, a later row over
// an earlier one. Nearest: each pixel of the ring shows the sample whose ray
// passes nearest its centre. Strokes: each sample an anti-aliased stroke of
// the track's middle line, drawn by a vector graphics library.
enum class TDrawingKind { Rays, Nearest, Strokes };
// Where each turn's band lies: on the whole unwrapped column TrackColumnOf
// gives, so that the track steps at the start ray from one turn to the next,
// or at Track x 458/39 columns exactly, one continuous spiral.
enum class TTurns { Whole, Continuous };

struct TDrawingStyle {
  TDrawingKind Kind = TDrawingKind::Rays;
  TTurns Turns = TTurns::Whole;
};

// The drawing korvane-encode makes unless told otherwise: the one the exact
// decoder reads best. Over the tune, espeak and recorded speech at widths 4
// to 6 (the fidelity benchmark), nearest rays on the continuous spiral read
// back at 18.3 dB on average and 12.2 at worst, rays on whole turns at 16.5
// and 11.8: nearest is 1.6 to 4.4 dB better at widths 5 and 6, where rays
// lose the rows that a later row paints over, and up to 3.5 dB worse at
// width 4, where the decoder's outer column comes near the band's edge (on
// whole turns, nearest then falls to 5 to 10 dB). Strokes and the SVG
// drawing read below 0 dB: their blending darkens the band.
constexpr TDrawingStyle DefaultDrawing{TDrawingKind::Nearest, TTurns::Continuous};

// The radius of the first column of turn Track's band at the turn's first
// row: BandFirstColumn(TrackColumnOf(Track)), or with continuous turns the
// same without the rounding. Each later row lies RadiusStep further in.
long double BandFirstRadius(int Track, TTurns Turns);

// The track's middle line in plain doubles, for the drawings that place
// pixels by distance rather than by the decoder's sampling: at fractional
// position Position of turn Track (sample i's ray at Position i), the bearing
// and the radius of the band's middle.
struct TTrackPath {
  TTrackPath(std::int32_t SampleRate, std::int32_t TrackWidth, TTurns Turns);

  double BearingDegrees(double Position) const { return 90 - Position * BearingStep; }
  double MiddleRadius(int Track, double Position) const {
    return FirstMiddle[static_cast<std::size_t>(Track)] - Position * RadiusStep;
  }

  std::int32_t TurnLength;
  double BearingStep;  // degrees per sample
  double RadiusStep;   // pixels per sample
  std::array<double, TrackLimit> FirstMiddle;
};
