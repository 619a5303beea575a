// Timing for the benchmark programs: QueryPerformanceCounter stamps, and the
// percentiles of a sample.
#pragma once

#include <vector>

namespace testing_support {

long long Now();
double Milliseconds(long long ticks);
// The value at fraction p (0.5: the median; 1: the largest) of values.
double Percentile(std::vector<double> values, double p);

}  // namespace testing_support
