#include "decoder/FastUnwrapping.h"

#include <emmintrin.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

#include "decoder/BearingTable.h"
#include "platform/WorkerPool.h"

namespace {

// Rows per piece of work: large enough that handing pieces out costs
// nothing, small enough that the two threads finish together and the
// progress bar moves smoothly.
constexpr std::int32_t RowsPerPiece = 32;

static_assert(UnwrappedWidth <= 1024, "the filter's bound takes columns below 2^10");

// The bytes from each row of Source to the next, where that is the same for
// every row and every pixel lies less than 2^31 bytes from the top row.
std::optional<std::int32_t> UniformStride(const TRasterView& Source) {
  const std::ptrdiff_t Stride = Source.Height > 1 ? Source.Rows[1] - Source.Rows[0] : 0;
  for (std::int32_t Row = 2; Row < Source.Height; ++Row)
    if (Source.Rows[Row] - Source.Rows[Row - 1] != Stride) return std::nullopt;
  constexpr std::int64_t Limit = std::int64_t{1} << 31;
  if (Stride <= -Limit || Stride >= Limit ||
      std::abs(static_cast<std::int64_t>(Stride)) * (Source.Height - 1) + 3 * std::int64_t{Source.Width} >= Limit)
    return std::nullopt;
  return static_cast<std::int32_t>(Stride);
}

// Sums[k] += Values[k] for k below Count, sixteen at a time.
void AddRow(const std::uint8_t* Values, std::int32_t* Sums, std::int32_t Count) {
  const __m128i Zero = _mm_setzero_si128();
  std::int32_t At = 0;
  for (; At + 16 <= Count; At += 16) {
    const __m128i Bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Values + At));
    const __m128i Low = _mm_unpacklo_epi8(Bytes, Zero), High = _mm_unpackhi_epi8(Bytes, Zero);
    const __m128i Words[4] = {_mm_unpacklo_epi16(Low, Zero), _mm_unpackhi_epi16(Low, Zero),
                              _mm_unpacklo_epi16(High, Zero), _mm_unpackhi_epi16(High, Zero)};
    for (int Quarter = 0; Quarter < 4; ++Quarter) {
      auto* To = reinterpret_cast<__m128i*>(Sums + At + 4 * Quarter);
      _mm_storeu_si128(To, _mm_add_epi32(_mm_loadu_si128(To), Words[Quarter]));
    }
  }
  for (; At < Count; ++At) Sums[At] += Values[At];
}

}  // namespace

std::optional<TSourceShape> FilteredShape(const TRasterView& Source, const TCentre& Centre,
                                          const TSchedule& Schedule, std::int32_t Height) {
  const auto Within = [](TExtended X, TExtended Low, TExtended High) { return X >= Low && X <= High; };
  if (!Within(Centre.Row, 0, 2048) || !Within(Centre.Column, 0, 2048) ||
      !Within(static_cast<TExtended>(Height) * Schedule.RadiusStep, 0, 15) || Source.Width <= 0 || Source.Height <= 0)
    return std::nullopt;
  const std::optional<std::int32_t> Stride = UniformStride(Source);
  if (!Stride) return std::nullopt;
  return TSourceShape{Source.Width, Source.Height, *Stride};
}

namespace {

// The reads of one row as the double filter settles them.
struct TFilteredReads {
  alignas(64) std::int32_t Offsets[UnwrappedWidth];
  std::int32_t Unsure[UnwrappedWidth], Outside[UnwrappedWidth];
  TPointCounts Open;
  TBearingTerms Terms;
};

void SettleReads(const TSourceShape& Shape, const TCentre& Centre, const TSchedule& Schedule, std::int32_t Row,
                 TCoordinateKernel Kernel, TColumnSpan Columns, const TBearingTerms* Prepared, TFilteredReads& Reads) {
  Reads.Terms = Prepared ? *Prepared : BearingTermsFor(RowBearing(Row, Schedule.BearingStep));
  const TExtended Shift = static_cast<TExtended>(Row) * Schedule.RadiusStep;
  const TDoubleRow Line{static_cast<double>((Centre.Column - Shift * Reads.Terms.ColumnFactor) + 0.5L),
                        static_cast<double>((Centre.Row - Shift * Reads.Terms.RowFactor) + 0.5L),
                        static_cast<double>(Reads.Terms.ColumnFactor), static_cast<double>(Reads.Terms.RowFactor)};
  Reads.Open = Kernel(Line, Shape, Columns.First, Reads.Offsets, Reads.Unsure, Reads.Outside);
}

}  // namespace

void UnwrapRowsFiltered(const TRasterView& Source, const TSourceShape& Shape, const TCentre& Centre,
                        const TSchedule& Schedule, TRowRange Rows, std::uint8_t* const* Targets,
                        TColumnMeans& ColumnSums, TCoordinateKernel Kernel, TFilterCounts& Counts,
                        TColumnSpan Columns, const TBearingTerms* Prepared) {
  const std::int32_t Count = Rows.End - Rows.First;
  TFilteredReads Reads[RowsPerGroup];
  for (std::int32_t At = 0; At < Count; ++At)
    SettleReads(Shape, Centre, Schedule, Rows.First + At, Kernel, Columns, Prepared ? Prepared + At : nullptr,
                Reads[At]);
  // Neighbouring rows read nearly the same pixels, a few columns of all the
  // rows at a time: a whole row's reads run down as many source rows, which
  // one stride apart fall on a few sets of the caches and evict each other
  // before the next row comes back to them.
  constexpr std::int32_t StretchColumns = 32;
  const std::uint8_t* const Top = Source.Rows[0];
  alignas(64) std::uint8_t Values[RowsPerGroup][UnwrappedWidth];
  for (std::int32_t First = Columns.First; First < Columns.End; First += StretchColumns) {
    const std::int32_t End = std::min(Columns.End, First + StretchColumns);
    for (std::int32_t At = 0; At < Count; ++At)
      for (std::int32_t Column = First; Column < End; ++Column) Values[At][Column] = Top[Reads[At].Offsets[Column]];
  }
  for (std::int32_t At = 0; At < Count; ++At) {
    const TFilteredReads& Row = Reads[At];
    std::uint8_t* const Bytes = Values[At];
    for (int Each = 0; Each < Row.Open.Outside; ++Each) Bytes[Row.Outside[Each]] = 0;
    for (int Each = 0; Each < Row.Open.Unsure; ++Each) {
      const std::int32_t Column = Row.Unsure[Each];
      const TOffset Offset = OffsetAt(Row.Terms, RowRadius(Column, Rows.First + At, Schedule.RadiusStep));
      Bytes[Column] = RedAt(Source, RoundHalfUp(Centre.Row + Offset.Row), RoundHalfUp(Centre.Column + Offset.Column));
    }
    AddRow(Bytes + Columns.First, ColumnSums.data() + Columns.First, Columns.Width());
    std::memcpy(Targets[At], Bytes + Columns.First, static_cast<std::size_t>(Columns.Width()));
    Counts.Points += static_cast<std::uint64_t>(Columns.Width());
    Counts.Redone += static_cast<std::uint64_t>(Row.Open.Unsure);
  }
}

TColumnMeans UnwrapRows(const TRasterView& Source, const TCentre& Centre, const TSchedule& Schedule,
                        TRowRange Rows, TColumnSpan Columns, const TRowSink& Sink, TProgress& Progress,
                        TFilterCounts* Counts) {
  // The filter's bound holds for every row below the range's end.
  const std::optional<TSourceShape> Shape = FilteredShape(Source, Centre, Schedule, Rows.End);
  const TBearingTable Bearings = Shape ? PreparedBearings(Schedule, Rows.End) : nullptr;
  const TCoordinateKernel Kernel = FastestCoordinateKernel();
  TWorkerPool& Pool = TWorkerPool::Shared();
  const std::int32_t Pieces = (Rows.End - Rows.First + RowsPerPiece - 1) / RowsPerPiece;
  const auto PieceEnd = [&](std::int32_t Piece) { return std::min(Rows.End, Rows.First + (Piece + 1) * RowsPerPiece); };

  std::vector<TColumnMeans> Sums(static_cast<std::size_t>(Pool.Threads()), TColumnMeans{});
  std::vector<TFilterCounts> ThreadCounts(Sums.size());
  // A group of rows of its own for each thread, on cache lines of its own.
  struct alignas(64) TScratchRows {
    std::uint8_t Bytes[RowsPerGroup][UnwrappedWidth];
  };
  std::vector<TScratchRows> Scratch(Sink.Keep ? 0 : Sums.size());
  const auto Finished = std::make_unique<std::atomic<bool>[]>(static_cast<std::size_t>(Pieces));
  std::atomic<std::int32_t> NextPiece{0}, PiecesDone{0};

  const auto WorkGroup = [&](int Thread, TRowRange Group) {
    std::uint8_t* Targets[RowsPerGroup];
    for (std::int32_t Row = Group.First; Row < Group.End; ++Row)
      Targets[Row - Group.First] = Sink.Keep ? Sink.Keep->Row(Row - Rows.First)
                                             : Scratch[static_cast<std::size_t>(Thread)].Bytes[Row - Group.First];
    if (Shape)
      UnwrapRowsFiltered(Source, *Shape, Centre, Schedule, Group, Targets, Sums[Thread], Kernel, ThreadCounts[Thread],
                         Columns, Bearings ? &(*Bearings)[static_cast<std::size_t>(Group.First)] : nullptr);
    else
      for (std::int32_t Row = Group.First; Row < Group.End; ++Row)
        UnwrapRow(Source, Centre, Schedule, Row, Targets[Row - Group.First], Sums[Thread], Columns);
    if (Sink.Read)
      for (std::int32_t Row = Group.First; Row < Group.End; ++Row) Sink.Read(Row, Targets[Row - Group.First]);
  };
  const auto WorkPiece = [&](int Thread, std::int32_t Piece) {
    for (std::int32_t Row = Rows.First + Piece * RowsPerPiece; Row < PieceEnd(Piece); Row += RowsPerGroup)
      WorkGroup(Thread, {Row, std::min(PieceEnd(Piece), Row + RowsPerGroup)});
    Finished[static_cast<std::size_t>(Piece)].store(true, std::memory_order_release);
    PiecesDone.fetch_add(1, std::memory_order_release);
    PiecesDone.notify_one();
  };
  // The caller works too, and between its pieces steps the bar over every
  // row finished so far in order; once no piece is left it waits for the rest.
  std::int32_t Reported = 0;
  const auto StepFinishedRows = [&] {
    for (; Reported < Pieces && Finished[static_cast<std::size_t>(Reported)].load(std::memory_order_acquire); ++Reported)
      for (std::int32_t Row = Rows.First + Reported * RowsPerPiece; Row < PieceEnd(Reported); ++Row) Progress.StepIt();
  };
  const auto Job = [&](int Thread) {
    if (Thread != 0) {
      for (std::int32_t Piece; (Piece = NextPiece.fetch_add(1)) < Pieces;) WorkPiece(Thread, Piece);
      return;
    }
    try {
      for (std::int32_t Piece; (Piece = NextPiece.fetch_add(1)) < Pieces;) {
        WorkPiece(0, Piece);
        StepFinishedRows();
      }
      while (Reported < Pieces) {
        const std::int32_t Done = PiecesDone.load(std::memory_order_acquire);
        StepFinishedRows();
        if (Reported < Pieces) PiecesDone.wait(Done, std::memory_order_acquire);
      }
    } catch (...) {
      // A failing bar ends the pass: no new piece is handed out.
      NextPiece.store(Pieces);
      throw;
    }
  };
  Pool.RunOnArrivals(Job);

  TColumnMeans ColumnSums{};
  for (const TColumnMeans& ThreadSums : Sums) AddColumnSums(ColumnSums, ThreadSums);
  if (Counts)
    for (const TFilterCounts& Each : ThreadCounts) {
      Counts->Points += Each.Points;
      Counts->Redone += Each.Redone;
    }
  return ColumnSums;
}

TColumnMeans UnwrapAllRows(const TRasterView& Source, const TCentre& Centre, const TSchedule& Schedule,
                           const TUnwrapped& Unwrapped, TProgress& Progress, TFilterCounts* Counts) {
  return UnwrapRows(Source, Centre, Schedule, {0, Unwrapped.Height()}, Unwrapped.Columns(), {&Unwrapped, {}},
                    Progress, Counts);
}
