/*
 * Works out a turn's bearing terms on another thread and keeps the latest table for passes to
 * share. PrepareBearings stores a shared future under the lock; PreparedBearings copies it out
 * under the same lock, then waits with the lock released.
 */
#include "decoder/BearingTable.h"

#include <future>
#include <exception>
#include <new>
#include <mutex>
#include <vector>

namespace {

struct TPrepared {
  TExtended BearingStep = 0;
  std::int32_t Rows = 0;
  std::shared_future<TBearingTable> Terms;
};

// Never destroyed: the thread working the terms out may still run at exit.
struct TPreparedTables {
  std::mutex Lock;
  TPrepared Latest;
};

TPreparedTables& Tables() {
  static TPreparedTables& Prepared = *new TPreparedTables;
  return Prepared;
}

TBearingTable TermsOfRows(TExtended BearingStep, std::int32_t Rows) {
  auto Terms = std::make_shared<std::vector<TBearingTerms>>();
  Terms->reserve(static_cast<std::size_t>(Rows));
  for (std::int32_t Row = 0; Row < Rows; ++Row) Terms->push_back(BearingTermsFor(RowBearing(Row, BearingStep)));
  return Terms;
}

}  // namespace

void PrepareBearings(std::int32_t SampleRate) {
  if (SampleRate < 2) return;  // no row to prepare
  const TExtended BearingStep = ScheduleFor(SampleRate).BearingStep;
  const std::int32_t Rows = UnwrappedHeightFor(SampleRate);
  TPreparedTables& Prepared = Tables();
  const std::lock_guard Hold(Prepared.Lock);
  if (Prepared.Latest.Terms.valid() && Prepared.Latest.BearingStep == BearingStep && Prepared.Latest.Rows == Rows) return;
  try {
    Prepared.Latest = {BearingStep, Rows, std::async(std::launch::async, TermsOfRows, BearingStep, Rows).share()};
  } catch (const std::exception&) {
    // No thread or no memory to be had: the pass works the terms out itself.
    Prepared.Latest = {};
  }
}

TBearingTable PreparedBearings(const TSchedule& Schedule, std::int32_t Rows) {
  TPreparedTables& Prepared = Tables();
  std::shared_future<TBearingTable> Terms;
  {
    const std::lock_guard Hold(Prepared.Lock);
    // The step must match exactly for the values to be the same, but a longer table will do, since
    // a row's terms depend only on its number and the step.
    if (!Prepared.Latest.Terms.valid() || Prepared.Latest.BearingStep != Schedule.BearingStep ||
        Prepared.Latest.Rows < Rows)
      return nullptr;
    Terms = Prepared.Latest.Terms;
  }
  try {
    // Rethrows what the thread threw; running out of memory there becomes null, which tells the
    // pass to work the terms out itself.
    return Terms.get();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
