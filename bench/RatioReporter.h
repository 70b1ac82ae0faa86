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
        double cpu = 0, real = 0, process = 0; // process: the `process_cpu_ms` counter, when set
    };
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // With repetitions the median stands for the benchmark; it is reported after them.
            bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if ((run.run_type == Run::RT_Iteration || median) && !run.error_occurred) {
                auto counter = run.counters.find("process_cpu_ms");
                times_[baseName(run.benchmark_name())] = {
                    run.GetAdjustedCPUTime(), run.GetAdjustedRealTime(),
                    counter == run.counters.end() ? 0 : double(counter->second)};
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // Prints "label: ours / peer" for the submitting thread's CPU, the wall time and (when both
    // counted it) the whole process's CPU; the goal holds when the wall and process ratios meet it.
    void printRatio(const char* label, const std::string& ours, const std::string& peer, double goal) const {
        auto a = times_.find(ours), b = times_.find(peer);
        if (a == times_.end() || b == times_.end() || b->second.cpu <= 0 || b->second.real <= 0) return;
        double cpu = a->second.cpu / b->second.cpu, real = a->second.real / b->second.real;
        double process = b->second.process > 0 ? a->second.process / b->second.process : 0;
        bool met = real <= goal && (process == 0 || process <= goal);
        std::printf("%s: %s / %s  thread CPU ratio %.3f, wall time ratio %.3f, process CPU ratio %.3f "
                    "(goal at most %.2f by wall and process CPU: %s)\n",
                    label, ours.c_str(), peer.c_str(), cpu, real, process, goal, met ? "met" : "not met");
    }

  private:
    // "BM_Name/min_time:2.000" -> "BM_Name"
    static std::string baseName(const std::string& name) { return name.substr(0, name.find('/')); }
    std::map<std::string, Times> times_;
};
