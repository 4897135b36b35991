#include "dialogs/selftest.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/backend.h"
#include "base/error.h"
#include "base/memory.h"
#include "base/objmem.h"
#include "base/pane.h"
#include "base/pixmap.h"
#include "base/port.h"
#include "base/reals.h"
#include "base/window.h"
#include "dialogs/palette.h"
#include "expr/obj.h"
#include "expr/selection.h"
#include "expr/theory.h"
#include "layout/desize.h"
#include "layout/ports.h"
#include "layout/updateprefs.h"
#include "notebook/menustate.h"
#include "notebook/nbstart.h"
#include "notebook/nbwindow.h"
#include "notebook/notebook.h"
#include "notebook/views.h"
#include "output/quickref.h"
#include "rewrite/take.h"
#include "shell/keys.h"

uint8_t testmode = 0;
int32_t omind = 0;
int64_t lastpmem = 0;

namespace {
// The test keys: Shift with a keypad key (0x160 to 0x17F, Shift-space
// 0x160) and the function keys (0x180 plus n, 0x190 plus n with Option).
constexpr int kTestKeyMask = 0xFE0;
constexpr int kKeypadTestKeys = 0x160;
constexpr int kKeypadTestBase = 0x170;
constexpr int kFunctionTestKeys = 0x180;

// The letter of the switch word expected next.
size_t passIndex = 0;

// Blocks test 5 took and keeps from the memory reports, freed at the end.
std::vector<void*> consumedBlocks;
constexpr int32_t kConsumedBlockSize = 100000;

void releaseConsumedBlocks() {
  for (void* block : consumedBlocks) oDisposeMem(block);
  consumedBlocks.clear();
}

struct ConsumedBlocksRelease {
  ~ConsumedBlocksRelease() { releaseConsumedBlocks(); }
} releaseAtExit;

void matchSwitchWord(int key) {
  const char* word = oGetString(kSwitchWordText);
  // Past the word's end (or an empty word) only resets the match: a key 0
  // never matches the terminator.
  if (!word || passIndex >= std::strlen(word) || key != static_cast<signed char>(word[passIndex])) {
    passIndex = 0;
    return;
  }
  if (word[++passIndex] != 0) return;
  oBeep();
  oBeep();
  testmode = 1;
}

// A file of a long name made and emptied in a folder of its own, which
// then goes: the test of a long name never touches a file of the user's.
void writeLongFileName() {
  const char* tmp = std::getenv("TMPDIR");
  std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/zelkovar-selftest-XXXXXX";
  if (!mkdtemp(folder.data())) return;
  const std::string path = folder + "/this file name is much longer than 32 chars";
  if (FILE* file = std::fopen(path.c_str(), "w")) std::fclose(file);
  unlink(path.c_str());
  rmdir(folder.c_str());
}

void showFirstPalette() {
  if (!ActiveNotebook) return;
  ActiveNotebook->prefs.showPalette = 1;
  ActualizePrefs();
  DeSizeNotebook(ActiveNotebook);
  ChangeNotebook();
}

void consumeBlock() { consumedBlocks.push_back(oAllocMem(kConsumedBlockSize)); }

oCoord nextSixteenPoints(oCoord now) { return now == 16 ? 22 : now == 22 ? 67 : 16; }

// The screen's resolution goes 16, 22, 67 and back; every pane and every
// notebook follows it.
void cycleResolution() {
  oScreenSixteenPoints = nextSixteenPoints(oScreenSixteenPoints);
  oScreenOnePoint = std::max<oCoord>(1, (oScreenSixteenPoints + 8) / 16);
  // The screen's measuring port, made once at start, lays notebooks out
  // at the new resolution too.
  ScreenMeasurePort()->sixteenPoints = oScreenSixteenPoints;
  ScreenMeasurePort()->onePoint = oScreenOnePoint;
  oInvalidatePixMaps();
  if (oDesktop) fixres(oDesktop->child);
  for (NotebookView* view = NBViewList; view; view = view->nextView) {
    ActiveView = view;
    SetActiveNotebook(view->notebook);
    DeSizeNotebook(view->notebook);
    // Laid out again at once, so that the view scrolls over the notebook's
    // new extent and shows all of it.
    ResizeToScrollPort(view, view->notebook, nullptr, kSelWhole, nullptr);
    view->invalidate(nullptr);
  }
}

int64_t stackSpace() {
  const char* lowest = nullptr;
  int64_t size = 0;
  oGetBackend().stackBounds(&lowest, &size);
  if (!lowest) return 0;
  return mAsmGetStackPtr() - lowest;
}

void drawReportLine(oPane* pane, const char* line, oCoord y) { pane->drawString(line, dPlain[0], 10, y); }
}  // namespace

int TestKeystrokeFilter(int key) {
  if (testmode && (key & kTestKeyMask) == kKeypadTestKeys) {
    RunTest(key - kKeypadTestBase);
    return 1;
  }
  if (testmode && (key & kTestKeyMask) == kFunctionTestKeys) {
    RunTest(key - kFunctionTestKeys);
    return 1;
  }
  matchSwitchWord(key);
  return 0;
}

void RunTest(int n) {
  switch (n) {
    case -5:
      writeLongFileName();
      break;
    case -3:
    case 7:
    case 12:
      DoTest();
      break;
    case -2:
    case 11:
      ReportMemory();
      break;
    case -1:
      showFirstPalette();
      break;
    case 1:
      insertit(nuint);
      break;
    case 2:
      insertit(nureal);
      break;
    case 3:
      insertit(nurat);
      break;
    case 4:
      insertit(nupoly);
      break;
    case 5:
      consumeBlock();
      break;
    case 6:
      sCanTake = 1;
      break;
    case 8:
      cycleResolution();
      break;
    case 10:
      PrintQuickRefCard(KeystrokeCommands);
      break;
  }
}

void ReportMemory() {
  oPane* pane = ThePalettePane;
  if (!pane) return;
  pane->eraseZone(&pane->portzone);
  const int64_t free = oGetBackend().freeMemory();
  const int64_t total = free + oPurgeablePixelBytes();
  char line[256];
  std::snprintf(line, sizeof line, "%ld free by, %ld purgeable by, %ld total (consumed/leaked: %ld).",
                static_cast<long>(free), static_cast<long>(total - free), static_cast<long>(total),
                static_cast<long>(lastpmem - total));
  lastpmem = total;
  drawReportLine(pane, line, 15);
  // glibc tells no largest free block: the free figure stands for it.
  std::snprintf(line, sizeof line, "%ld contiguous; %ld stack space.", static_cast<long>(free),
                static_cast<long>(stackSpace()));
  drawReportLine(pane, line, 30);
  if (ActiveNotebook) {
    int32_t count = 0, bytes = 0;
    TopNBCount(ActiveNotebook->theory, &count, &bytes);
    std::snprintf(line, sizeof line, "Top notebook: %ld obj's, totalling %ld bytes (%ld avg each).",
                  static_cast<long>(count), static_cast<long>(bytes), static_cast<long>(bytes / count));
    drawReportLine(pane, line, 45);
  }
  const std::string label = std::to_string(omind++);
  mDumpObjMemory(label.c_str());
}

void TopNBCount(Obj** node, int32_t* count, int32_t* bytes) {
  for (int32_t i = FirstSubObj(node); i < (*node)->count; ++i) TopNBCount(Slot(node, i), count, bytes);
  *count += 1;
  *bytes += _GetObjHandleSize(reinterpret_cast<ObjHandle>(node)) + 8;
}

void fixres(oPane* pane) {
  for (; pane; pane = pane->child) {
    pane->sixteenPoints = oScreenSixteenPoints;
    pane->onePoint = oScreenOnePoint;
    pane->invalidate(nullptr);
    fixres(pane->next);
  }
}

void ResetSelfTest() {
  testmode = 0;
  passIndex = 0;
  omind = 0;
  lastpmem = 0;
  manipname.clear();
  gnname.clear();
  sCanTake = 0;
  ResetTestDraws();
  releaseConsumedBlocks();
}
