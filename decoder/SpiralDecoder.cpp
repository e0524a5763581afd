#include "decoder/SpiralDecoder.h"

#include <algorithm>

#include "decoder/FastUnwrapping.h"
#include "decoder/SampleExtraction.h"
#include "platform/Exceptions.h"

namespace {

TDecodeReport ReportOf(const TCentre& Centre, const TTrackColumns& Tracks) {
  TDecodeReport Report;
  Report.Centre = Centre;
  Report.TracksFound = Tracks.Count;
  std::copy(Tracks.Columns.begin(), Tracks.Columns.end(), Report.TrackColumns.begin());
  return Report;
}

}  // namespace

TDecodeReport DecodeSamples(const TRasterView& Source, std::int32_t SampleRate,
                            TProgress& Progress, std::span<std::uint8_t> Samples,
                            const TDecodeInspector& Inspect) {
  const std::int32_t Height = UnwrappedHeightFor(SampleRate);
  // Only the columns the track scan reads decide the samples; the whole
  // raster is unwrapped for a caller who inspects it.
  const TUnwrapped Unwrapped(Height, Inspect ? AllColumns : ScannedColumns);
  const TSchedule Schedule = ScheduleFor(SampleRate);
  Progress.SetMax(Height);
  const TCentre Centre = FindDiscCentre(Source);

  TColumnMeans ColumnMeans = UnwrapAllRows(Source, Centre, Schedule, Unwrapped, Progress);
  RoundColumnMeans(ColumnMeans, Height);

  const TTrackColumns Tracks = FindTracks(ColumnMeans);
  const TDecodeReport Report = ReportOf(Centre, Tracks);
  if (Inspect) Inspect(Report, Unwrapped);
  // A picture without a single band holds no sound; writing 20 seconds of
  // silence for it would report a failure as success.
  if (Tracks.Count == 0) Fail(TMessage::NoSoundTrack);
  ExtractSamples(Tracks, Unwrapped, Samples);
  return Report;
}
