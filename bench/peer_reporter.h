// SPDX-License-Identifier: GPL-3.0-or-later
// A console reporter that also keeps one figure of every benchmark (the median's, with
// repetitions), so that each benchmark can be set beside its peer, measured in the same run,
// after the table.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class PeerReporter : public benchmark::ConsoleReporter {
  public:
    // `figure` gives a run's figure in `unit`, or nothing for a run without one.
    PeerReporter(std::function<std::optional<double>(const Run&)> figure, std::string unit)
        : figure_(std::move(figure)), unit_(std::move(unit)) {}

    // Time per iteration, in milliseconds.
    static PeerReporter Milliseconds() {
        return PeerReporter(
            [](const Run& run) -> std::optional<double> {
                return run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) *
                       1e3;
            },
            "ms");
    }
    // The throughput counter, in MB/s.
    static PeerReporter MegabytesPerSecond() {
        return PeerReporter(
            [](const Run& run) -> std::optional<double> {
                const auto it = run.counters.find("bytes_per_second");
                if (it == run.counters.end()) {
                    return std::nullopt;
                }
                return it->second.value / 1e6;
            },
            "MB/s");
    }

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") {
                continue;
            }
            if (const auto value = figure_(run)) {
                const auto& name = run.run_name;
                figures_[name.function_name + (name.args.empty() ? "" : "/" + name.args)] = *value;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // One line: the benchmark's figure, its peer's, and their ratio; nothing when either is
    // missing.
    void PrintRatio(const std::string& name, const std::string& peer) const {
        const auto a = figures_.find(name);
        const auto b = figures_.find(peer);
        if (a == figures_.end() || b == figures_.end() || b->second <= 0) {
            return;
        }
        std::printf("%-40s %10.3f %s  vs %-40s %10.3f %s  ratio %.3f\n", name.c_str(), a->second,
                    unit_.c_str(), peer.c_str(), b->second, unit_.c_str(), a->second / b->second);
    }

  private:
    std::function<std::optional<double>(const Run&)> figure_;
    std::string unit_;
    std::map<std::string, double> figures_;
};
