// The median of a list of times, and a Google Benchmark reporter that
// keeps the median time of each benchmark's repetitions, in seconds, by
// name, and prints nothing itself.
#ifndef LAUNCHER_BENCH_MEDIAN_COLLECTOR_H
#define LAUNCHER_BENCH_MEDIAN_COLLECTOR_H

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

// The middle of `values`, the upper of the two middle ones for an even
// count; 0 for none.
inline double MedianOf(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

class MedianCollector : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context&) override { return true; }
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration) {
        times_[run.run_name.function_name].push_back(run.GetAdjustedRealTime() / 1e3);
      }
    }
  }
  double Median(const std::string& name) { return MedianOf(times_[name]); }

 private:
  std::map<std::string, std::vector<double>> times_;
};

#endif  // LAUNCHER_BENCH_MEDIAN_COLLECTOR_H
