/*
 * Keeps one print session and runs the page loop on it. The dialogs edit copies of the set-up and
 * choices, which replace the session's when accepted; oGetPrinterInfo turns them into device
 * units, and oPrintPages begins a job at the back end and has the chosen pages drawn through the
 * given function. Page metrics read before the print dialog may no longer hold after it, as it can
 * change both resolution and scale.
 */
#include "output/printsession.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "base/assert.h"
#include "base/backend.h"
#include "base/breath.h"
#include "base/color.h"
#include "base/dialoghost.h"
#include "base/error.h"
#include "base/errordialog.h"
#include "base/nativeport.h"
#include "output/printstate.h"
#include "output/psembed.h"
#include "platform/printpostscript.h"

namespace {
constexpr int16_t kPrintingStatusDialog = 800;
constexpr int32_t kScreenResolution = 72;

struct Session {
  bool made = false;
  oPageSetup setup;
  oPrintChoice choice;
  int32_t resolution = kScreenResolution;
  bool readyForPrint = false;
  oPoint statusPos = {};
};
Session session;

// The session is made on first use from the printing system's page, or the
// letter page with one-inch margins without one.
void InithPrint() {
  if (session.made) return;
  session.made = true;
  oGetBackend().defaultPageSetup(&session.setup);
}

// A smaller print scale makes the page larger in units: 540 points at 300 dots per inch are 2250
// units at scale 100 and 4500 at scale 50. The lower limit of 1 keeps the divisor from being zero,
// and the small addend keeps a product just under a whole number from being floored to the one
// below.
int32_t toUnits(double points) {
  const double scale = 100.0 / std::max(session.choice.scale, 1.0);
  return static_cast<int32_t>(std::floor(points * session.resolution / 72.0 * scale + 1e-9));
}

void showPrintError(int16_t code) {
  if (code) oErrorDialog(code);
}

// Draws one page of the job; the error it raised, or 0.
int16_t drawJobPage(oPrintJob* job, PrinterPort* port, int32_t page, oPageProc proc) {
  port->internalport = oGetBackend().beginPrintPage(job, session.resolution);
  port->job = job;
  // The error is caught here so that the port reset and endPrintPage below run for a failed page
  // too.
  const int16_t code = oPROTECT({
    OutputDrawingFlags drawing;
    oTakeABreath();
    if (oPrintJobTakesPostScript(job)) oDrawPostScriptPage(port, page, proc);
    else proc(port, page);
    oTakeABreath();
  });
  mResetThePort();
  oGetBackend().endPrintPage(job);
  port->internalport = nullptr;
  return code;
}

// The port of a job: the page's size at the session's resolution.
void initPrinterPort(PrinterPort* port) {
  const oPageSetup& s = session.setup;
  port->colorCap = 32768;
  port->offset = {0, 0};
  port->size = {toUnits(s.right - s.left), toUnits(s.bottom - s.top)};
  port->portzone = {0, 0, port->size.x, port->size.y, 0, 0};
  port->clipzone = port->portzone;
  port->foreground = oBlack;
  port->background = oWhite;
  // At 300 dots per inch sixteenPoints is 66, truncated, and onePoint is (66 + 8) / 16 = 4,
  // rounded to the nearest.
  port->sixteenPoints = session.resolution * 16 / 72;
  port->onePoint = (port->sixteenPoints + 8) / 16;
  port->isPostScript = 0;
}

// The status dialog stays up for the life of the object.
class StatusShown {
 public:
  StatusShown() { oGetDialogHost().showStatus(kPrintingStatusDialog, &session.statusPos); }
  ~StatusShown() { oGetDialogHost().hideStatus(); }
  StatusShown(const StatusShown&) = delete;
  StatusShown& operator=(const StatusShown&) = delete;
};

// Draws the pages; the error that stopped a page, then the one of ending
// the job (sent only when every page was drawn).
std::pair<int16_t, int16_t> printJob(oPrintJob* job, const std::vector<int32_t>& pages, oPageProc proc) {
  PrinterPort port;
  initPrinterPort(&port);
  int16_t code = 0;
  for (const int32_t page : pages) {
    code = drawJobPage(job, &port, page, proc);
    if (code) break;
  }
  return {code, oGetBackend().endPrintJob(job, code == 0)};
}
}  // namespace

void oDoPageSetup() {
  InithPrint();
  oPageSetup setup = session.setup;
  if (oGetDialogHost().choosePageSetup(&setup)) session.setup = setup;
}

bool oDoPrintingDialog(bool, const std::string& proposedFile) {
  InithPrint();
  oPrintChoice choice = session.choice;
  choice.proposedFile = proposedFile;
  // Cleared before the dialog runs, so that a cancelled one does not leave an earlier acceptance
  // in force.
  session.readyForPrint = false;
  if (!oGetDialogHost().choosePrint(session.setup, &choice)) return false;
  session.choice = choice;
  session.resolution = choice.resolution > 0 ? choice.resolution : kDefaultPrintResolution;
  session.readyForPrint = true;
  return true;
}

void oGetPrinterInfo(bool, oPoint* pageSize, int32_t* resolution, oZone* paperBounds, bool* isPostScript, bool* ok,
                     oPoint*) {
  InithPrint();
  // The paper's bounds are negative to the left and above: at 72 dots per inch and scale 100,
  // paper 612 points wide with the page starting at 72 runs from -72 to 540.
  const oPageSetup& s = session.setup;
  *pageSize = {toUnits(s.right - s.left), toUnits(s.bottom - s.top)};
  *resolution = session.resolution;
  *paperBounds = {-toUnits(s.left), -toUnits(s.top), toUnits(s.paperWidth - s.left), toUnits(s.paperHeight - s.top), 0, 0};
  *isPostScript = !session.choice.file.empty() && session.choice.format == oPrintFormat::postscript;
  *ok = true;
}

void oPrintPages(bool, int32_t count, oPageProc proc) {
  oASSERT(session.readyForPrint);
  // One accepted dialog allows one call, even when no page turns out to be selected.
  session.readyForPrint = false;
  oTakeABreath();
  const std::vector<int32_t> pages = oPrintedPageOrder(session.choice, count);
  if (pages.empty()) return;
  std::pair<int16_t, int16_t> errors = {0, 0};
  {
    // This block ends before the errors are shown, so the status dialog is down by then.
    const StatusShown status;
    oPrintJob* job = oGetBackend().beginPrintJob(session.choice, session.setup, &errors.second);
    if (job) errors = printJob(job, pages, proc);
    else if (!errors.second) errors.second = kErrPrintFailed;
  }
  showPrintError(errors.first);
  if (errors.second != errors.first) showPrintError(errors.second);
}

const oPageSetup& oSessionPageSetup() {
  InithPrint();
  return session.setup;
}

const oPrintChoice& oSessionPrintChoice() { return session.choice; }

int32_t oSessionResolution() { return session.resolution; }

// This also sets made back to false, so the next use fetches the default set-up again.
void oResetPrintSession() { session = Session{}; }
