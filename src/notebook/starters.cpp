/*
 * Runs the starter chooser on a few variables shared by its hooks. DoStarterNotebook points
 * selectedFile at the starters folder, and rebuildPanels follows the remembered names down from
 * it, filling templates before the dialog asks for its lists. Clicks then refill the panels to the
 * right and move selectedFile on. When the dialog has closed, its status decides what is opened,
 * while the names stay for the next time.
 */
#include "notebook/starters.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "base/dialoghost.h"
#include "base/error.h"
#include "base/errordialog.h"
#include "base/filekinds.h"
#include "base/fileops.h"
#include "base/filename.h"
#include "base/helplinks.h"
#include "base/reals.h"
#include "base/specialfolders.h"
#include "base/window.h"
#include "dialogs/gendialogs.h"
#include "dialogs/startersdownload.h"
#include "notebook/commands.h"
#include "notebook/menustate.h"
#include "notebook/nbfiles.h"
#include "notebook/nbwindow.h"
#include "platform/fonts.h"
#include "platform/listbox.h"
#include "shell/dialogs.h"

namespace {
// The chooser's state, kept for the run: per panel the entries of the
// folder it shows, sorted, and the name chosen there last ("" for none);
// the entry chosen last; the panels' lists while the dialog is open.
std::array<std::vector<oFilename>, kStarterPanels> templates;
std::array<std::string, kStarterPanels> selectedNames;
oFilename selectedFile;
std::array<oListBox*, kStarterPanels> listboxes = {};

std::string displayName(const oFilename& entry) { return oGetFriendlyFilename(entry); }

std::string lowered(std::string name) {
  for (char& c : name)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return name;
}

bool openable(char kind) { return kind == 'n' || kind == 't' || kind == 'h'; }

void openfolder(const oFilename& folder, int panel) {
  std::vector<oFilename>& entries = templates[panel];
  entries = oGetAllFiles(folder, '*');
  // Sorted by the shown name. Entries whose names differ only in the case of A to Z compare equal
  // and keep the order in which they were listed.
  std::stable_sort(entries.begin(), entries.end(), [](const oFilename& a, const oFilename& b) {
    return lowered(displayName(a)) < lowered(displayName(b));
  });
}

void freestartingat(int panel) {
  for (int p = panel; p < kStarterPanels; ++p) templates[p].clear();
}

// The row of the panel's entry with the name; -1 when none.
int rowNamed(int panel, const std::string& name) {
  if (name.empty()) return -1;
  const std::vector<oFilename>& entries = templates[panel];
  for (size_t row = 0; row < entries.size(); ++row)
    if (displayName(entries[row]) == name) return static_cast<int>(row);
  return -1;
}

// The panels listed again along the remembered names. A name no longer
// among its folder's entries is forgotten with those after it.
void rebuildPanels() {
  for (int panel = 0; panel < kStarterPanels; ++panel) {
    // selectedFile is the folder to list on entry and moves one level down per turn. With "A" and
    // "B" remembered and nothing after them, the panels list the starters folder, A and B, and
    // selectedFile ends as B.
    openfolder(selectedFile, panel);
    const int row = rowNamed(panel, selectedNames[panel]);
    if (row < 0) {
      // The names further right were chosen below this one, so they mean nothing without it.
      for (int p = panel; p < kStarterPanels; ++p) selectedNames[p].clear();
      return;
    }
    selectedFile = templates[panel][row];
  }
}

// The starters folder as the chosen entry; 13356 when there is none.
void nameStarters(oFilename* folder) {
  oGetStarterDirectory(folder);
  if (!folder->exists()) oError(kErrNoStarters);
}

// The panels to the right of the clicked one lose their listing, their
// remembered name and their rows.
void clearPanelsAfter(int panel) {
  // The entries go first, so that a row drawn during the repaint finds none and drawtemplate
  // returns at once.
  freestartingat(panel + 1);
  for (int p = panel + 1; p < kStarterPanels; ++p) {
    selectedNames[p].clear();
    if (!listboxes[p]) continue;
    listboxes[p]->setValue(-1);
    listboxes[p]->setNCells(0);
    listboxes[p]->repaint();
  }
}

bool endsWithAnyCase(const std::string& name, std::string_view ending) {
  // Only the name is lowered, so the ending must be given in lower case.
  return name.size() >= ending.size() && lowered(name.substr(name.size() - ending.size())) == ending;
}

// A list calls its drawer with no panel number, so each panel has a function that supplies its
// own. The table is indexed by panel and needs an entry for every one; a larger kStarterPanels
// would leave null pointers at the end.
constexpr void (*kCellDrawers[kStarterPanels])(oListBox*, int) = {
    [](oListBox* port, int cellno) { drawtemplate(port, cellno, 0); },
    [](oListBox* port, int cellno) { drawtemplate(port, cellno, 1); },
    [](oListBox* port, int cellno) { drawtemplate(port, cellno, 2); },
};
}  // namespace

void drawtemplate(oGraphPort* port, int cellno, int panel) {
  const std::vector<oFilename>& entries = templates[panel];
  // Rows outside the listing are ignored, which covers a panel whose entries have just been
  // cleared.
  if (cellno < 0 || static_cast<size_t>(cellno) >= entries.size()) return;
  std::string name = displayName(entries[cellno]);
  const oZone& row = port->portzone;
  if (name.size() >= 2 && name[1] == ')') {
    // Compares the two characters before anything is erased. The first row has none above it and
    // gets no line.
    if (cellno > 0 && displayName(entries[cellno - 1]).substr(0, 2) != name.substr(0, 2)) {
      port->startLine(1);
      port->moveTo(row.left, row.top);
      port->lineTo(row.right - 1, row.top);
      port->endLine();
    }
    // The blank after the prefix is optional: "1) Sets" loses three characters and "1)Sets" two.
    name.erase(0, name.size() > 2 && name[2] == ' ' ? 3 : 2);
  }
  // Each ending is tried once, in this order, so "a.vkp.vsk" is cut to "a" but "a.vsk.vkp" only to
  // "a.vsk".
  for (const std::string_view ending : {".vsk", ".vkp", ".html", ".htm", ".qt", ".mov", ".ram", ".rm"})
    if (endsWithAnyCase(name, ending)) name.erase(name.size() - ending.size());
  std::replace(name.begin(), name.end(), '_', ' ');
  const oFontID font = {oStandardFont('d').font, kSystemFontSize, 0};
  port->drawString(name.c_str(), oGetFontIndex(&font, kSystemFontSize), row.left + oScreenSixteenPoints / 4,
                   row.top + 3 * oScreenSixteenPoints / 4);
}

oListBox* InitStarterListBox(int16_t itemid, int panel) {
  // Looks the name up in the listing that rebuildPanels made; with no name remembered, the row is
  // -1 and the list opens without a choice.
  const int row = rowNamed(panel, selectedNames[panel]);
  if (row >= 0) {
    const oFilename& entry = templates[panel][row];
    const char kind = oGetFileType(entry);
    if (kind == 'd') {
      oEnableDItem(kStarterOpen, false);
    } else if (!openable(kind)) {
      oEnableDItem(kStarterOpen, false);
      oBeep();
    } else {
      oEnableDItem(kStarterOpen, true);
      selectedFile = entry;
    }
  }
  listboxes[panel] = oNewListBox(itemid, static_cast<int>(templates[panel].size()), row, oScreenSixteenPoints,
                                 kCellDrawers[panel]);
  return listboxes[panel];
}

void ClickStarterListBox(int16_t, int panel) {
  // Whatever was clicked, the panels to the right belong to the former choice, so they are emptied
  // before the new row is looked at.
  clearPanelsAfter(panel);
  const int row = listboxes[panel] ? listboxes[panel]->getValue() : -1;
  if (row < 0 || static_cast<size_t>(row) >= templates[panel].size()) {
    oEnableDItem(kStarterOpen, false);
    return;
  }
  selectedFile = templates[panel][row];
  // Remembered for folders and for files that cannot be opened too, so the chooser comes back to
  // the same row next time.
  selectedNames[panel] = displayName(selectedFile);
  const char kind = oGetFileType(selectedFile);
  if (kind == 'd') {
    oEnableDItem(kStarterOpen, false);
    // A folder in the last panel has no list to show its contents in, so it is only remembered.
    if (panel + 1 < kStarterPanels) {
      openfolder(selectedFile, panel + 1);
      oListBox* next = listboxes[panel + 1];
      next->setNCells(static_cast<int>(templates[panel + 1].size()));
      next->repaint();
    }
    return;
  }
  if (!openable(kind)) {
    oEnableDItem(kStarterOpen, false);
    oBeep();
    return;
  }
  oEnableDItem(kStarterOpen, true);
  // Ends the dialog with the status of the Open button. Folders and files of other kinds have
  // returned above, so a double click on them does not close it.
  if (oDoubleClick) oDialogStatus = 1;
}

void InitStarterDlg() {
  oEnableDItem(kStarterOpen, openable(oGetFileType(selectedFile)));
  oSetDText(kStarterVersion, oGetString(kVersionMessage));
}

void ForgetStarterChoice() {
  freestartingat(0);
  for (std::string& name : selectedNames) name.clear();
  selectedFile = oFilename();
  listboxes = {};
}

void DoStarterNotebook() {
  const int16_t missing = oPROTECT({
    nameStarters(&selectedFile);
    rebuildPanels();
  });
  if (missing) {
    oDropError();
    freestartingat(0);
    oErrorDialog(kErrNoStarters);
    DoNewNotebook();
    return;
  }
  StarterNotebookAnswers answers{};
  const int32_t status = DoStarterNotebookDialog(&answers);
  // The lists belonged to the dialog, so their pointers are dropped along with the listings.
  // selectedFile is kept, as opening needs it below.
  listboxes = {};
  freestartingat(0);
  switch (status) {
    case 1: OpenFileView(&selectedFile, true); break;
    case 2: DoNewNotebook(); break;
    case 4: DoOpenNotebook(); break;
    default:
      if (!ActiveNBView) NBMenuEnable(0, nullptr, nullptr);
      break;
  }
}

void DoEditStarters() {
  oFilename folder;
  // Uses a folder of its own, which leaves the chooser's selectedFile alone. Without a starters
  // folder, 13356 goes on to the caller.
  nameStarters(&folder);
  oOpenUsingDoubleClick(folder);
}

void DoDownloadStarters() { oStartDownloadDialog(); }
