// What the program asks of a printing system: the page set-up, the print
// dialog's choices and a job whose pages are drawn on surfaces the back end
// hands out (base/backend.h). All lengths here are points.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct oSurface;

// The paper and the printable page on it, turned as the orientation says
// (a landscape sheet is wider than high).
struct oPageSetup {
  double paperWidth = 612, paperHeight = 792;
  // The printable page in the paper's coordinates.
  double top = 72, left = 72, bottom = 720, right = 540;
  bool landscape = false;
  // The platform's own set-up, kept by the back end that made it.
  void* platform = nullptr;
};

enum class oPrintFormat : uint8_t { pdf, postscript };

// What the user chose in the print dialog.
struct oPrintChoice {
  // Page ranges counted from 1, each printed in order; none: every page.
  std::vector<std::pair<int32_t, int32_t>> ranges;
  int32_t copies = 1;
  bool collate = true;
  bool reverse = false;
  // Dots per inch of the drawing; 0 when the printing system gives none.
  int32_t resolution = 0;
  // Percent the pages are scaled by.
  double scale = 100;
  // The pages go to a file in the format (UTF-8 path), else to the printer.
  std::string file;
  oPrintFormat format = oPrintFormat::pdf;
  // Shown in the default viewer instead of printed.
  bool preview = false;
  // The file the dialog proposes for printing to a file, on entry.
  std::string proposedFile;
  // The platform's own settings and printer, kept by the back end.
  void* platform = nullptr;
};

// One job of the back end.
struct oPrintJob;

// The pages the loop draws, each counted from 1: the chosen ranges cut to
// the count, as many copies as chosen, collated (1 2 1 2) or not (1 1 2
// 2), the whole order reversed when asked.
std::vector<int32_t> oPrintedPageOrder(const oPrintChoice& choice, int32_t count);
