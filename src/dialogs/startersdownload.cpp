/*
 * Downloads a set of starters from a dialog, installs it and keeps its archive. A click on a set
 * fills the shared fetch record and starts the transfer; repeated idle calls then step it, refresh
 * the bar and, once it no longer runs, finish it. Success, failure and a user's stop all pass
 * through stop, which empties the record before it redraws the bar and shows a message. A non-null
 * fetch.download is what marks a download as running, for clicks, keys and drawing alike.
 */
#include "dialogs/startersdownload.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "base/breath.h"
#include "base/color.h"
#include "base/dialoghost.h"
#include "base/error.h"
#include "base/events.h"
#include "base/filename.h"
#include "base/nativeport.h"
#include "base/specialfolders.h"
#include "dialogs/gendialogs.h"
#include "platform/download.h"
#include "platform/fsys.h"
#include "platform/starterarchive.h"

namespace {
constexpr int16_t kBasicItem = 1, kFullItem = 2, kStatusItem = 5, kBarItem = 6;
constexpr int32_t kServerMessage = 680, kDownloadingMessage = 681, kStoppedMessage = 682, kInstalledMessage = 683;
constexpr const char* kBasicSet = "StartersBasic.zip";
constexpr const char* kFullSet = "StartersFull.zip";
constexpr uint8_t kReturnChar = 13, kEnterChar = 3;
constexpr int64_t kStripeTicks = 4;  // the indeterminate bar moves a pixel this often
constexpr int32_t kStripeWidth = 8;

// The running download and where it goes; empty while idle.
struct Fetch {
  oDownload* download = nullptr;
  FILE* file = nullptr;
  std::string tempPath, archivePath, userFolder;
  oDownloadStatus status;
  int64_t drawnTicks = 0;
};
Fetch fetch;

// Stops any download and forgets it with its temporary file.
void releaseFetch() {
  // The download holds the open file, so it ends before the file is closed and removed.
  oEndDownload(fetch.download);
  if (fetch.file) std::fclose(fetch.file);
  if (!fetch.tempPath.empty()) oRemoveFile(fetch.tempPath);
  fetch = {};
}

void redrawBar() {
  // Any redraw restarts the wait for the next stripe step.
  fetch.drawnTicks = oGetTicks();
  RepaintStartersDownloadDialog(kBarItem);
  mResetThePort();
}

void say(const char* text) { oSetDText(kStatusItem, text ? text : ""); }

void stop(const char* text) {
  releaseFetch();
  redrawBar();
  say(text);
}

std::string addressOf(const char* set) {
  std::string server = oGetString(kServerMessage);
  while (!server.empty() && server.back() == '/') server.pop_back();
  return server + "/starters/" + set;
}

// Returns 0 once the download has started, else an error code. A failure may leave fetch partly
// filled; start clears it through stop.
int16_t startFetch(const char* set) {
  oFilename user;
  if (const int16_t code = oPROTECT({
        oGetPrefsFilename(&user, "");
        fetch.userFolder = oFilenameToPath(user);
      })) {
    oDropError();
    return code;
  }
  fetch.archivePath = fetch.userFolder + "/" + set;
  fetch.file = oNewArchiveFile(fetch.userFolder, set, &fetch.tempPath);
  if (!fetch.file) return kErrDownloadWrite;
  int16_t refused = 0;
  fetch.download = oStartDownload(addressOf(set), fetch.file, &refused);
  return refused;
}

void start(const char* set) {
  if (const int16_t error = startFetch(set)) {
    stop(oErrorString(error));
    return;
  }
  say(oGetString(kDownloadingMessage));
  redrawBar();
}

// A whole archive is unpacked and put in place, then kept under its name.
void finish() {
  int16_t error = fetch.status.error;
  // Unpacks through the still open temporary file, so this comes before stop closes it.
  if (!error) error = oInstallStarters(fileno(fetch.file), fetch.userFolder);
  // After the move releaseFetch has nothing left to remove. If the move fails, the path stays set
  // and the temporary file is deleted, while the starters remain installed.
  if (!error && oMovePath(fetch.tempPath, fetch.archivePath) == 0) fetch.tempPath.clear();
  stop(error ? oErrorString(error) : oGetString(kInstalledMessage));
}
}  // namespace

void oStartDownloadDialog() {
  struct StopsTheDownload {
    // Leaving the dialog in mid-transfer ends the download and deletes its partial file.
    ~StopsTheDownload() { releaseFetch(); }
  } stops;
  StartersDownloadAnswers answers{};
  DoStartersDownloadDialog(&answers);
}

StartersProgress StartersDownloadProgress() {
  if (!fetch.download) return {};
  const oDownloadStatus& s = fetch.status;
  // Without a known length there is no fraction, and the bar shows stripes instead.
  if (s.expected <= 0) return {false, 0};
  return {true, s.received >= s.expected ? 1.0 : static_cast<double>(s.received) / static_cast<double>(s.expected)};
}

bool StartersDownloadRunning() { return fetch.download != nullptr; }

void StartersDownloadSetUp() { releaseFetch(); }

void StartersDownloadIdle() {
  if (!fetch.download) return;
  const oDownloadStatus& now = oStepDownload(fetch.download);
  // Compared before the copy below overwrites the old figures.
  const bool moved = now.received != fetch.status.received || now.expected != fetch.status.expected;
  // finish reads the error from this copy, so it is stored before the state is tested.
  fetch.status = now;
  if (now.state != oDownloadState::running) {
    finish();
    return;
  }
  const bool stripesDue = !StartersDownloadProgress().determinate && oGetTicks() - fetch.drawnTicks >= kStripeTicks;
  if (moved || stripesDue) redrawBar();
}

// Return and Enter give the basic item only while idle, Command-period only while running, when a
// click on either set stops the download. In the opposite states they give 0; other keys give -1.
int16_t StartersDownloadKey(uint8_t c, uint16_t modifiers) {
  const bool running = StartersDownloadRunning();
  if (c == kReturnChar || c == kEnterChar) return running ? 0 : kBasicItem;
  if (c == '.' && (modifiers & kCommandKey)) return running ? kBasicItem : 0;
  return -1;
}

void StartersSetClicked(int16_t item) {
  if (StartersDownloadRunning()) stop(oGetString(kStoppedMessage));
  else start(item == kFullItem ? kFullSet : kBasicSet);
}

// A frame; inside, the received part filled from the left, or while the
// length is unknown dark stripes that move with the ticks.
void DrawStartersProgress(oGraphPort* port) {
  const oZone whole = port->portzone;
  port->eraseZone(&whole);
  port->frameZone(&whole, 1, &oBlack, oSolid, 0);
  oZone inside = {whole.left + 2, whole.top + 2, whole.right - 2, whole.bottom - 2, 0, 0};
  const StartersProgress progress = StartersDownloadProgress();
  if (progress.determinate) {
    inside.right = inside.left + static_cast<oCoord>((inside.right - inside.left) * progress.fraction);
    if (inside.right > inside.left) port->paintZone(&inside, &oDkGray);
    return;
  }
  // The pattern repeats every 16 pixels: at tick 40 the shift is 10.
  const auto shift = static_cast<oCoord>((oGetTicks() / kStripeTicks) % (2 * kStripeWidth));
  // Starts one period to the left so that a stripe can slide in over the edge. With shift 10 the
  // first one spans -6 to 2 from the inner left edge and is clipped to 0 to 2.
  for (oCoord left = inside.left - 2 * kStripeWidth + shift; left < inside.right; left += 2 * kStripeWidth) {
    oZone stripe = {std::max(left, inside.left), inside.top, std::min(left + kStripeWidth, inside.right), inside.bottom, 0, 0};
    if (stripe.right > stripe.left) port->paintZone(&stripe, &oDkGray);
  }
}
