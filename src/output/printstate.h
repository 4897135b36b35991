// The state of printing that layout reads: whether a page is going to
// PostScript, and the page width the print set-up computed.
#pragma once

#include <cstdint>

// Set while printing or making a picture: graphs are drawn directly, and no
// cached picture is used or made.
extern uint8_t oDoingPrinting;
// Set while the output goes to PostScript.
extern uint8_t oDoingPostScriptPrinting;
// The page width in screen units; 0 until the print set-up computes it.
extern int32_t PageWidthScreenUnits;
// Set while an EPS file of a graph is written; curves are then drawn from
// their unrefined points. Graphs are not exported yet, so it stays clear.
extern uint8_t makeEPSFile;
// Set while graphs are drawn into pictures and exported graphics: no
// progress bar is painted over a 3D graph. Graph export does not set it yet.
extern uint8_t gInhibitBarGraph;
// Set while Illustrator-style PostScript is written; nothing writes it yet.
extern uint8_t InAIPS;

// Raises oDoingPrinting and the equation editor's ePrintDrawing for its
// lifetime: drawing for output, not for the screen.
class OutputDrawingFlags {
 public:
  OutputDrawingFlags();
  ~OutputDrawingFlags();
  OutputDrawingFlags(const OutputDrawingFlags&) = delete;
  OutputDrawingFlags& operator=(const OutputDrawingFlags&) = delete;

 private:
  uint8_t printing, printDrawing;
};
