// Runs a Python peer's timing script and reads its lines.
#include "pythonpeer.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "medianreporter.h"

// Reading stops at the first line that is not two numbers, and the cases before it are kept. The
// script is removed only after pclose, which waits for Python to finish with it.
std::map<int, double> PythonTimes(const std::string& script) {
  char path[] = "/tmp/zelkovar-bench-python-XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) return {};
  close(fd);
  std::ofstream(path) << script;
  std::map<int, double> times;
  if (FILE* out = popen(("/usr/bin/python3 " + std::string(path) + " 2>/dev/null").c_str(), "r")) {
    int k = 0;
    double us = 0;
    while (std::fscanf(out, "%d %lf", &k, &us) == 2) times[k] = us;
    pclose(out);
  }
  std::remove(path);
  return times;
}

void ReportPythonTime(benchmark::State& state, const std::map<int, double>& times, int k, const std::string& who) {
  const auto found = times.find(k);
  if (found == times.end()) return SkipForMissingPeer(state, who + " gave no time");
  // Manual time is given in seconds: 250 microseconds become 0.00025.
  for (auto _ : state) state.SetIterationTime(found->second * 1e-6);
}
