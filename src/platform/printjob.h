// A print job of the back ends: the document surface its pages are drawn
// on (none for a PostScript file, whose pages the program writes), and for
// a file the file being written beside the target.
#pragma once

#include <cairo.h>

#include <cstdio>
#include <string>

#include "base/printing.h"
#include "platform/surface_cairo.h"

struct oPrintJob {
  oPrintChoice choice;
  oPageSetup setup;
  FILE* file = nullptr;
  std::string tempPath;
  cairo_surface_t* document = nullptr;
  // The surface the page being drawn is handed out as.
  oSurface page = {nullptr, nullptr};
  // GTK's job of a printer, or null.
  void* platformJob = nullptr;
  // A PostScript file's pages begun so far, and whether a write failed.
  int32_t pages = 0;
  bool writeFailed = false;
};

// Starts a page on the surface: the printable page's top left is the
// origin, one device unit is 72 / resolution points, scaled as chosen.
void oBeginJobPage(oPrintJob* job, cairo_surface_t* surface, int32_t resolution);
// Ends the page: shown, its context released.
void oEndJobPage(oPrintJob* job);
