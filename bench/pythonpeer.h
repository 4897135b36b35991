// A peer measured in Python: /usr/bin/python3 runs a script that times its
// own loops (start-up left out) and prints one line "k microseconds" for
// each case k it measured.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>

// The microseconds by case; none when Python or the module the script
// imports is not installed, or the script failed.
std::map<int, double> PythonTimes(const std::string& script);

// Reports case k's time as each iteration's (a benchmark of manual time);
// the peer is missing, named by who, when the case has no time.
void ReportPythonTime(benchmark::State& state, const std::map<int, double>& times, int k, const std::string& who);
