#include "decoder/DiscCentre.h"

#include <algorithm>

#include "decoder/DarkRows.h"
#include "decoder/FilteredCoordinates.h"
#include "platform/Exceptions.h"

namespace {

TDarkRow DarkInRowPlain(const std::uint8_t* Pixels, std::int32_t First, std::int32_t Last) {
  return DarkInRow(Pixels, First, Last);
}

TDarkRowScan FastestDarkRowScan() {
  static const TDarkRowScan Scan = ProcessorHasAvx2() ? DarkInRowAvx2 : DarkInRowPlain;
  return Scan;
}

}  // namespace

// Every sum is of whole numbers, so the rows may be counted in any form.
TCentre FindDiscCentre(const TRasterView& Source) {
  const TDarkRowScan Scan = FastestDarkRowScan();
  std::int32_t Count = 0;
  std::int32_t RowSum = 0;
  std::int32_t ColumnSum = 0;
  const std::int32_t LastRow = std::min(CentreWindowLast, Source.Height - 1);
  const std::int32_t LastColumn = std::min(CentreWindowLast, Source.Width - 1);
  for (std::int32_t Row = CentreWindowFirst; Row <= LastRow; ++Row) {
    const TDarkRow Dark = Scan(Source.Rows[Row], CentreWindowFirst, LastColumn);
    Count += Dark.Count;
    RowSum += Dark.Count * Row;
    ColumnSum += Dark.ColumnSum;
  }
  if (Count == 0) Fail(TMessage::InvalidFloatingPointOperation);
  const TExtended Column = static_cast<TExtended>(ColumnSum) / static_cast<TExtended>(Count);
  const TExtended Row = static_cast<TExtended>(RowSum) / static_cast<TExtended>(Count);
  return {Row, Column};
}
