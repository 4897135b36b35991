// A notebook for the benchmarks of the document layer that need no window:
// the run-time started, the predefined table, the value stack and the
// document layer's hooks ready, and a new notebook, active.
#pragma once

class Notebook;

// Null (with the reason on stderr) when the resource file cannot be read.
Notebook* StartBenchNotebook();
