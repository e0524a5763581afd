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

// The miss beyond which a fit leaves a point out (a blot, a cut, a band
// taken for its neighbour): four times the median of the misses, given as
// their sizes, and four times Least where that median is smaller.
inline double OutlierLimit(std::vector<double> Misses, double Least) {
  constexpr double OutlierFactor = 4;
  return OutlierFactor * std::max(UpperMedian(Misses), Least);
}
