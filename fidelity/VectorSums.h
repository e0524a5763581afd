#pragma once
// Sums kept as vectors, one piece of work's added into another's.
#include <cstddef>
#include <vector>

// Adds one vector of sums into another of the same length.
template <class TValue>
void AddSums(std::vector<TValue>& Total, const std::vector<TValue>& Piece) {
  for (std::size_t At = 0; At < Total.size(); ++At) Total[At] += Piece[At];
}
