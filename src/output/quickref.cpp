#include "output/quickref.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "base/backend.h"
#include "base/breath.h"
#include "base/error.h"
#include "base/fonttable.h"
#include "base/macroman.h"
#include "base/memory.h"
#include "base/outputport.h"
#include "base/reals.h"
#include "base/zone.h"
#include "dialogs/palettefaces.h"
#include "output/printsession.h"
#include "shell/keyboard.h"

QuickRefCard TheQuickRefCard;

namespace {
QuickRefCard& card = TheQuickRefCard;

// General texts of the card: the mark of a flagged entry, the header's
// title and the two footer lines.
constexpr int32_t kFlaggedText = 78;
constexpr int32_t kHeaderText = 80;
constexpr int32_t kFirstFooterText = 81;
constexpr int32_t kSecondFooterText = 82;
// The modifier names a key's name can begin with.
constexpr std::array<int32_t, 5> kModifierTexts = {55, 56, 57, 58, 60};

// The size of the palette's character faces while the card prints.
constexpr int32_t kCardButtonSize = 12;
// The key-code bits of Command and Control, which a name leads with.
constexpr int32_t kCommandAndControlBits = 0x600;
constexpr oCoord kHeaderX = 30, kTimeX = 300, kHeaderDrop = 24, kColumnOffset = 30;

std::string message(int32_t n) {
  const char* text = oGetString(n);
  return text ? text : "";
}

// The command that types the key's own character; 0 for a key that has
// none.
int32_t plainCommandOf(int32_t key) {
  if (key < 256) return key + 3840;
  if (key >= 288 && key <= 318) return key + 3584;
  if (key >= 1088 && key <= 1119) return key + 2752;
  if (key >= 1120 && key <= 1151) return key + 2720;
  return 0;
}

// The naming of keys knows no key below 32 once Command and Control are
// taken off.
bool hasName(int32_t key) { return (key & ~kCommandAndControlBits) >= 32; }

char* copyOf(const char* text) {
  const size_t size = std::strlen(text) + 1;
  char* copy = static_cast<char*>(oAllocMem(static_cast<int32_t>(size)));
  std::memcpy(copy, text, size);
  return copy;
}

void addEntry(const char* name, int32_t entry) {
  KeyTabInfo& listed = card.info[card.nused++];
  listed.keystroke = copyOf(name);
  listed.button.command = entry & ~kKeyEntryFlag;
  SetDefaultIcon(&listed.button);
  listed.button.command = entry;
}

// The modifier names, read once for a sort.
struct ModifierNames {
  std::array<std::string, kModifierTexts.size()> names;
  ModifierNames() {
    for (size_t i = 0; i < names.size(); ++i) names[i] = message(kModifierTexts[i]);
  }
  int32_t lengthIn(const char* name) const {
    size_t length = 0;
    for (bool more = true; more;) {
      more = false;
      for (const std::string& modifier : names) {
        if (modifier.empty() || std::strncmp(name + length, modifier.c_str(), modifier.size()) != 0) continue;
        length += modifier.size();
        more = true;
      }
    }
    return static_cast<int32_t>(length);
  }
};

bool precedes(const ModifierNames& modifiers, const KeyTabInfo& a, const KeyTabInfo& b) {
  const int32_t ma = modifiers.lengthIn(a.keystroke), mb = modifiers.lengthIn(b.keystroke);
  const int order = std::strncmp(a.keystroke, b.keystroke, static_cast<size_t>(std::min(ma, mb)));
  if (order != 0) return order < 0;
  if (ma != mb) return ma < mb;
  return std::strcmp(a.keystroke + ma, b.keystroke + mb) < 0;
}

// The page size and resolution the accepted print dialog prints at.
void layOutForThePrinter() {
  oPoint pageSize = {};
  int32_t resolution = 0;
  oZone paper = {};
  bool isPostScript = false, ok = false;
  oGetPrinterInfo(false, &pageSize, &resolution, &paper, &isPostScript, &ok, nullptr);
  LayOutQuickRefCard(pageSize, resolution);
}

// The file the print dialog proposes for printing to a file: the card's
// title on the desktop.
std::string proposedCardFile() {
  return oGetBackend().desktopFolder() + "/" + oMacRomanToUtf8(message(kHeaderText)) + ".pdf";
}

// What printing the card changes, put back however it ends: the size of
// the palette's character faces and the list.
class CardScope {
 public:
  CardScope() : buttonSize(bPALSIZE) { bPALSIZE = kCardButtonSize; }
  ~CardScope() {
    bPALSIZE = buttonSize;
    DisposeQuickRefTable();
  }
  CardScope(const CardScope&) = delete;
  CardScope& operator=(const CardScope&) = delete;

 private:
  int32_t buttonSize;
};

// Where the time stamp begins: at kTimeX, or further left when it would
// run past the page's right edge there.
oCoord timeX(const char* stamp) {
  const oCoord width = card.prport->stringWidth(stamp, card.MiscFont);
  return std::max<oCoord>(std::min<oCoord>(kTimeX, card.prport->portzone.right - width), 0);
}

void drawText(const std::string& text, oCoord x, oCoord y) {
  card.prport->drawString(text.c_str(), card.MiscFont, x, y);
}
}  // namespace

void BuildTable(const int32_t* keyTable) {
  DisposeQuickRefTable();
  const int32_t bytes = kQuickRefTableSize * static_cast<int32_t>(sizeof(KeyTabInfo));
  card.info = static_cast<KeyTabInfo*>(oAllocMem(bytes));
  std::memset(card.info, 0, static_cast<size_t>(bytes));
  char name[kDepictTextSize];
  for (int32_t key = 0; key < kQuickRefTableSize; ++key) {
    const int32_t entry = keyTable[key];
    if (entry == 0 || entry == plainCommandOf(key) || !hasName(key)) continue;
    oDepictKeystroke(key, name);
    if (name[0]) addEntry(name, entry);
  }
}

void DisposeQuickRefTable() {
  if (!card.info) return;
  for (int32_t i = 0; i < card.nused; ++i) oDisposeMem(card.info[i].keystroke);
  oDisposeMem(card.info);
  card.info = nullptr;
  card.nused = 0;
}

void SortTable(int32_t lo, int32_t hi) {
  const ModifierNames modifiers;
  std::sort(card.info + lo, card.info + hi,
            [&](const KeyTabInfo& a, const KeyTabInfo& b) { return precedes(modifiers, a, b); });
}

int32_t getmodifierlen(const char* name) { return ModifierNames().lengthIn(name); }

void LayOutQuickRefCard(oPoint pageSize, int32_t resolution) {
  const oFontMetrics metrics = *oGetMetrics(card.MiscFont, 2 * resolution / 9);
  card.HeadFootLineHeight = metrics.leading;
  card.rowoffset = 3 * card.HeadFootLineHeight;
  card.rowspacing = resolution / 4;
  card.nrows = std::max<int32_t>((pageSize.y - 2 * card.rowoffset) / std::max<oCoord>(card.rowspacing, 1), 1);
  card.coloffset = kColumnOffset;
  card.colspacing = 7 * resolution / 4;
  card.ncols = std::max<int32_t>(pageSize.x / std::max<oCoord>(card.colspacing, 1), 1);
  card.nperpage = card.ncols * card.nrows;
  card.npages = std::max<int32_t>((card.nused + card.nperpage - 1) / card.nperpage, 1);
  card.textoffset = metrics.ascent + (card.rowspacing - metrics.ascent - metrics.descent) / 2;
}

void PrintQuickRefCard(int32_t* keyTable) {
  const CardScope scope;
  card.MiscFont = oGetDefaultFont('t');
  card.SymFont = oGetDefaultFont('s');
  BuildTable(keyTable);
  SortTable(0, card.nused);
  opsResetDocFonts();
  opsIncludeDocFont(card.MiscFont);
  opsIncludeDocFont(card.SymFont);
  if (!oDoPrintingDialog(false, proposedCardFile())) return;
  layOutForThePrinter();
  oPrintPages(false, card.npages, DrawQuickRefPage);
}

void DrawQuickRefPage(oGraphPort* port, int32_t page) {
  card.prport = port;
  drawheaderfooter();
  SetPaletteColors(port, false);
  for (card.row = 0; card.row < card.nrows; ++card.row) {
    for (card.col = 0; card.col < card.ncols; ++card.col) {
      const int32_t index = card.col * card.nrows + card.nperpage * (page - 1) + card.row;
      if (index >= card.nused) break;
      PrintThisOne(index);
    }
  }
}

void PrintThisOne(int32_t index) {
  const KeyTabInfo& entry = card.info[index];
  const oCoord y = card.row * card.rowspacing + card.rowoffset;
  const oCoord x = card.col * card.colspacing + card.coloffset;
  const oCoord sixteenPoints = card.prport->sixteenPoints;
  std::string text = entry.keystroke;
  if (entry.button.command & kKeyEntryFlag) text += message(kFlaggedText);
  drawText(text, x + 5 * sixteenPoints / 4, y + card.textoffset);
  const oZone square = {x, y, x + sixteenPoints, y + sixteenPoints, 0, 0};
  DrawButtonImage(card.prport, &entry.button, &square);
  oTakeABreath();
}

void drawheaderfooter() {
  char name[256];
  oGetUserName(name, sizeof name);
  char stamp[256];
  oGetTimeStamp(stamp, sizeof stamp);
  const oCoord top = card.HeadFootLineHeight + kHeaderDrop;
  drawText(message(kHeaderText) + "    " + name, kHeaderX, top);
  drawText(stamp, timeX(stamp), top);
  const oCoord bottom = card.prport->portzone.bottom;
  drawText(message(kFirstFooterText), kHeaderX, bottom - 2 * card.HeadFootLineHeight);
  drawText(message(kSecondFooterText), kHeaderX, bottom - card.HeadFootLineHeight);
}
