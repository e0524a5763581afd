#include "decoder/DiscCentre.h"

#include <algorithm>

#include "platform/Exceptions.h"

TCentre FindDiscCentre(const TRasterView& Source) {
  std::int32_t Count = 0;
  std::int32_t RowSum = 0;
  std::int32_t ColumnSum = 0;
  const std::int32_t LastRow = std::min(CentreWindowLast, Source.Height - 1);
  const std::int32_t LastColumn = std::min(CentreWindowLast, Source.Width - 1);
  for (std::int32_t Row = CentreWindowFirst; Row <= LastRow; ++Row) {
    const std::uint8_t* Pixels = Source.Rows[Row];
    for (std::int32_t Column = CentreWindowFirst; Column <= LastColumn; ++Column) {
      if (Pixels[3 * Column + 2] < DarkBelow) {
        ++Count;
        RowSum += Row;
        ColumnSum += Column;
      }
    }
  }
  if (Count == 0) Fail(TMessage::InvalidFloatingPointOperation);
  const TExtended Column = static_cast<TExtended>(ColumnSum) / static_cast<TExtended>(Count);
  const TExtended Row = static_cast<TExtended>(RowSum) / static_cast<TExtended>(Count);
  return {Row, Column};
}
