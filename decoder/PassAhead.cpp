#include "decoder/PassAhead.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <mutex>
#include <numeric>

#include "decoder/BearingTable.h"
#include "decoder/FastUnwrapping.h"
#include "decoder/SampleExtraction.h"
#include "platform/WorkerPool.h"

namespace {

// Window rows without a dark pixel after which the centre is guessed: the
// disc has ended well before its window does.
constexpr std::int32_t QuietRows = 16;
// Rows the thread lets arrive before it looks at the window again.
constexpr std::int32_t RowsPerLook = 32;
// Unwrapped rows per piece of work, taken in the order their source rows
// arrive.
constexpr std::int32_t RowsPerChunk = 16;
// The rows are taken in the order of the source rows they need counted in
// steps of this many, in row order within a step: neighbouring rays read
// nearly the same source bytes, which the cache then still holds.
constexpr std::int32_t SourceRowsPerStep = 64;

constexpr std::int32_t NoRows = std::numeric_limits<std::int32_t>::max();

enum TState { Waiting, Ready, Failed };

void AddDarkSums(TDarkSums& Sums, const TDarkSums& More) {
  Sums.Count += More.Count;
  Sums.RowSum += More.RowSum;
  Sums.ColumnSum += More.ColumnSum;
}

}  // namespace

struct TPassAhead::TWork {
  // A row of its own for each thread, on cache lines of its own.
  struct alignas(64) TScratchRow {
    std::uint8_t Bytes[UnwrappedWidth];
  };

  TSchedule Schedule;
  std::int32_t Height;      // of the unwrapped raster
  std::int32_t SurveyRows;  // kept, as the pass run after the load keeps them
  std::int32_t Chunks, SurveyChunks;
  std::unique_ptr<TUnwrapped> Survey;
  TLargeByteVector Read;  // every later row's samples at the guessed tracks, row after row
  std::vector<std::int32_t> Order;       // the survey's rows, then the rest by the source rows they need
  std::vector<std::int32_t> ChunkNeeds;  // the source rows that must have arrived for each chunk
  std::unique_ptr<std::atomic<bool>[]> Done;  // by unwrapped row
  std::atomic<std::int32_t> NextChunk{0};
  std::atomic<std::uint32_t> ChunksDone{0};
  std::mutex GuessLock;
  bool HaveTracks = false;  // under GuessLock
  TTrackColumns SurveyTracks;
  TTrackReads Guessed;
  TColumnMeans Sums{};  // the thread's
  TFilterCounts Counts;
  TScratchRow Scratch;
  TCentre Centre{};
  std::optional<TSourceShape> Shape;
  TBearingTable Bearings;
  TCoordinateKernel Kernel = FastestCoordinateKernel();
  std::atomic<int> State{Waiting};

  explicit TWork(std::int32_t SampleRate)
      : Schedule(ScheduleFor(SampleRate)),
        Height(UnwrappedHeightFor(SampleRate)),
        SurveyRows(std::min(Height, std::max(1, SurveyRowsFor(SampleRate)))),
        Chunks(ChunksOf(Height - SurveyRows) + ChunksOf(SurveyRows)),
        SurveyChunks(ChunksOf(SurveyRows)),
        Survey(std::make_unique<TUnwrapped>(SurveyRows, ScannedColumns)),
        Read(static_cast<std::size_t>(TrackLimit) * static_cast<std::size_t>(Height)),
        Order(static_cast<std::size_t>(Height)),
        ChunkNeeds(static_cast<std::size_t>(Chunks)),
        Done(std::make_unique<std::atomic<bool>[]>(static_cast<std::size_t>(Height))) {}

  static std::int32_t ChunksOf(std::int32_t Rows) { return (Rows + RowsPerChunk - 1) / RowsPerChunk; }
  // The chunks of the survey's rows come first, then those of the rest.
  std::int32_t ChunkStart(std::int32_t Chunk) const {
    return Chunk < SurveyChunks ? Chunk * RowsPerChunk : SurveyRows + (Chunk - SurveyChunks) * RowsPerChunk;
  }
  std::int32_t ChunkEnd(std::int32_t Chunk) const {
    return Chunk < SurveyChunks ? std::min(SurveyRows, (Chunk + 1) * RowsPerChunk)
                                : std::min(Height, SurveyRows + (Chunk - SurveyChunks + 1) * RowsPerChunk);
  }

  // The source rows that must be final before unwrapped row Row can be
  // read: its points' rows are RoundHalfUp of the extended row coordinates,
  // which along a ray are monotone in the radius, so the end columns bound
  // them; one row more for good measure, and counted in whole steps.
  std::int32_t RowsNeeded(std::int32_t Row, std::int32_t SourceHeight) const {
    const TBearingTerms Terms = Bearings ? (*Bearings)[static_cast<std::size_t>(Row)]
                                         : BearingTermsFor(RowBearing(Row, Schedule.BearingStep));
    TExtended Lowest = -std::numeric_limits<TExtended>::infinity();
    for (const std::int32_t Column : {ScannedColumns.First, ScannedColumns.End - 1})
      Lowest = std::max(Lowest, Centre.Row + OffsetAt(Terms, RowRadius(Column, Row, Schedule.RadiusStep)).Row);
    const TExtended Rows = std::ceil((std::floor(Lowest) + 3) / SourceRowsPerStep) * SourceRowsPerStep;
    return Rows <= 0 ? 0 : Rows >= SourceHeight ? SourceHeight : static_cast<std::int32_t>(Rows);
  }

  // Sets the work up afresh around the centre of Dark.
  void GuessCentre(const TRasterView& Source, const TDarkSums& Dark) {
    Centre = CentreOf(Dark);
    Shape = FilteredShape(Source, Centre, Schedule, Height);
    if (!Bearings) Bearings = PreparedBearings(Schedule, Height);
    std::vector<std::int32_t> RowNeeds(static_cast<std::size_t>(Height));
    for (std::int32_t Row = 0; Row < Height; ++Row) RowNeeds[static_cast<std::size_t>(Row)] = RowsNeeded(Row, Source.Height);
    std::iota(Order.begin(), Order.end(), 0);
    std::stable_sort(Order.begin() + SurveyRows, Order.end(), [&](std::int32_t A, std::int32_t B) {
      return RowNeeds[static_cast<std::size_t>(A)] < RowNeeds[static_cast<std::size_t>(B)];
    });
    for (std::int32_t Chunk = 0; Chunk < Chunks; ++Chunk) {
      std::int32_t& Needs = ChunkNeeds[static_cast<std::size_t>(Chunk)] = 0;
      for (std::int32_t At = ChunkStart(Chunk); At < ChunkEnd(Chunk); ++At)
        Needs = std::max(Needs, RowNeeds[static_cast<std::size_t>(Order[static_cast<std::size_t>(At)])]);
    }
    NextChunk = 0;
    ChunksDone = 0;
    HaveTracks = false;
    Sums = {};
    Counts = {};
    for (std::int32_t Row = 0; Row < Height; ++Row) Done[static_cast<std::size_t>(Row)] = false;
  }

  // The survey's tracks, once all its rows are unwrapped: its column sums
  // are those of the rows it keeps.
  const TTrackReads& GuessedReads() {
    for (std::uint32_t Seen; (Seen = ChunksDone.load(std::memory_order_acquire)) < static_cast<std::uint32_t>(SurveyChunks);)
      ChunksDone.wait(Seen, std::memory_order_acquire);
    const std::lock_guard Hold(GuessLock);
    if (!HaveTracks) {
      TColumnMeans SurveySums{};
      for (std::int32_t Row = 0; Row < SurveyRows; ++Row)
        for (std::int32_t Column = ScannedColumns.First; Column < ScannedColumns.End; ++Column)
          SurveySums[static_cast<std::size_t>(Column)] += Survey->Row(Row)[Column - ScannedColumns.First];
      RoundColumnMeans(SurveySums, SurveyRows);
      SurveyTracks = FindTracks(SurveySums);
      Guessed = ReadsOf(SurveyTracks);
      HaveTracks = true;
    }
    return Guessed;
  }

  // The survey's rows are kept; every later row is read at the guessed
  // tracks while its bytes are at hand, on the thread that unwrapped it.
  void UnwrapChunk(const TRasterView& Source, std::int32_t Chunk, TColumnMeans& ColumnSums, TFilterCounts& Filtered,
                   TScratchRow& Row0) {
    const TTrackReads* Reads = Chunk < SurveyChunks ? nullptr : &GuessedReads();
    for (std::int32_t At = ChunkStart(Chunk); At < ChunkEnd(Chunk); ++At) {
      const std::int32_t Row = Order[static_cast<std::size_t>(At)];
      std::uint8_t* Target = Row < SurveyRows ? Survey->Row(Row) : Row0.Bytes;
      if (Shape)
        UnwrapRowFiltered(Source, *Shape, Centre, Schedule, Row, Target, ColumnSums, Kernel, Filtered, ScannedColumns,
                          Bearings ? &(*Bearings)[static_cast<std::size_t>(Row)] : nullptr);
      else
        UnwrapRow(Source, Centre, Schedule, Row, Target, ColumnSums, ScannedColumns);
      if (Reads) ReadRowSamples(*Reads, Target, ScannedColumns.First, Row, {1, TrackLimit}, Read.data());
      Done[static_cast<std::size_t>(Row)].store(true, std::memory_order_release);
    }
    ChunksDone.fetch_add(1, std::memory_order_release);
    ChunksDone.notify_all();
  }

  void Settle(TState Now) {
    State.store(Now, std::memory_order_release);
    State.notify_all();
  }
};

TPassAhead::TPassAhead(std::int32_t SampleRate) : FSampleRate(SampleRate) {}

TPassAhead::~TPassAhead() { Forget(); }

void TPassAhead::Begin(const TRasterView& Rows) {
  Forget();
  if (UnwrappedHeightFor(FSampleRate) <= 0) return;
  try {
    FRows.assign(Rows.Rows, Rows.Rows + Rows.Height);
    FSource = {FRows.data(), Rows.Width, Rows.Height};
    FArrived = 0;
    FWanted = NoRows;
    FIdleAt = -1;
    FStopped = false;
    FWork = std::make_unique<TWork>(FSampleRate);
    FThread = std::thread([this] { Ahead(); });
  } catch (const std::exception&) {
    // No memory or thread for it: the pass runs after the load.
    FWork.reset();
  }
}

void TPassAhead::Arrived(std::int32_t Rows) {
  FArrived.store(Rows);
  if (Rows >= FWanted.load()) {
    FSignal.fetch_add(1);
    FSignal.notify_one();
  }
}

void TPassAhead::Stop() {
  FStopped = true;
  FSignal.fetch_add(1);
  FSignal.notify_one();
}

void TPassAhead::Forget() {
  if (FThread.joinable()) {
    Stop();
    FThread.join();
  }
  FWork.reset();
}

bool TPassAhead::WaitForRows(std::int32_t Rows) {
  for (;;) {
    const std::uint32_t Seen = FSignal.load();
    if (FStopped) return false;
    if (FArrived.load() >= Rows) {
      FWanted = NoRows;
      return true;
    }
    FWanted = Rows;
    // The filler stores the rows before it looks at what is wanted, and this
    // thread the other way round, so one of the two sees the other.
    const std::int32_t Have = FArrived.load();
    if (Have >= Rows || FStopped) continue;
    FIdleAt.store(Rows);
    FIdleAt.notify_all();
    FSignal.wait(Seen);
  }
}

// The thread's work: the window's rows looked at as they arrive, the centre
// guessed once they have been quiet a while and again should a dark pixel
// show after all, and the unwrapped rows whose source rows have arrived. It
// ends once every row is taken, or with the state failed: then the pass is
// run after the load.
void TPassAhead::Ahead() {
  TWork& Work = *FWork;
  struct TIdleAtEnd {
    std::atomic<std::int32_t>& IdleAt;
    ~TIdleAtEnd() {
      IdleAt.store(NoRows);
      IdleAt.notify_all();
    }
  } const IdleAtEnd{FIdleAt};
  const std::int32_t WindowEnd = CentreWindowEnd(FSource);
  std::int32_t Looked = CentreWindowFirst, LastDark = CentreWindowFirst;
  TDarkSums Dark, Guessed;
  bool HaveGuess = false;
  for (;;) {
    const std::int32_t Have = FArrived.load(std::memory_order_acquire);
    for (; Looked < std::min(Have, WindowEnd); ++Looked) {
      const TDarkSums Row = DarkSumsOfRows(FSource, Looked, Looked + 1);
      if (Row.Count > 0) LastDark = Looked;
      AddDarkSums(Dark, Row);
    }
    const bool WindowSeen = Looked >= WindowEnd;
    if (HaveGuess && Dark != Guessed) HaveGuess = false;
    if (!HaveGuess && Dark.Count > 0 && (WindowSeen || Looked - LastDark > QuietRows)) {
      try {
        Work.GuessCentre(FSource, Dark);
      } catch (const std::exception&) {
        return Work.Settle(Failed);
      }
      HaveGuess = true;
      Guessed = Dark;
    }
    if (WindowSeen && Work.State.load() == Waiting) {
      Work.Settle(HaveGuess ? Ready : Failed);
      if (!HaveGuess) return;
    }
    const std::int32_t NextWindowRows = std::min(WindowEnd, Looked + RowsPerLook);
    std::int32_t Wanted = NextWindowRows;
    if (HaveGuess) {
      const std::int32_t Next = Work.NextChunk.load();
      if (Next >= Work.Chunks) {
        if (WindowSeen) return;
      } else if (Work.ChunkNeeds[static_cast<std::size_t>(Next)] <= Have) {
        // Once the caller shares the work all rows have arrived; until then
        // this thread alone takes it.
        const std::int32_t Chunk = Work.NextChunk.fetch_add(1);
        if (Chunk < Work.Chunks) {
          if (!WaitForRows(Work.ChunkNeeds[static_cast<std::size_t>(Chunk)])) return;
          Work.UnwrapChunk(FSource, Chunk, Work.Sums, Work.Counts, Work.Scratch);
        }
        continue;
      } else {
        const std::int32_t Needs = Work.ChunkNeeds[static_cast<std::size_t>(Next)];
        Wanted = WindowSeen ? Needs : std::min(NextWindowRows, Needs);
      }
    }
    if (!WaitForRows(Wanted)) return;
  }
}

void TPassAhead::WaitUntilIdle() {
  if (!FThread.joinable()) return;
  for (std::int32_t Idle; (Idle = FIdleAt.load()) <= FArrived.load();) FIdleAt.wait(Idle);
}

std::optional<TDecodeReport> TPassAhead::Finish(const TRasterView& Source, TProgress& Progress,
                                                std::span<std::uint8_t> Samples) {
  const bool SameRows = Source.Width == FSource.Width && Source.Height == FSource.Height &&
                        std::equal(Source.Rows, Source.Rows + Source.Height, FRows.begin());
  if (!FThread.joinable() || !SameRows || FArrived.load() < Source.Height) {
    Forget();
    return std::nullopt;
  }
  TWork& Work = *FWork;
  for (int State; (State = Work.State.load(std::memory_order_acquire)) == Waiting;) Work.State.wait(State);
  if (Work.State.load() == Failed) {
    Forget();
    return std::nullopt;
  }

  // From here the pass is this one, with the pass's own effects.
  Progress.SetMax(Work.Height);
  TWorkerPool& Pool = TWorkerPool::Shared();
  std::vector<TColumnMeans> Sums(static_cast<std::size_t>(Pool.Threads()), TColumnMeans{});
  std::vector<TFilterCounts> Counts(Sums.size());
  std::vector<TWork::TScratchRow> Scratch(Sums.size());
  std::int32_t Reported = 0;
  const auto StepFinishedRows = [&] {
    for (; Reported < Work.Height && Work.Done[static_cast<std::size_t>(Reported)].load(std::memory_order_acquire);
         ++Reported)
      Progress.StepIt();
  };
  const auto Job = [&](int Thread) {
    const auto At = static_cast<std::size_t>(Thread);
    if (Thread != 0) {
      for (std::int32_t Chunk; (Chunk = Work.NextChunk.fetch_add(1)) < Work.Chunks;)
        Work.UnwrapChunk(FSource, Chunk, Sums[At], Counts[At], Scratch[At]);
      return;
    }
    try {
      for (std::int32_t Chunk; (Chunk = Work.NextChunk.fetch_add(1)) < Work.Chunks;) {
        Work.UnwrapChunk(FSource, Chunk, Sums[At], Counts[At], Scratch[At]);
        StepFinishedRows();
      }
      while (Reported < Work.Height) {
        const std::uint32_t Seen = Work.ChunksDone.load(std::memory_order_acquire);
        StepFinishedRows();
        if (Reported < Work.Height) Work.ChunksDone.wait(Seen, std::memory_order_acquire);
      }
    } catch (...) {
      // A failing bar ends the pass: no new piece is handed out.
      Work.NextChunk = Work.Chunks;
      throw;
    }
  };
  // The thread ahead goes on with its share; on two processors it and the
  // caller have them both.
  if (Pool.Threads() > 2)
    Pool.RunOnArrivals(Job);
  else
    Job(0);
  FThread.join();

  TColumnMeans ColumnSums = Work.Sums;
  for (const TColumnMeans& Each : Sums) AddColumnSums(ColumnSums, Each);
  const std::unique_ptr<TWork> Done = std::move(FWork);
  return EndSurveyingPass(FSource, Done->Centre, Done->Schedule, Done->Height, *Done->Survey, Done->SurveyTracks, ColumnSums,
                          Done->Read, Samples);
}
