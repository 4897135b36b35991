// The run-time every benchmark starts from, as the program starts: the
// headless back end, memory, maths and graphics set up and the resource
// file read.
#pragma once

// Starts it once; false (with the reason on stderr) when the resource file
// cannot be read.
bool StartBenchRuntime();
