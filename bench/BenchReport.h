#pragma once
// Runs the registered Google Benchmarks and keeps each one's processor time per iteration, so a
// benchmark program can print ratios between measurements taken in the same run (processor
// time, unlike wall time, does not grow when other programs load the machine).
#include <map>
#include <string>

namespace BenchReport {

// Runs every registered benchmark (honouring the usual --benchmark_* flags) and returns the
// processor time per iteration, in seconds, of each by its name.
std::map<std::string, double> RunAll(int argc, char** argv);

// Prints "bench NAME: VALUE (target <= LIMIT)" on a line of its own.
void PrintFigure(const std::string& name, double value, double limit);

// A size of this process from /proc/self/status ("VmRSS:", "VmHWM:"), in KB; -1 when unknown.
long StatusKb(const char* key);

}  // namespace BenchReport
