/*
 * Puts a decoded picture onto a 24-bit raster, either by copying or composing its rows or by
 * moving the whole raster out of the picture. Drawing takes the passes in order, spreads each
 * stored pixel to its place by the pass's first position and steps, and clips to the target. Both
 * ways test for a missing palette entry before they change the target.
 */
#include "picture/PngPicture.h"

#include <algorithm>
#include <cstring>

#include "platform/Exceptions.h"

namespace {

// Adding 255 before the shift makes both ends exact: A = 255 gives S and A = 0 gives D. In between
// it rounds down: S 200, D 100 and A 128 give 38555 >> 8 = 150.
inline std::uint8_t Compose(std::uint32_t S, std::uint32_t D, std::uint32_t A) {
  return static_cast<std::uint8_t>((S * A + D * (255 - A) + 255) >> 8);
}

// The columns of the pass that land inside a target of Width columns.
std::uint32_t VisibleColumns(const TPngPass& Pass, std::uint32_t Width) {
  if (Pass.FirstColumn >= Width) return 0;
  return std::min(Pass.Width, (Width - Pass.FirstColumn + Pass.ColumnStep - 1) / Pass.ColumnStep);
}

void DrawOpaqueRow(const std::uint8_t* Source, std::uint8_t* Target, const TPngPass& Pass,
                   std::uint32_t Columns) {
  // With a step of 1 the target pixels are adjacent, so one copy does the row; otherwise each
  // pixel is placed on its own.
  if (Pass.ColumnStep == 1) {
    std::memcpy(Target + 3 * std::size_t(Pass.FirstColumn), Source, 3 * std::size_t(Columns));
    return;
  }
  for (std::uint32_t X = 0; X < Columns; ++X)
    std::memcpy(Target + 3 * (std::size_t(Pass.FirstColumn) + std::size_t(X) * Pass.ColumnStep),
                Source + 3 * std::size_t(X), 3);
}

void DrawAlphaRow(const std::uint8_t* Source, std::uint8_t* Target, const TPngPass& Pass,
                  std::uint32_t Columns) {
  for (std::uint32_t X = 0; X < Columns; ++X) {
    const std::uint8_t* S = Source + 4 * std::size_t(X);
    std::uint8_t* D = Target + 3 * (std::size_t(Pass.FirstColumn) + std::size_t(X) * Pass.ColumnStep);
    const std::uint32_t A = S[3];
    D[0] = Compose(S[0], D[0], A);
    D[1] = Compose(S[1], D[1], A);
    D[2] = Compose(S[2], D[2], A);
  }
}


bool IndexesMissingEntry(const TPngPicture& Picture) {
  // Indexes count from 0: with 16 entries 15 is the last good one, and 16 is missing.
  return Picture.Indexed && Picture.HighestIndex >= Picture.PaletteEntries;
}

}  // namespace

void DrawPicture(const TPngPicture& Picture, TBitmap24& Target) {
  if (IndexesMissingEntry(Picture)) Fail(TMessage::PngNoSuchPaletteEntry);
  const auto Width = static_cast<std::uint32_t>(std::max(Target.Width(), 0));
  const auto Height = static_cast<std::uint32_t>(std::max(Target.Height(), 0));
  for (const TPassImage& Image : Picture.Passes) {
    const TPngPass& Pass = Image.Pass;
    const std::uint32_t Columns = VisibleColumns(Pass, Width);
    for (std::uint32_t Y = 0; Y < Image.Rows.Rows() && Columns > 0; ++Y) {
      const std::uint64_t Row = Pass.FirstRow + std::uint64_t(Y) * Pass.RowStep;
      // Rows only move down within a pass, so the first one below the target ends it.
      if (Row >= Height) break;
      std::uint8_t* TargetRow = Target.ScanLine(static_cast<std::int32_t>(Row));
      if (Picture.Alpha)
        DrawAlphaRow(Image.Rows.Row(Y), TargetRow, Pass, Columns);
      else
        DrawOpaqueRow(Image.Rows.Row(Y), TargetRow, Pass, Columns);
    }
  }
}

bool HandOverPicture(TPngPicture& Picture, TBitmap24& Target) {
  if (Picture.Passes.size() != 1 || !Picture.Passes[0].Rows.HoldsWholeRaster() || IndexesMissingEntry(Picture))
    return false;
  Target = Picture.Passes[0].Rows.TakeRaster();
  // With no pass left, a later draw does nothing and a second hand-over returns false.
  Picture.Passes.clear();
  return true;
}
