/*
 * Now returns raw performance-counter ticks, and Milliseconds scales a tick difference by the
 * counter's frequency. Percentile sorts a copy of the sample and picks the entry at the nearest
 * rank.
 */
#include "Timing.h"

#include <windows.h>

#include <algorithm>

namespace testing_support {

long long Now() {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return now.QuadPart;
}

double Milliseconds(long long ticks) {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return 1000.0 * static_cast<double>(ticks) / static_cast<double>(frequency.QuadPart);
}

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  // The fraction of the last index is rounded to the nearest integer. With five values and p =
  // 0.9, for example, 0.9 × 4 + 0.5 = 4.1 gives index 4, and the min below keeps a p above 1 in
  // range.
  size_t index = static_cast<size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
  return values[std::min(index, values.size() - 1)];
}

}  // namespace testing_support
