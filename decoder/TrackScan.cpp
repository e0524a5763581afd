/*
 * Slides a five-column window inward over the column means and turns each stretch brighter than
 * the threshold into one track column.
 */
#include "decoder/TrackScan.h"

namespace {

std::int32_t WindowSum(const TColumnMeans& ColumnMeans, std::int32_t End) {
  std::int32_t Sum = 0;
  for (std::int32_t Column = End - (WindowColumns - 1); Column <= End; ++Column)
    Sum += ColumnMeans[static_cast<std::size_t>(Column)];
  return Sum;
}

}  // namespace

TTrackColumns FindTracks(const TColumnMeans& ColumnMeans) {
  TTrackColumns Tracks;
  bool InTrack = false;
  std::int32_t BestSum = 0;
  std::int32_t BestColumn = 0;
  for (std::int32_t End = ScanFirstEnd; End >= ScanLastEnd; --End) {
    const std::int32_t Sum = WindowSum(ColumnMeans, End);
    if (Sum > TrackThreshold) InTrack = true;
    if (InTrack && Sum > BestSum) {
      BestSum = Sum;
      BestColumn = End;
    }
    // A sum of exactly 350 neither opens nor closes a track.
    if (InTrack && Sum < TrackThreshold) {
      // The best window ends two columns past its middle: an end of 700 covers 696 to 700 and
      // gives 698.
      Tracks.Columns[static_cast<std::size_t>(Tracks.Count++)] = BestColumn - 2;
      BestSum = 0;
      InTrack = false;
      if (Tracks.Count == TrackLimit) break;
    }
  }
  return Tracks;
}
