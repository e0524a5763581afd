#include "decoder/SpiralDecoder.h"

#include <algorithm>

#include "decoder/FastUnwrapping.h"
#include "decoder/SampleExtraction.h"
#include "platform/Exceptions.h"
#include "platform/Memory.h"

namespace {

TDecodeReport ReportOf(const TCentre& Centre, const TTrackColumns& Tracks) {
  TDecodeReport Report;
  Report.Centre = Centre;
  Report.TracksFound = Tracks.Count;
  std::copy(Tracks.Columns.begin(), Tracks.Columns.end(), Report.TrackColumns.begin());
  return Report;
}

TTrackColumns TracksOfRows(TColumnMeans Sums, std::int32_t Rows) {
  RoundColumnMeans(Sums, Rows);
  return FindTracks(Sums);
}

// The pass that keeps the whole unwrapped raster, for a caller that inspects
// it.
TDecodeReport DecodeKeepingRaster(const TRasterView& Source, const TCentre& Centre, const TSchedule& Schedule,
                                  const TUnwrapped& Unwrapped, TProgress& Progress, std::span<std::uint8_t> Samples,
                                  const TDecodeInspector& Inspect) {
  const std::int32_t Height = Unwrapped.Height();
  const TTrackColumns Tracks = TracksOfRows(UnwrapAllRows(Source, Centre, Schedule, Unwrapped, Progress), Height);
  const TDecodeReport Report = ReportOf(Centre, Tracks);
  Inspect(Report, Unwrapped);
  // A picture without a single band holds no sound; writing 20 seconds of
  // silence for it would report a failure as success.
  if (Tracks.Count == 0) Fail(TMessage::NoSoundTrack);
  ExtractSamples(Tracks, Unwrapped, Samples);
  return Report;
}

// The tracks read where Tracks has them and Guess did not guess them.
TTrackReads MissedReads(const TTrackColumns& Tracks, const TTrackColumns& Guess) {
  TTrackReads Missed;
  for (int Track = 0; Track < Tracks.Count; ++Track) {
    const auto At = static_cast<std::size_t>(Track);
    if (Track >= Guess.Count || Guess.Columns[At] != Tracks.Columns[At])
      Missed.Each[static_cast<std::size_t>(Missed.Count++)] = {Track, Tracks.Columns[At]};
  }
  return Missed;
}

// The columns that Reads read, their neighbours included.
TColumnSpan SpanOf(const TTrackReads& Reads) {
  TColumnSpan Span{UnwrappedWidth, 0};
  for (int At = 0; At < Reads.Count; ++At) {
    Span.First = std::min(Span.First, Reads.Each[static_cast<std::size_t>(At)].Column - 1);
    Span.End = std::max(Span.End, Reads.Each[static_cast<std::size_t>(At)].Column + 2);
  }
  return Span;
}

// The pass that keeps only the first SurveyRows rows. The tracks those rows
// show are a guess at the tracks of the whole turn, and every later row is
// read at the guessed columns while its bytes are at hand, so that the rest
// of the raster is never stored or read back. Once all rows are summed the
// tracks are found as always; the kept rows are read at them, and a track
// the guess missed (rarely more than one, in a picture too noisy to decode
// well) has its columns unwrapped once more for the later rows. The samples
// are those of reading the whole raster, byte for byte. Read holds them, row
// after row as the threads that share the rows write them, until the pass
// has found a track, so that Samples stays as it was should it find none.
TDecodeReport DecodeSurveying(const TRasterView& Source, const TCentre& Centre, const TSchedule& Schedule,
                              std::int32_t Height, const TUnwrapped& Survey, TLargeByteVector& Read,
                              TProgress& Progress, std::span<std::uint8_t> Samples) {
  const auto TurnLength = static_cast<std::size_t>(Height);
  const std::int32_t SurveyRows = Survey.Height();
  constexpr TSampleLayout ByRow{1, TrackLimit};
  TColumnMeans Sums = UnwrapRows(Source, Centre, Schedule, {0, SurveyRows}, ScannedColumns, {&Survey, {}}, Progress);
  const TTrackColumns Guess = TracksOfRows(Sums, SurveyRows);

  const TTrackReads Guessed = ReadsOf(Guess);
  AddColumnSums(Sums, UnwrapRows(Source, Centre, Schedule, {SurveyRows, Height}, ScannedColumns,
                           {nullptr, [&](std::int32_t Row, const std::uint8_t* Bytes) {
                              ReadRowSamples(Guessed, Bytes, ScannedColumns.First, Row, ByRow, Read.data());
                            }},
                           Progress));
  const TTrackColumns Tracks = TracksOfRows(Sums, Height);
  if (Tracks.Count == 0) Fail(TMessage::NoSoundTrack);

  ReadKeptRows(ReadsOf(Tracks), Survey, ByRow, Read.data());
  const TTrackReads Missed = MissedReads(Tracks, Guess);
  if (Missed.Count > 0) {
    const TColumnSpan Again = SpanOf(Missed);
    TNoProgress Silent;
    UnwrapRows(Source, Centre, Schedule, {SurveyRows, Height}, Again,
               {nullptr, [&](std::int32_t Row, const std::uint8_t* Bytes) {
                  ReadRowSamples(Missed, Bytes, Again.First, Row, ByRow, Read.data());
                }},
               Silent);
  }
  SamplesByTurn(Read.data(), Tracks.Count, TurnLength, Samples);
  SilenceMissingTurns(Tracks.Count, TurnLength, Samples);
  return ReportOf(Centre, Tracks);
}

}  // namespace

TDecodeReport DecodeSamples(const TRasterView& Source, std::int32_t SampleRate,
                            TProgress& Progress, std::span<std::uint8_t> Samples,
                            const TDecodeInspector& Inspect, const TDarkSums* Counted) {
  return DecodeSamplesSurveying(Source, SampleRate, Progress, Samples, Inspect, SurveyRowsFor(SampleRate), Counted);
}

TDecodeReport DecodeSamplesSurveying(const TRasterView& Source, std::int32_t SampleRate,
                                     TProgress& Progress, std::span<std::uint8_t> Samples,
                                     const TDecodeInspector& Inspect, std::int32_t SurveyRows,
                                     const TDarkSums* Counted) {
  const std::int32_t Height = UnwrappedHeightFor(SampleRate);
  // The storage first, as the pass has always had its raster before the
  // centre: a caller who inspects the pass is shown the whole raster.
  const TUnwrapped Unwrapped(Inspect ? Height : std::min(Height, std::max(1, SurveyRows)), Inspect ? AllColumns : ScannedColumns);
  TLargeByteVector Read(Inspect ? 0 : Samples.size());
  const TSchedule Schedule = ScheduleFor(SampleRate);
  Progress.SetMax(Height);
  const TCentre Centre = Counted ? CentreOfDarkPixels(*Counted) : FindDiscCentre(Source);
  if (Inspect) return DecodeKeepingRaster(Source, Centre, Schedule, Unwrapped, Progress, Samples, Inspect);
  return DecodeSurveying(Source, Centre, Schedule, Height, Unwrapped, Read, Progress, Samples);
}
