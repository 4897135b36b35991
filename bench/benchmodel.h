// The model the algebra benchmarks run on: memory, maths and graphics set
// up, the resource file read, the predefined names and the value stack
// ready, and an active document whose compiled main theory declares the
// given scalars, current, with auto-simplify on; on the engine alone, with
// no hooks of the document layer.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

// A predefined name the theory declares, with its id.
using BenchPredef = std::pair<const char*, int32_t>;

// Starts the model once, declaring the predefined names first; false (with
// the reason on stderr) when the resource file cannot be read or the
// theory does not compile.
bool StartBenchModel(std::initializer_list<const char*> scalars, const std::vector<BenchPredef>& predefs = {});
// Releases the model: the value stack, the theory, the document, the
// predefined table and the resource file.
void StopBenchModel();
