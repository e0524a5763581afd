#pragma once
// Rows of equal length kept in blocks that are allocated as the rows arrive,
// so that the memory held grows with the image data actually decoded, not
// with the size that a header claims.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class TRowStore {
 public:
  // With InOnePiece the first row allocates room for all of them, for a
  // picture whose data is known to be able to fill it.
  TRowStore(std::size_t RowBytes, std::uint32_t RowCount, bool InOnePiece);

  // The storage for the next row; raises EOutOfResources when a new block
  // cannot be had. Only RowCount rows may be appended.
  std::uint8_t* AppendRow();

  const std::uint8_t* Row(std::uint32_t Index) const {
    return FBlocks[Index / FRowsPerBlock].get() + std::size_t(Index % FRowsPerBlock) * FRowBytes;
  }
  std::uint32_t Rows() const { return FRows; }
  // Starts again from the first row, keeping the blocks.
  void Rewind() { FRows = 0; }

 private:
  std::size_t FRowBytes;
  std::uint32_t FRowCount;
  std::uint32_t FRowsPerBlock;
  std::uint32_t FRows = 0;
  std::vector<std::unique_ptr<std::uint8_t[]>> FBlocks;
};
