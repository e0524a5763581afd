#include "decoder/DiscCentre.h"

#include <algorithm>
#include <vector>

#include "decoder/DarkRows.h"
#include "decoder/FilteredCoordinates.h"
#include "platform/Exceptions.h"
#include "platform/WorkerPool.h"

namespace {

TDarkRow DarkInRowPlain(const std::uint8_t* Pixels, std::int32_t First, std::int32_t Last) {
  return DarkInRow(Pixels, First, Last);
}

TDarkRowScan FastestDarkRowScan() {
  static const TDarkRowScan Scan = ProcessorHasAvx2() ? DarkInRowAvx2 : DarkInRowPlain;
  return Scan;
}

void AddSums(TDarkSums& Sums, const TDarkSums& More) {
  Sums.Count += More.Count;
  Sums.RowSum += More.RowSum;
  Sums.ColumnSum += More.ColumnSum;
}

}  // namespace

std::int32_t CentreWindowEnd(const TRasterView& Source) {
  return std::max(CentreWindowFirst, std::min(CentreWindowLast, Source.Height - 1) + 1);
}

TDarkSums DarkSumsOfRows(const TRasterView& Source, std::int32_t First, std::int32_t End) {
  const TDarkRowScan Scan = FastestDarkRowScan();
  const std::int32_t LastColumn = std::min(CentreWindowLast, Source.Width - 1);
  TDarkSums Sums;
  for (std::int32_t Row = First; Row < End; ++Row) {
    const TDarkRow Dark = Scan(Source.Rows[Row], CentreWindowFirst, LastColumn);
    Sums.Count += Dark.Count;
    Sums.RowSum += Dark.Count * Row;
    Sums.ColumnSum += Dark.ColumnSum;
  }
  return Sums;
}

TCentre CentreOf(const TDarkSums& Sums) {
  if (Sums.Count == 0) Fail(TMessage::InvalidFloatingPointOperation);
  const TExtended Column = static_cast<TExtended>(Sums.ColumnSum) / static_cast<TExtended>(Sums.Count);
  const TExtended Row = static_cast<TExtended>(Sums.RowSum) / static_cast<TExtended>(Sums.Count);
  return {Row, Column};
}

// Every sum is of whole numbers, so the rows may be counted in any form and
// in any order: the pool's threads take runs of rows as they come free.
TCentre FindDiscCentre(const TRasterView& Source) {
  constexpr std::int32_t RowsPerRun = 64;
  TWorkerPool& Pool = TWorkerPool::Shared();
  std::vector<TDarkSums> Sums(static_cast<std::size_t>(Pool.Threads()));
  Pool.RunInPieces(CentreWindowEnd(Source) - CentreWindowFirst, RowsPerRun,
                   [&](int Thread, std::int32_t First, std::int32_t End) {
                     AddSums(Sums[static_cast<std::size_t>(Thread)],
                             DarkSumsOfRows(Source, CentreWindowFirst + First, CentreWindowFirst + End));
                   });
  TDarkSums Total;
  for (const TDarkSums& Each : Sums) AddSums(Total, Each);
  return CentreOf(Total);
}
