#pragma once
// The upper median of the measurements' samples: the element at half the
// count, Values reordered about it.
#include <algorithm>
#include <cstddef>
#include <vector>

template <class T>
T UpperMedian(std::vector<T>& Values) {
  const auto Middle = Values.begin() + static_cast<std::ptrdiff_t>(Values.size() / 2);
  std::nth_element(Values.begin(), Middle, Values.end());
  return *Middle;
}
