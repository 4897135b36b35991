// Running another program and waiting for it: a fixed argument vector
// handed to GLib's spawn (the program looked up on PATH, no shell), its
// standard input empty, its output and error output collected, killed
// when it runs past its time.
#pragma once

#include <string>
#include <vector>

struct oProgramRun {
  bool started = false;   // false when the program could not be run at all
  bool timedOut = false;  // killed after its time
  int exitStatus = -1;    // its exit code, -1 when it did not exit normally
  std::string errors;     // its standard error, then its standard output
};

// Runs argv (argv[0] the program) for at most timeoutSeconds.
oProgramRun oRunProgram(const std::vector<std::string>& argv, int timeoutSeconds);
