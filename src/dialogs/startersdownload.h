// The window that downloads a fresh set of starter notebooks from the
// maker's web server (the address is general message 680): "Basic Set"
// fetches "<server>/starters/StartersBasic.zip", "Full Set"
// "<server>/starters/StartersFull.zip". The dialog's idle step moves the
// transfer on, so the window answers while it runs. The archive goes into
// a temporary file beside "StartersBasic.zip" (or "StartersFull.zip") of
// the user folder; once it came whole it is unpacked and turned into the
// folder "Starters" (the folder before it kept as "Starters-old") and kept
// under that name. A press on either set's button while a download runs
// stops it. Return hits "Basic Set" while idle, Ctrl+period while a
// download runs. Cancel and Done end the window and stop any download.
// What happened is said in the window; a failure leaves "Starters" as it
// was.
#pragma once

#include <cstdint>

class oGraphPort;

// Runs the window (Learn ▸ Download Starter Notebooks…).
void oStartDownloadDialog();

// The bar as it shows: determinate at a fraction from 0 to 1, or
// indeterminate (a running download whose length is unknown yet).
struct StartersProgress {
  bool determinate = true;
  double fraction = 0;
};
StartersProgress StartersDownloadProgress();
bool StartersDownloadRunning();

// The window's hooks.
void StartersDownloadSetUp();
void StartersDownloadIdle();
int16_t StartersDownloadKey(uint8_t c, uint16_t modifiers);
void StartersSetClicked(int16_t item);
void DrawStartersProgress(oGraphPort* port);
