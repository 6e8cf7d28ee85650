/*
 * Runs Google Benchmark with a reporter that prints as the console reporter does, while recording
 * each benchmark's adjusted processor time per iteration, in seconds, by function name. A later
 * run of the same name overwrites an earlier one. PrintFigure and StatusKb are separate helpers:
 * one prints a figure, the other reads this process's memory sizes.
 */
#include "BenchReport.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

class CollectingReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal, so the figure lines stay plain text in logs.
    CollectingReporter()
        : ConsoleReporter(isatty(fileno(stdout)) ? OO_Defaults : OO_None)
    {
    }

    std::map<std::string, double> seconds;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            // Aggregate rows such as means, and runs with no iterations, are skipped, so only
            // plain measurements are kept.
            if (run.run_type != Run::RT_Iteration || run.iterations == 0)
                continue;
            // Dividing by the unit's multiplier converts back to seconds: 250 in milliseconds
            // becomes 0.25.
            seconds[run.run_name.function_name] =
                run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

namespace BenchReport {

std::map<std::string, double> RunAll(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.seconds;
}

void PrintFigure(const std::string& name, double value, double limit)
{
    std::printf("bench %s: %.3f (target <= %g)\n", name.c_str(), value, limit);
    std::fflush(stdout);
}

long StatusKb(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const size_t length = std::strlen(key);
    while (std::getline(status, line)) {
        // The key is matched at the start of the line, colon included. stol skips the spaces and
        // stops at " kB", so "VmRSS:   12345 kB" gives 12345.
        if (line.compare(0, length, key) == 0)
            return std::stol(line.substr(length));
    }
    // Reached when the file cannot be read or no line has the key.
    return -1;
}

}  // namespace BenchReport
