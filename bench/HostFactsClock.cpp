// How close the 50 ms clock measurement of the host facts library comes to
// the kernel's own figure: 20 constructions, each measured value beside
// /proc/cpuinfo's "cpu MHz", with the spread and the error of the mean.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "hostfacts/HostFacts.h"
#include "platform/linux/Facts.h"

int main() {
  const double kernel = trevlo::CLinuxFacts().Cpuinfo().mhz;
  std::vector<double> values;
  double seconds = 0;
  for (int i = 0; i < 20; ++i) {
    const auto start = std::chrono::steady_clock::now();
    HostFacts facts;
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    values.push_back(static_cast<double>(facts.getCpuFrequency()));
  }
  double sum = 0;
  for (double v : values) sum += v;
  const double mean = sum / values.size();
  double squares = 0;
  for (double v : values) squares += (v - mean) * (v - mean);
  const double deviation = std::sqrt(squares / values.size());
  const auto [low, high] = std::minmax_element(values.begin(), values.end());

  std::printf("HostFacts clock measurement, 20 constructions (%.1f ms each on average)\n", seconds / 20 * 1000);
  std::printf("baseline: /proc/cpuinfo cpu MHz = %.3f\n", kernel);
  for (size_t i = 0; i < values.size(); ++i)
    std::printf("  run %2zu: %6.0f MHz%s\n", i + 1, values[i],
                kernel > 0 ? (" ratio " + std::to_string(values[i] / kernel)).c_str() : "");
  std::printf("mean %.1f MHz, min %.0f, max %.0f, spread %.0f MHz, standard deviation %.2f MHz\n", mean, *low, *high,
              *high - *low, deviation);
  if (kernel > 0)
    std::printf("ratio mean/kernel = %.4f, error of the mean = %+.2f%%\n", mean / kernel,
                (mean / kernel - 1) * 100);
  else
    std::printf("the kernel gives no cpu MHz here: no ratio\n");
  return 0;
}
