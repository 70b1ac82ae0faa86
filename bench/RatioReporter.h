// A console reporter that also remembers each benchmark's times, so a benchmark program can print
// how one case compares with its peer (for example "ratio lumivex / sdl = 0.41") after the table.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

class RatioReporter : public benchmark::ConsoleReporter {
  public:
    struct Times {
        double cpu = 0, real = 0;
    };
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                times_[baseName(run.benchmark_name())] = {run.GetAdjustedCPUTime(),
                                                          run.GetAdjustedRealTime()};
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // Prints "label: ours / peer" for CPU and wall time; nothing when either did not run.
    void printRatio(const char* label, const std::string& ours, const std::string& peer, double goal) const {
        auto a = times_.find(ours), b = times_.find(peer);
        if (a == times_.end() || b == times_.end() || b->second.cpu <= 0 || b->second.real <= 0) return;
        double cpu = a->second.cpu / b->second.cpu, real = a->second.real / b->second.real;
        std::printf("%s: %s / %s  CPU time ratio %.3f, wall time ratio %.3f (goal at most %.2f: %s)\n", label,
                    ours.c_str(), peer.c_str(), cpu, real, goal, cpu <= goal ? "met" : "not met");
    }

    // Wall time only, for benchmarks that time whole processes by hand.
    void printWallRatio(const char* label, const std::string& ours, const std::string& peer,
                        double goal) const {
        auto a = times_.find(ours), b = times_.find(peer);
        if (a == times_.end() || b == times_.end() || b->second.real <= 0) return;
        double real = a->second.real / b->second.real;
        std::printf("%s: %s / %s  wall time ratio %.3f (goal at most %.2f: %s)\n", label, ours.c_str(),
                    peer.c_str(), real, goal, real <= goal ? "met" : "not met");
    }

  private:
    // "BM_Name/min_time:2.000" -> "BM_Name"
    static std::string baseName(const std::string& name) { return name.substr(0, name.find('/')); }
    std::map<std::string, Times> times_;
};
