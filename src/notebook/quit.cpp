#include "notebook/quit.h"

#include "base/window.h"
#include "dialogs/paldesigns.h"
#include "dialogs/palettefaces.h"
#include "eqedit/catalogue.h"
#include "expr/predef.h"
#include "layout/snoop.h"
#include "notebook/commentedit.h"
#include "notebook/undo.h"
#include "numeric/stack.h"
#include "output/paginate.h"
#include "platform/instance.h"
#include "shell/keys.h"
#include "shell/startup.h"

uint8_t Lifeboats = 0;

namespace {
constexpr uint8_t kPaletteKind = 8;

bool isPalette(const oPane* p) { return (static_cast<const oWindow*>(p)->flags & kPaletteKind) != 0; }

// Closes the windows that are (or are not) palettes; false at the first
// refusal.
bool closeWindows(bool palettes) {
  oPane* p = oDesktop ? oDesktop->child : nullptr;
  while (p) {
    oPane* next = p->next;
    if (isPalette(p) == palettes && !static_cast<oWindow*>(p)->close()) return false;
    p = next;
  }
  return true;
}
}  // namespace

// The page's measures come before any notebook is laid out: lines wrap at
// the page's width.
void oStart() {
  kInitFonts();
  InitPredefTable();
  InitNumStack();
  ReadPrefs();
  MassagePrefs();
  PrecalcPrinting();
  InitComments();
  InitRandomSeed();
  ResetUndo();
}

void oEnd() {
  oStopListening();
  FreeNumStack();
  FreePredefTable();
  DisposeCatalogues();
}

bool oDoQuit(bool cuzerror) {
  Lifeboats = cuzerror;
  if (!closeWindows(false) || !closeWindows(true)) {
    Lifeboats = 0;
    return false;
  }
  oQuit();
  return true;
}
