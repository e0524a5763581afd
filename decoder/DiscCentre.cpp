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

struct TDarkSums {
  std::int32_t Count = 0;
  std::int32_t RowSum = 0;
  std::int32_t ColumnSum = 0;
};

TDarkRowScan FastestDarkRowScan() {
  static const TDarkRowScan Scan = ProcessorHasAvx2() ? DarkInRowAvx2 : DarkInRowPlain;
  return Scan;
}

}  // namespace

// Every sum is of whole numbers, so the rows may be counted in any form and
// in any order: the pool's threads take runs of rows as they come free.
TCentre FindDiscCentre(const TRasterView& Source) {
  constexpr std::int32_t RowsPerRun = 64;
  const TDarkRowScan Scan = FastestDarkRowScan();
  const std::int32_t LastRow = std::min(CentreWindowLast, Source.Height - 1);
  const std::int32_t LastColumn = std::min(CentreWindowLast, Source.Width - 1);
  TWorkerPool& Pool = TWorkerPool::Shared();
  std::vector<TDarkSums> Sums(static_cast<std::size_t>(Pool.Threads()));
  Pool.RunInPieces(std::max(0, LastRow - CentreWindowFirst + 1), RowsPerRun,
                   [&](int Thread, std::int32_t First, std::int32_t End) {
                     TDarkSums& Mine = Sums[static_cast<std::size_t>(Thread)];
                     for (std::int32_t Row = CentreWindowFirst + First; Row < CentreWindowFirst + End; ++Row) {
                       const TDarkRow Dark = Scan(Source.Rows[Row], CentreWindowFirst, LastColumn);
                       Mine.Count += Dark.Count;
                       Mine.RowSum += Dark.Count * Row;
                       Mine.ColumnSum += Dark.ColumnSum;
                     }
                   });
  TDarkSums Total;
  for (const TDarkSums& Each : Sums) {
    Total.Count += Each.Count;
    Total.RowSum += Each.RowSum;
    Total.ColumnSum += Each.ColumnSum;
  }
  if (Total.Count == 0) Fail(TMessage::InvalidFloatingPointOperation);
  const TExtended Column = static_cast<TExtended>(Total.ColumnSum) / static_cast<TExtended>(Total.Count);
  const TExtended Row = static_cast<TExtended>(Total.RowSum) / static_cast<TExtended>(Total.Count);
  return {Row, Column};
}
