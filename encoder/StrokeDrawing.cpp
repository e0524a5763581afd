// The stroke drawing, through cairo: the background, the disc as a filled
// circle, then each sample as an anti-aliased stroke of the track's middle
// line from half a sample before its ray to half a sample after, as wide as
// the band, with butt caps, in sample order. A stroke covers a fraction of
// the pixels at its ends and edges, and cairo blends it over what lies there
// by that fraction: edge pixels mix the band with the gap, inner ones a
// sample with its neighbours. The strokes are straight: over half a sample
// (at most 0.6 pixels along the outermost turn) the spiral bends by less
// than a thousandth of a pixel.
#include <cairo.h>

#include <cmath>
#include <memory>
#include <string>
#include <numbers>
#include <stdexcept>

#include "encoder/DrawingParts.h"

namespace {

struct TSurfaceRelease {
  void operator()(cairo_surface_t* Surface) const { cairo_surface_destroy(Surface); }
};
struct TContextRelease {
  void operator()(cairo_t* Context) const { cairo_destroy(Context); }
};
using TSurface = std::unique_ptr<cairo_surface_t, TSurfaceRelease>;
using TContext = std::unique_ptr<cairo_t, TContextRelease>;

void SetGrey(cairo_t* Context, std::uint8_t Grey) {
  const double Level = Grey / 255.0;
  cairo_set_source_rgb(Context, Level, Level, Level);
}

// A point of the middle line in cairo's coordinates, where pixel (r, c)
// covers [c, c + 1) x [r, r + 1): the pixel centres the decoder's geometry
// counts from lie half a pixel in.
struct TPoint {
  double X, Y;
};

TPoint MiddlePoint(const TTrackPath& Path, const TSpiralLayout& Layout, int Track, double Position) {
  const double Angle = Path.BearingDegrees(Position) * std::numbers::pi / 180;
  const double Radius = Path.MiddleRadius(Track, Position);
  return {Layout.CentreColumn + 0.5 + Radius * std::sin(Angle),
          Layout.CentreRow + 0.5 - Radius * std::cos(Angle)};
}

void CopyGrey(cairo_surface_t* Surface, TBitmap24& Picture) {
  cairo_surface_flush(Surface);
  const unsigned char* Data = cairo_image_surface_get_data(Surface);
  const int Stride = cairo_image_surface_get_stride(Surface);
  for (std::int32_t Row = 0; Row < Picture.Height(); ++Row) {
    // Each pixel one native-endian word 0x00RRGGBB.
    const auto* Source = reinterpret_cast<const std::uint32_t*>(Data + std::ptrdiff_t{Stride} * Row);
    std::uint8_t* Target = Picture.ScanLine(Row);
    for (std::int32_t Column = 0; Column < Picture.Width(); ++Column, Target += 3) {
      Target[0] = static_cast<std::uint8_t>(Source[Column]);
      Target[1] = static_cast<std::uint8_t>(Source[Column] >> 8);
      Target[2] = static_cast<std::uint8_t>(Source[Column] >> 16);
    }
  }
}

}  // namespace

void DrawStrokes(std::span<const std::uint8_t> Samples, std::int32_t SampleRate,
                 const TSpiralLayout& Layout, TTurns Turns, TBitmap24& Picture) {
  const TSurface Surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, Layout.Width, Layout.Height));
  if (cairo_surface_status(Surface.get()) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error(std::string("cairo cannot make the picture: ") +
                             cairo_status_to_string(cairo_surface_status(Surface.get())));
  const TContext Context(cairo_create(Surface.get()));
  cairo_t* Draw = Context.get();
  SetGrey(Draw, BackgroundGrey);
  cairo_paint(Draw);
  SetGrey(Draw, 0);
  cairo_arc(Draw, Layout.CentreColumn + 0.5, Layout.CentreRow + 0.5, DiscRadius, 0,
            2 * std::numbers::pi);
  cairo_fill(Draw);

  const TTrackPath Path(SampleRate, Layout.TrackWidth, Turns);
  cairo_set_line_width(Draw, Layout.TrackWidth);
  cairo_set_line_cap(Draw, CAIRO_LINE_CAP_BUTT);
  const std::uint8_t* Sample = Samples.data();
  for (int Track = 0; Track < TrackLimit; ++Track)
    for (std::int32_t Row = 0; Row < Path.TurnLength; ++Row) {
      const TPoint From = MiddlePoint(Path, Layout, Track, Row - 0.5);
      const TPoint To = MiddlePoint(Path, Layout, Track, Row + 0.5);
      SetGrey(Draw, DrawnValue(*Sample++));
      cairo_move_to(Draw, From.X, From.Y);
      cairo_line_to(Draw, To.X, To.Y);
      cairo_stroke(Draw);
    }
  if (cairo_status(Draw) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error(std::string("cairo could not draw the picture: ") +
                             cairo_status_to_string(cairo_status(Draw)));

  Picture.SetWidth(Layout.Width);
  Picture.SetHeight(Layout.Height);
  CopyGrey(Surface.get(), Picture);
}
