// A Google Benchmark reporter that keeps the median time of each
// benchmark's repetitions, in seconds, by name, and prints nothing itself.
#ifndef LAUNCHER_BENCH_MEDIAN_COLLECTOR_H
#define LAUNCHER_BENCH_MEDIAN_COLLECTOR_H

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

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
  double Median(const std::string& name) {
    std::vector<double>& times = times_[name];
    if (times.empty()) return 0;
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
  }

 private:
  std::map<std::string, std::vector<double>> times_;
};

#endif  // LAUNCHER_BENCH_MEDIAN_COLLECTOR_H
