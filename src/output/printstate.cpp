/*
 * Defines the printing globals, all zero at start, and the guard that saves two drawing flags,
 * raises them and puts the saved values back, so guards can nest.
 */
#include "output/printstate.h"

#include "eqedit/edit.h"

uint8_t oDoingPostScriptPrinting = 0;
int32_t PageWidthScreenUnits = 0;
uint8_t makeEPSFile = 0;
uint8_t gInhibitBarGraph = 0;
uint8_t oDoingPrinting = 0;
uint8_t InAIPS = 0;

OutputDrawingFlags::OutputDrawingFlags() : printing(oDoingPrinting), printDrawing(ePrintDrawing) {
  oDoingPrinting = 1;
  ePrintDrawing = 1;
}

OutputDrawingFlags::~OutputDrawingFlags() {
  oDoingPrinting = printing;
  ePrintDrawing = printDrawing;
}
