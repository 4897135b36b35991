// A peer measured in Python: /usr/bin/python3 runs a script that times its
// own loops (start-up left out) and prints one line "k microseconds" for
// each case k it measured.
#pragma once

#include <map>
#include <string>

// The microseconds by case; none when Python or the module the script
// imports is not installed, or the script failed.
std::map<int, double> PythonTimes(const std::string& script);
