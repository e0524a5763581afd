#include "fidelity/TrackPixels.h"

#include <algorithm>
#include <cmath>

#include "fidelity/BandFit.h"
#include "fidelity/Median.h"
#include "fidelity/PainterRays.h"
#include "platform/WorkerPool.h"

namespace {

// Pieces of the picture's rows that the threads take: each piece's pixels
// fill about one huge page (TLargeAllocator), whose clearing is the cost.
constexpr std::int32_t RowsPerPiece = 64;
constexpr std::int32_t HeldOutEvery = 16;
// Gap pixels lie at least this far beyond a band's edge.
constexpr double GapMargin = 1.5;

// The whole pixel nearest a place, held within reach of an int for places
// far off any picture.
std::int32_t NearestPixel(double Place) {
  return static_cast<std::int32_t>(std::clamp(std::floor(Place + 0.5), -1.0, 1e9));
}

// The radius beyond which no pixel is kept nor taken for the gap.
double RingOuter(const TMeasuredGeometry& Geometry, double Reach) {
  return Geometry.OuterRadius() + Geometry.BandWidth / 2 + Reach + 1;
}

// Which samples a ray painter lands on each pixel of the track's square:
// its rays' points (PainterRays.h) rounded to the nearest pixel.
class TLandings {
 public:
  // Width by Height: the true plane's picture the rays are cast on.
  TLandings(std::int32_t Width, std::int32_t Height, const TMeasuredGeometry& Geometry) {
    const double Outer = Geometry.OuterRadius() + Geometry.BandWidth + 2;
    FFirstRow = std::max(0L, std::lround(std::floor(Geometry.Centre.Row - Outer)));
    FFirstColumn = std::max(0L, std::lround(std::floor(Geometry.Centre.Column - Outer)));
    FRows = std::max(0L, std::min<long>(Height, std::lround(Geometry.Centre.Row + Outer) + 1) - FFirstRow);
    FColumns = std::max(0L, std::min<long>(Width, std::lround(Geometry.Centre.Column + Outer) + 1) - FFirstColumn);
    // One place more, for every pixel outside the square.
    FOutside = static_cast<std::size_t>(FRows * FColumns);
    FFirst.assign(FOutside + 1, -1);
    FLast.assign(FOutside + 1, -1);
    CastRays(Geometry);
  }

  // At the true plane's pixel nearest the point.
  std::int32_t First(const TPoint& At) const { return FFirst[IndexOf(NearestPixel(At.Row), NearestPixel(At.Column))]; }
  std::int32_t Last(const TPoint& At) const { return FLast[IndexOf(NearestPixel(At.Row), NearestPixel(At.Column))]; }

 private:
  std::size_t IndexOf(std::int32_t Row, std::int32_t Column) const {
    const long Down = Row - FFirstRow, Across = Column - FFirstColumn;
    if (Down < 0 || Across < 0 || Down >= FRows || Across >= FColumns) return FOutside;
    return static_cast<std::size_t>(Down * FColumns + Across);
  }

  void CastRays(const TMeasuredGeometry& Geometry) {
    CastPainterRays(
        Geometry, [](int) { return true; },
        [&](std::int32_t Sample, const TPoint& Point) {
          const std::size_t At = IndexOf(NearestPixel(Point.Row), NearestPixel(Point.Column));
          if (At == FOutside) return;
          // Samples are painted in their order: the first to land is the
          // least, the last the greatest, whichever turn went first here.
          if (FFirst[At] < 0 || Sample < FFirst[At]) FFirst[At] = Sample;
          FLast[At] = std::max(FLast[At], Sample);
        });
  }

  long FFirstRow = 0, FFirstColumn = 0, FRows = 0, FColumns = 0;
  std::size_t FOutside = 0;
  TLargeVector<std::int32_t> FFirst, FLast;
};

struct TPiece {
  TLargeVector<TTrackPixel> Pixels;
  TLargeVector<std::uint8_t> Turns;
  std::vector<float> Gaps;
};

// A pixel of the picture, placed in the true plane.
struct TPlacedPixel {
  TPoint True;
  float Value;
};

// The columns of a picture's row to look at.
struct TColumnSpan {
  std::int32_t Left, Right;  // inclusive
};

// The pixels of a picture whose spiral lies true: each where it is, its red.
class TPlainPlaces {
 public:
  explicit TPlainPlaces(const TRasterView& Picture) : FPicture(Picture) {}
  const TRasterView& Picture() const { return FPicture; }
  // The columns of Row within Outer of Centre.
  TColumnSpan Span(std::int32_t Row, const TPoint& Centre, double Outer) const {
    const double Down = Row - Centre.Row;
    if (std::abs(Down) > Outer) return {0, -1};
    const double Reach = std::sqrt(Outer * Outer - Down * Down);
    return {static_cast<std::int32_t>(std::max(0.0, std::ceil(Centre.Column - Reach))),
            static_cast<std::int32_t>(std::min<double>(FPicture.Width - 1, std::floor(Centre.Column + Reach)))};
  }
  TPlacedPixel At(std::int32_t Row, std::int32_t Column) const {
    return {{static_cast<double>(Row), static_cast<double>(Column)}, static_cast<float>(GreyAt(FPicture, Row, Column))};
  }

 private:
  const TRasterView& FPicture;
};

// A photograph's pixels, placed by its frame, their luminance evened for
// the light.
class TFramedPlaces {
 public:
  TFramedPlaces(const TFramedPicture& Framed, const TPoint& Centre, double Outer)
      : FFramed(Framed), FTrueOf(Framed.Frame) {
    // The picture's box around the ring's outer circle, a pixel wider
    // every way.
    constexpr int Bearings = 720;
    FTop = FLeft = 1e300;
    FBottom = FRight = -1e300;
    for (int Step = 0; Step < Bearings; ++Step) {
      const TPoint Seen = Framed.Frame.PictureOf(PolarPoint(Centre, 360.0 * Step / Bearings, Outer));
      FTop = std::min(FTop, Seen.Row - 1), FBottom = std::max(FBottom, Seen.Row + 1);
      FLeft = std::min(FLeft, Seen.Column - 1), FRight = std::max(FRight, Seen.Column + 1);
    }
  }
  const TRasterView& Picture() const { return FFramed.Picture; }
  TColumnSpan Span(std::int32_t Row, const TPoint&, double) const {
    if (!(Row >= FTop && Row <= FBottom)) return {0, -1};
    return {static_cast<std::int32_t>(std::clamp(std::ceil(FLeft), 0.0, FFramed.Picture.Width - 1.0)),
            static_cast<std::int32_t>(std::clamp(std::floor(FRight), -1.0, FFramed.Picture.Width - 1.0))};
  }
  TPlacedPixel At(std::int32_t Row, std::int32_t Column) const {
    const TPoint Seen{static_cast<double>(Row), static_cast<double>(Column)};
    return {FTrueOf(Seen), static_cast<float>(LuminanceAt(FFramed.Picture, Row, Column) / FFramed.Light.GainAt(Seen))};
  }

 private:
  const TFramedPicture& FFramed;
  TTrueOfPicture FTrueOf;
  double FTop, FBottom, FLeft, FRight;
};

// Which of the true plane's pixels (Width by Height) the marks tell of.
class TTrueMarks {
 public:
  TTrueMarks(const TLargeVector<std::uint8_t>& Marks, std::int32_t Width, std::int32_t Height)
      : FMarks(Marks), FWidth(Width), FHeight(Height) {}
  // Whether the true plane's pixel nearest the point is marked.
  bool MarkedNear(const TPoint& At) const {
    if (FMarks.empty()) return false;
    const std::int32_t Row = NearestPixel(At.Row), Column = NearestPixel(At.Column);
    if (Row < 0 || Column < 0 || Row >= FHeight || Column >= FWidth) return false;
    return FMarks[static_cast<std::size_t>(Row) * static_cast<std::size_t>(FWidth) + static_cast<std::size_t>(Column)];
  }

 private:
  const TLargeVector<std::uint8_t>& FMarks;
  std::int32_t FWidth, FHeight;
};

// Whether the pixel is held out: one in sixteen, the pattern stepping by
// seven columns a row so that no row or column holds them all.
bool HeldOutAt(std::int32_t Row, std::int32_t Column, const TPoint& True, const TTrueMarks& NotHeldOut) {
  return (Row * 7 + Column) % HeldOutEvery == 0 && !NotHeldOut.MarkedNear(True);
}

template <class TPlaces>
void CollectRows(const TPlaces& Places, const TMeasuredGeometry& Geometry, const TLandings& Landings,
                 double Reach, const TTrueMarks& NotHeldOut, std::int32_t FirstRow,
                 std::int32_t EndRow, TPiece& Piece) {
  const double Inner = std::max(0.0, Geometry.TurnMiddles[TurnCount - 1] - Geometry.PixelsPerTurn -
                                         Geometry.BandWidth / 2 - Reach - 1);
  const double Outer = RingOuter(Geometry, Reach);
  const double Kept = Geometry.BandWidth / 2 + Reach;
  const double GapFrom = Geometry.BandWidth / 2 + GapMargin;
  const double GapTo = Geometry.PixelsPerTurn - GapFrom;
  // Room for every pixel of the rows at once: a piece's storage grown step
  // by step would be cleared afresh at every step, which costs more than
  // anything else here; what room is not written is never cleared.
  const auto Room = static_cast<std::size_t>(EndRow - FirstRow) * static_cast<std::size_t>(2 * Outer + 2);
  Piece.Pixels.reserve(Room);
  Piece.Turns.reserve(Room);
  Piece.Gaps.reserve(Room / 2);
  for (std::int32_t Row = FirstRow; Row < EndRow; ++Row) {
    const TColumnSpan Span = Places.Span(Row, Geometry.Centre, Outer);
    for (std::int32_t Column = Span.Left; Column <= Span.Right; ++Column) {
      const TPlacedPixel Placed = Places.At(Row, Column);
      const double Down = Placed.True.Row - Geometry.Centre.Row, Across = Placed.True.Column - Geometry.Centre.Column;
      const double Radius = std::sqrt(Down * Down + Across * Across);
      if (Radius < Inner || Radius > Outer) continue;
      const auto [Turn, Fraction, Off] = TrackPlaceOf(Geometry, Placed.True, Radius);
      if (Turn < 0) continue;
      const float Value = Placed.Value;
      // Between two bands, both measured: a gap pixel.
      const double Beyond = Off < 0 ? -Off : Off;
      if (Beyond >= GapFrom && Beyond <= GapTo && (Off > 0 ? Turn > 0 : Turn < TurnCount - 1))
        Piece.Gaps.push_back(Value);
      if (Beyond > Kept) continue;
      const std::int32_t First = Landings.First(Placed.True);
      const auto Landed = static_cast<std::uint16_t>(std::clamp(Landings.Last(Placed.True) - First, 0, 65535));
      Piece.Pixels.push_back({(Turn + Fraction) * TurnSamples, static_cast<float>(Off), Value, First, Landed,
                              HeldOutAt(Row, Column, Placed.True, NotHeldOut)});
      Piece.Turns.push_back(static_cast<std::uint8_t>(Turn));
    }
  }
}

// The grain's sigma from the median absolute deviation of whole grey
// levels about their median, each level's count taken as spread evenly over
// its unit of width: the plain median of whole levels comes out a whole
// level (3 for a grain of 4, 2 for 2.5), far too coarse, while the median
// keeps the estimate robust to what is not grain (a recompression's
// ringing, a stray band pixel).
double GrainOf(const std::vector<float>& Values, double Median) {
  std::vector<long> Counts;
  for (const float Value : Values) {
    const auto Deviation = static_cast<std::size_t>(std::lround(std::abs(Value - Median)));
    if (Deviation >= Counts.size()) Counts.resize(Deviation + 1, 0);
    ++Counts[Deviation];
  }
  if (Counts.size() <= 1) return 0;
  // Deviation 0 covers [0, 0.5), deviation d > 0 covers [d - 0.5, d + 0.5).
  const double Half = static_cast<double>(Values.size()) / 2;
  double Below = 0;
  for (std::size_t Deviation = 0; Deviation < Counts.size(); ++Deviation) {
    const double Count = static_cast<double>(Counts[Deviation]);
    if (Below + Count >= Half) {
      const double From = Deviation == 0 ? 0 : Deviation - 0.5, Width = Deviation == 0 ? 0.5 : 1;
      return 1.4826 * (From + Width * (Half - Below) / Count);
    }
    Below += Count;
  }
  return 0;
}

}  // namespace

template <class TPlaces>
TTrackPixels CollectPlacedPixels(const TPlaces& Places, const TMeasuredGeometry& Geometry, double Reach,
                                 const TTrueMarks& NotHeldOut, const TLandings& Landings) {
  const std::int32_t Height = Places.Picture().Height;
  const std::int32_t Pieces = (Height + RowsPerPiece - 1) / RowsPerPiece;
  std::vector<TPiece> Collected(static_cast<std::size_t>(Pieces));
  TWorkerPool::Shared().RunInPieces(Pieces, 1, [&](int, std::int32_t First, std::int32_t) {
    CollectRows(Places, Geometry, Landings, Reach, NotHeldOut, First * RowsPerPiece,
                std::min(Height, (First + 1) * RowsPerPiece), Collected[static_cast<std::size_t>(First)]);
  });
  TTrackPixels Track;
  Track.Reach = Reach;
  std::array<std::size_t, TurnCount> Counts{};
  std::vector<float> Gaps;
  for (const TPiece& Piece : Collected) {
    for (const std::uint8_t Turn : Piece.Turns) ++Counts[Turn];
    Gaps.insert(Gaps.end(), Piece.Gaps.begin(), Piece.Gaps.end());
  }
  for (int Turn = 0; Turn < TurnCount; ++Turn) Track.TurnStart[Turn + 1] = Track.TurnStart[Turn] + Counts[Turn];
  Track.Pixels.resize(Track.TurnStart[TurnCount]);
  std::array<std::size_t, TurnCount> Next{};
  std::copy(Track.TurnStart.begin(), Track.TurnStart.end() - 1, Next.begin());
  for (const TPiece& Piece : Collected)
    for (std::size_t At = 0; At < Piece.Pixels.size(); ++At) Track.Pixels[Next[Piece.Turns[At]]++] = Piece.Pixels[At];
  Track.GapGrey = Gaps.empty() ? 0 : UpperMedian(Gaps);
  Track.GrainSigma = GrainOf(Gaps, Track.GapGrey);
  return Track;
}

TTrackPixels CollectTrackPixels(const TRasterView& Picture, const TMeasuredGeometry& Geometry, double Reach,
                                const TLargeVector<std::uint8_t>& NotHeldOut) {
  return CollectPlacedPixels(TPlainPlaces(Picture), Geometry, Reach,
                             TTrueMarks(NotHeldOut, Picture.Width, Picture.Height),
                             TLandings(Picture.Width, Picture.Height, Geometry));
}

TTrackPixels CollectTrackPixels(const TFramedPicture& Framed, const TMeasuredGeometry& Geometry, double Reach,
                                const TLargeVector<std::uint8_t>& NotHeldOut) {
  return CollectPlacedPixels(TFramedPlaces(Framed, Geometry.Centre, RingOuter(Geometry, Reach)), Geometry, Reach,
                             TTrueMarks(NotHeldOut, Framed.TrueWidth, Framed.TrueHeight),
                             TLandings(Framed.TrueWidth, Framed.TrueHeight, Geometry));
}
