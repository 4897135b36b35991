// The model the algebra benchmarks run on: memory, maths and graphics set
// up, the resource file read, the predefined names and the value stack
// ready, and a notebook whose compiled theory declares the given scalars,
// current, with auto-simplify on.
#pragma once

#include <initializer_list>

// Starts the model once; false (with the reason on stderr) when the
// resource file cannot be read.
bool StartBenchModel(std::initializer_list<const char*> scalars);
