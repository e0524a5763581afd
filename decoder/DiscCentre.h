#pragma once
// The disc centre: the centroid of the dark pixels in the middle of the picture.
#include <cstdint>
#include <optional>

#include "platform/Bitmap24.h"
#include "platform/Extended.h"
#include "platform/RasterRowWatch.h"

struct TCentre {
  TExtended Row;
  TExtended Column;
};

constexpr std::int32_t CentreWindowFirst = 500;  // rows and columns, inclusive
constexpr std::int32_t CentreWindowLast = 1500;  // inclusive
constexpr std::uint8_t DarkBelow = 20;           // a red byte below this is dark

// The dark pixels of the centre window: how many there are, and the sums of
// their rows and of their columns.
struct TDarkSums {
  std::int32_t Count = 0;
  std::int32_t RowSum = 0;
  std::int32_t ColumnSum = 0;
  bool operator==(const TDarkSums&) const = default;
};

// Only the part of the window inside the raster is read. Raises EInvalidOp
// ("Invalid floating point operation") when it holds no dark pixel: the
// centroid of nothing is 0/0.
TCentre FindDiscCentre(const TRasterView& Source);

// The centre of the dark pixels Sums counts, as FindDiscCentre has it from
// the same sums; raises EInvalidOp as it does for none.
TCentre CentreOfDarkPixels(const TDarkSums& Sums);

// FindDiscCentre's sums counted from the rows of a raster as a reader stores
// them, while they are still in the caches: every sum is of whole numbers,
// so the rows may be counted in any order and at any time.
class TDarkRowCount final : public TRasterRowWatch {
 public:
  void Restart() override;
  void Stored(std::int32_t Row, const std::uint8_t* Pixels, std::int32_t Width) override;
  // The sums of a raster Width pixels wide and Height high, where every row
  // of it, and no other, was told since the last restart; none otherwise.
  std::optional<TDarkSums> SumsOf(std::int32_t Width, std::int32_t Height) const;

 private:
  TDarkSums FSums;
  std::int32_t FRows = 0;   // told, in order from row 0
  std::int32_t FWidth = -1; // of every row told; -1 before the first, -2 once two differ
};
