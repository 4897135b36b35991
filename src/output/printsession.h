// The printing session of the program: the page set-up kept for the
// session, the print dialog, the page metrics pagination reads and the page
// loop that hands each page's port to a page-drawing function. The dialogs
// run behind the dialog host; the pages are drawn on the surfaces of a job
// of the back end (base/printing.h).
#pragma once

#include <cstdint>
#include <string>

#include "base/outputport.h"
#include "base/printing.h"
#include "base/zone.h"

// Draws page (counted from 1) on the port.
using oPageProc = void (*)(oGraphPort* port, int32_t page);

struct oPrintJob;

// The port a page is drawn on: the job's page surface, device units of the
// job's resolution from the printable page's top left. On a job that takes
// PostScript its PostScript operations carry a page's PostScript port into
// the job (output/psembed.cpp).
class PrinterPort : public oOutputPort {
 public:
  oPrintJob* job = nullptr;  // the job of the page being drawn

  oGraphPort* newPostScriptPort(const oZone* zone, const oPoint* origin, int32_t sixteenPoints,
                                int32_t rotation) override;
  void closePostScriptPort() override;
  void startNonPostScript() override;
  void endNonPostScript() override;
  // The job's PostScript pass-through (platform/printpostscript.h).
  virtual void postScriptBegin();
  virtual void postScriptData(const char* text, int32_t length);
  virtual void postScriptEnd();
};

// Runs the page set-up dialog; the set-up changes when it is accepted.
void oDoPageSetup();
// Runs the print dialog, proposing the file (UTF-8) for printing to a
// file; true when printing may start.
bool oDoPrintingDialog(bool hires, const std::string& proposedFile = "");
// The printable page in device units, their resolution in dots per inch,
// the paper's bounds relative to the page's top left in the same units,
// whether pages go through PostScript (a PostScript file: its pages are
// the program's PostScript, else they are drawn on the job's surfaces); ok
// is always set; shift is left as it is.
void oGetPrinterInfo(bool hires, oPoint* pageSize, int32_t* resolution, oZone* paperBounds, bool* isPostScript,
                     bool* ok, oPoint* shift);
// Prints count pages through proc, as chosen in the print dialog, with the
// status dialog 800 up; only after oDoPrintingDialog answered true. An
// error raised while a page is drawn (the user's interruption among them)
// is shown once and the job is dropped unsent; a job that cannot start or
// be sent shows its error.
void oPrintPages(bool hires, int32_t count, oPageProc proc);

// The dots per inch pages are drawn at.
int32_t oSessionResolution();
// The session's page set-up and the last print dialog's choices.
const oPageSetup& oSessionPageSetup();
const oPrintChoice& oSessionPrintChoice();
// The session as the program starts: no set-up made, 72 dots per inch.
void oResetPrintSession();

// The resolution of printed pages when the printing system gives none.
constexpr int32_t kDefaultPrintResolution = 300;
