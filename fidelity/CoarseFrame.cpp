#include "fidelity/CoarseFrame.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "fidelity/FrameFit.h"
#include "fidelity/Median.h"
#include "fidelity/TrackLayout.h"
#include "platform/Exceptions.h"

namespace {

constexpr int Rays = 720;
constexpr double RayStep = 0.5;      // pixels
constexpr double NearStart = 3;      // degrees either side of the start left out
constexpr int JumpRays = 3;          // either side, for the edges' medians
constexpr std::size_t FewestPoints = 100;

enum TEdge { OuterEdge, InnerEdge, DiscEdge, EdgeCount };

// Where one ray crosses the three edges; a negative radius where it does not.
struct TRayEdges {
  double Bearing;
  std::array<double, EdgeCount> Radius{-1, -1, -1};
};

std::vector<double> RayProfile(const TRasterView& Picture, const TPoint& Centre, double Bearing, double Reach) {
  std::vector<double> Profile;
  double Value = 0;
  for (double Radius = 0; Radius <= Reach; Radius += RayStep) {
    if (!RedBetween(Picture, PolarPoint(Centre, Bearing, Radius), Value)) break;
    Profile.push_back(Value);
  }
  return Profile;
}

// The bands' contrast with the background, averaged over a pitch.
std::vector<double> BandContrast(const std::vector<double>& Profile, double Background, double Pitch) {
  const auto Half = static_cast<std::ptrdiff_t>(Pitch / 2 / RayStep);
  const auto Count = static_cast<std::ptrdiff_t>(Profile.size());
  std::vector<double> Prefix(Profile.size() + 1, 0);
  for (std::ptrdiff_t At = 0; At < Count; ++At) Prefix[At + 1] = Prefix[At] + std::abs(Profile[At] - Background);
  std::vector<double> Contrast(Profile.size(), 0);
  for (std::ptrdiff_t At = 0; At < Count; ++At) {
    const std::ptrdiff_t From = std::max<std::ptrdiff_t>(0, At - Half), To = std::min(Count, At + Half + 1);
    Contrast[At] = (Prefix[To] - Prefix[From]) / static_cast<double>(To - From);
  }
  return Contrast;
}

std::size_t IndexOf(double Radius) { return static_cast<std::size_t>(Radius / RayStep); }

// Where the ray's grey rises half way from the disc's to the background's.
std::optional<double> DiscEdgeOf(const std::vector<double>& Profile, double DiscRadius, double Background) {
  const std::size_t From = IndexOf(DiscRadius * 0.3), To = IndexOf(DiscRadius * 0.6);
  // A disc of a few pixels has no inside to take its grey from.
  if (Profile.size() <= To || To <= From) return std::nullopt;
  double DiscGrey = 0;
  for (std::size_t At = From; At < To; ++At) DiscGrey += Profile[At];
  const double Level = (DiscGrey / static_cast<double>(To - From) + Background) / 2;
  std::size_t At = To;
  while (At < Profile.size() && Profile[At] < Level) ++At;
  // A ray that starts beyond the level crosses nothing here.
  if (At == Profile.size() || !(Profile[At - 1] < Level)) return std::nullopt;
  // The crossing between the two samples either side of the level.
  return (At - (Profile[At] - Level) / (Profile[At] - Profile[At - 1])) * RayStep;
}

// Where the bands' contrast first and last stands at half its level in the
// ring's middle half, beyond the disc's edge; the outer edge only where the
// ray reached past the track.
void TrackEdgesOf(const std::vector<double>& Profile, const TTrackRing& Ring, double Pitch, double ReachedPast,
                  TRayEdges& Edges) {
  const std::vector<double> Contrast = BandContrast(Profile, Ring.Background, Pitch);
  const double Span = Ring.Outer - Ring.Inner;
  const auto From = static_cast<std::ptrdiff_t>(std::min(Contrast.size(), IndexOf(Ring.Inner + Span / 4)));
  const auto To = static_cast<std::ptrdiff_t>(std::min(Contrast.size(), IndexOf(Ring.Outer - Span / 4)));
  std::vector<double> Middle(Contrast.begin() + From, Contrast.begin() + To);
  if (Middle.empty()) return;
  const double Level = UpperMedian(Middle) / 2;
  std::size_t Inner = IndexOf(Edges.Radius[DiscEdge] + Pitch);
  while (Inner < Contrast.size() && Contrast[Inner] < Level) ++Inner;
  if (Profile.size() < IndexOf(ReachedPast) || Inner == Contrast.size()) return;
  std::size_t Outer = Contrast.size() - 1;
  while (Outer > Inner && Contrast[Outer] < Level) --Outer;
  Edges.Radius[InnerEdge] = Inner * RayStep;
  Edges.Radius[OuterEdge] = Outer * RayStep;
}

TRayEdges EdgesOfRay(const TRasterView& Picture, const TPoint& Centre, double Bearing, double DiscRadius,
                     const TTrackRing& Ring, double Pitch) {
  TRayEdges Edges{Bearing};
  const double Reach = Ring.Outer + 4 * Pitch;
  const std::vector<double> Profile = RayProfile(Picture, Centre, Bearing, Reach);
  const std::optional<double> Disc = DiscEdgeOf(Profile, DiscRadius, Ring.Background);
  if (!Disc) return Edges;
  Edges.Radius[DiscEdge] = *Disc;
  TrackEdgesOf(Profile, Ring, Pitch, Reach, Edges);
  return Edges;
}

double MedianRadius(const std::vector<TRayEdges>& Edges, int Edge, int From, int To) {
  std::vector<double> Radii;
  for (int Ray = From; Ray < To; ++Ray) {
    const double Radius = Edges[static_cast<std::size_t>((Ray + Rays) % Rays)].Radius[Edge];
    if (Radius > 0) Radii.push_back(Radius);
  }
  return Radii.empty() ? 0 : UpperMedian(Radii);
}

// The bearing where both track edges rise by a pitch going counterclockwise.
double StartOfEdges(const std::vector<TRayEdges>& Edges) {
  int Best = 0;
  double BestJump = -1;
  for (int Ray = 0; Ray < Rays; ++Ray) {
    double Jump = 0;
    for (const int Edge : {OuterEdge, InnerEdge})
      Jump += MedianRadius(Edges, Edge, Ray - JumpRays, Ray) - MedianRadius(Edges, Edge, Ray + 1, Ray + 1 + JumpRays);
    if (Jump > BestJump) BestJump = Jump, Best = Ray;
  }
  return 360.0 * Best / Rays;
}

std::vector<TCurvePoint> EdgePoints(const std::vector<TRayEdges>& Edges, const TPoint& Centre, double Start) {
  std::vector<TCurvePoint> Points;
  for (const TRayEdges& Ray : Edges) {
    const double FromStart = std::abs(std::remainder(Ray.Bearing - Start, 360.0));
    for (int Edge = 0; Edge < EdgeCount; ++Edge) {
      if (Ray.Radius[Edge] <= 0 || (Edge != DiscEdge && FromStart < NearStart)) continue;
      Points.push_back({PolarPoint(Centre, Ray.Bearing, Ray.Radius[Edge]), Edge, Edge != DiscEdge});
    }
  }
  return Points;
}

// Each edge's place: its median radius with the track's fall taken back.
std::vector<double> EdgePlaces(const std::vector<TCurvePoint>& Points, const TSpiralCurves& Curves) {
  std::vector<double> Places(EdgeCount);
  for (int Edge = 0; Edge < EdgeCount; ++Edge) {
    std::vector<double> Radii;
    for (const TCurvePoint& Point : Points) {
      if (Point.Place != Edge) continue;
      const TPoint& P = Point.Picture;
      const double Fall = Point.FallsWithTurn
          ? TurnFraction(Curves.StartBearing, BearingOf(Curves.Centre, P.Row, P.Column)) * Curves.Pitch
          : 0;
      Radii.push_back(std::hypot(P.Row - Curves.Centre.Row, P.Column - Curves.Centre.Column) + Fall);
    }
    if (Radii.empty()) Fail(TMessage::NoSpiralBands);
    Places[static_cast<std::size_t>(Edge)] = UpperMedian(Radii);
  }
  return Places;
}

// The points not far off Curves under Frame (Median.h).
std::vector<TCurvePoint> PointsNear(const std::vector<TCurvePoint>& Points, const TPictureFrame& Frame,
                                    const TSpiralCurves& Curves) {
  std::vector<double> Misses;
  for (const TCurvePoint& Point : Points) Misses.push_back(std::abs(CurveMiss(Frame, Curves, Point)));
  const double Limit = OutlierLimit(Misses, 1e-6);
  std::vector<TCurvePoint> Near;
  for (std::size_t At = 0; At < Points.size(); ++At)
    if (Misses[At] <= Limit) Near.push_back(Points[At]);
  return Near;
}

}  // namespace

TCoarseFrame CoarseFrame(const TRasterView& Picture, const TFirstLook& Look) {
  const TDarkDisc& Disc = Look.Disc;
  const TTrackRing& Ring = Look.Ring;
  const double Pitch = Look.Pitch;
  std::vector<TRayEdges> Edges;
  for (int Ray = 0; Ray < Rays; ++Ray)
    Edges.push_back(EdgesOfRay(Picture, Disc.Centre, 360.0 * Ray / Rays, Disc.Radius, Ring, Pitch));
  TSpiralCurves Curves{Disc.Centre, Pitch, StartOfEdges(Edges), {}, false};
  std::vector<TCurvePoint> Points = EdgePoints(Edges, Disc.Centre, Curves.StartBearing);
  if (Points.size() < FewestPoints) Fail(TMessage::NoSpiralBands);
  Curves.Places = EdgePlaces(Points, Curves);
  TPictureFrame Frame;
  Frame.Lens = UnbentLens(Picture);
  Frame = FitFrame(Frame, Curves, Points, false);
  Points = PointsNear(Points, Frame, Curves);
  if (Points.size() < FewestPoints) Fail(TMessage::NoSpiralBands);
  Frame = FitFrame(Frame, Curves, Points, false);
  return {Frame, DepartureFromSimilarity(Frame, Curves.Centre, Curves.Places[InnerEdge], Curves.Places[OuterEdge])};
}
