// The export of a graph as an EPS file, in the plain form or the
// Illustrator-style form (finer units, Illustrator-style images, no
// clipping), and as a picture file. The graph is drawn by its own drawing
// code into the PostScript port or into the picture.
#pragma once

#include <cstdint>

#include "base/filename.h"
#include "platform/mufo.h"

struct Obj;

constexpr int16_t kErrNoGraphToExport = 13308;
// The PostScript forms: the plain one of 16 units to 16 points, the
// Illustrator-style one of 267.
constexpr int32_t kPlainEPSUnits = 16, kIllustratorEPSUnits = 267;

// The graph nearest the selection; 13308 when there is none.
Obj** GraphToExport();
// Asks for the file to write on the desktop under the proposed name
// (general text proposed), the chooser's button saying general text
// prompt; false when the chooser was cancelled.
bool ChooseExportFile(int32_t proposed, int32_t prompt, oFilename* file);

// Draws the graph's image into the current draw port, as a precalculating
// draw without a progress bar; the code of the error that stopped it, 0
// when the drawing completed.
int16_t DoTheGraphics(Obj** graph);
// The graph's picture, with its PostScript embedded as the active
// notebook's settings ask.
mUFO* GraphPict(Obj** graph);
enum class EPSForm { plain, illustrator };

// Writes the EPS of the graph in the form, whose units EPSRESOLUTION then
// keeps: through a file beside the target, which an error of the drawing
// abandons, the target kept. The file's kind is EPS, or text while Alt
// is held.
void MakeEPSFile(Obj** graph, const oFilename& file, EPSForm form);
