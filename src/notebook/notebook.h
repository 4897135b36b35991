// The notebook document and the globals through which the active notebook
// is published to the rest of the program (its main theory, selection and
// engine settings are the engine's globals MainTheory, TheSelection and
// TheEngineSettings).
#pragma once

#include <cstdint>
#include <vector>

#include "base/objmem.h"
#include "expr/selection.h"
#include "expr/theory.h"
#include "notebook/prefs.h"
#include "notebook/replayqueue.h"

struct Obj;
struct oPoint;
struct oZone;
class oGraphPort;
class oPane;
class oFilename;
class oScrollPane;

// At most this many views show one notebook.
constexpr int kMaxNotebookViews = 4;
constexpr int16_t kErrTooManyViews = 13341;

// Room for a password's verifier string, its NUL included.
constexpr int kPasswordVerifierSize = 128;
// Room for the saver's name or e-mail: 31 characters and a NUL.
constexpr int kSaverNameSize = 32;

class Notebook : public oObject {
 public:
  Notebook();
  // Takes the notebook out of NotebookList and clears every active-notebook
  // global that points into it.
  ~Notebook() override;

  // What the views forward: presses (plain, or with Control), keys, caret
  // blinking, the cursor query, activation and one pass of idle work
  // (answering whether it did some).
  virtual void click(oPoint* dp);
  virtual void rclick(oPoint* dp);
  virtual void keystroke(int c);
  virtual void asianKeystroke(uint16_t c);
  virtual void blink();
  virtual uint8_t background();
  virtual void cursor(oPoint* p, int* newcurs, int32_t* newhelp, oZone* goodfor, int32_t xmax,
                      int32_t ymax);
  virtual void activate(oPane* view);
  virtual void deactivate(oPane* view);
  // The three kinds of idle work, in order of priority: replays, graphs,
  // auto-save.
  virtual uint8_t bgmanips();
  virtual uint8_t bggraphs();
  virtual uint8_t bgsaving();

  // Adds a view after the others; raises 13341 when four show it already.
  void marry(oPane* view);
  // Removes a married view, keeping the others' order; the notebook deletes
  // itself with its last view.
  void divorce(oPane* view);
  // Repaints a zone of one of the notebook's views: the zone is erased and
  // the main theory drawn 8 points in from the view's top left corner.
  void paint(oZone* rectp, oGraphPort* port);
  // Writes the document under filename (view gives the window record);
  // 13350 when locked. A failed write is shown and leaves the old file and
  // `changed` as they were (false).
  bool save(const oFilename* filename, oScrollPane* view);

  Notebook* next = nullptr;            // the chain NotebookList
  oPane* views[kMaxNotebookViews] = {};
  int32_t nviews = 0;
  Obj** theory = nullptr;              // the main theory M
  Sel theSelection[kMaxSelItems + 1];  // ended by a null obj
  Prefs prefs;
  uint8_t changed = 0;                 // unsaved changes
  // The password lock: the 20-bit key of the document's locked section (0
  // without a password), set while locked, and the password's verifier.
  int32_t encryptKey = 0;
  uint8_t encryptLock = 0;
  char passwordVerifier[kPasswordVerifierSize] = "";
  uint8_t changedPrintDraw = 0;
  ReplayQueue remanipsToDo;         // conclusions to derive again, the latest first
  std::vector<Obj**> graphsToDo;    // graphs to image, the last queued first
  // The saver's name and e-mail read from older documents; empty otherwise.
  char saverName[kSaverNameSize] = "";
  char saverEMail[kSaverNameSize] = "";
  // Idle passes since the last user action, and the user-action points
  // since the last save (auto-save).
  int32_t timesince = 0;
  int32_t autoSavePoints = 0;
  // Graphs whose animation or rotation starts at the next paint; null for
  // none.
  Obj** newRotatingGraph = nullptr;
  Obj** newAnimatingGraph = nullptr;
};

// Every notebook, the newest first.
extern Notebook* NotebookList;
extern Notebook* ActiveNotebook;
// The pane the active notebook draws in, and the one before the last
// activation.
extern oPane* ActiveView;
extern oPane* PrevActiveView;
extern Prefs* ThePrefs;

// Publishes a notebook as the active one (its theory, selection and
// settings), or clears them all together.
void SetActiveNotebook(Notebook* notebook);
void ResetActiveNotebook();

// Apply mode on a line of the notebook ends, its step recorded, before
// the notebook is closed (and saved); any other Apply mode goes on.
void EndApplyingIn(Notebook* notebook);

// Marks the active notebook changed, when there is one (one point toward
// auto-save); in every case the command being run has changed something
// (ChangeThisTime).
void ChangeNotebook();
// Sets or clears the notebook's unsaved changes; its windows' titles show
// which.
void SetNotebookChanged(Notebook* notebook, uint8_t changed);

// While a selecting press is tracked: where it went down, and the entry
// shown inverted as the mouse moves (null obj for none).
extern oPoint seldown;
extern Sel oldsel;
// Moves the tracking highlight from old to sel: old is inverted away, sel
// inverted in and copied into old; nothing when both name the same entry.
void MoveSel(Sel* sel, Sel* old);
// The tracking callbacks of a selecting press in the active notebook.
void seltrack(oPoint* pnt);
void selrelease(oPoint* up);
void selghost(oPoint* pnt);
