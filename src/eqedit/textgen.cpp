/*
 * Writes a box tree as text by expanding the template strings of the catalogue's bands.
 * WriteBandString copies plain text to textstr and carries out the "?" commands; a letter goes to
 * the child writer passed along, which writes a part of the box, often by expanding another
 * template. FormatAsText starts this with the top-level template and must first set up the shared
 * state: the output stream, the current style, its stack and the family bands. PutCharSteps writes
 * only the difference between a character's style and the current one.
 */
#include "eqedit/textgen.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "base/error.h"
#include "base/memory.h"
#include "base/ostream.h"
#include "base/outputport.h"
#include "base/port.h"
#include "boxes/char.h"
#include "boxes/driver.h"
#include "boxes/matrix.h"
#include "boxes/selection.h"
#include "boxes/templates.h"
#include "boxes/word.h"
#include "eqedit/catalogue.h"
#include "eqedit/docfonts.h"
#include "eqedit/edit.h"
#include "eqedit/encoding.h"
#include "eqedit/exprpicture.h"
#include "layout/typestyles.h"
#include "output/psport.h"
#include "platform/pictures.h"

// The band of the last styled character, set by PutCharSteps.
int32_t fontno = 1;

namespace {
constexpr int kTopLevelTemplate = 127;
constexpr int kBreakerString = 119;
constexpr int kLongestBreaker = 255;
constexpr int32_t kMadeWithSite = 697;
// Special styles 17 and up would pick bands past the last: their
// characters use band 1.
constexpr int kLastBandedStyle = kFunctionBand - 2;

// The style the written text is in at this point, against which changes are measured.
tsts curtypestyle;
// The packed style of the last character written, whose steps a
// character of the same packed style need not take again; cleared when
// the current style is set otherwise.
eStyle laststyle;
bool haveLastStyle = false;
std::vector<tsts> typestylestack;
// Index of the top entry, -1 when the stack is empty. The vector keeps its size between runs.
int32_t typestylestacklevel = -1;
const oColor* txbackcolor = nullptr;
unsigned char txbacktransparent = 0;

void putByte(int c) { textstr->putChar(static_cast<char>(c)); }

void pushStyle() {
  ++typestylestacklevel;
  if (typestylestacklevel >= static_cast<int32_t>(typestylestack.size())) {
    typestylestack.resize(typestylestack.empty() ? 2 : typestylestack.size() * 2);
  }
  typestylestack[typestylestacklevel] = curtypestyle;
}

void popStyle() {
  if (typestylestacklevel < 0) oError(kErrStyleStackEmpty);
  curtypestyle = typestylestack[typestylestacklevel--];
  // laststyle describes text before the pop. Left valid, it could make PutCharSteps skip the steps
  // back to that style.
  haveLastStyle = false;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The value of the one to three digits at s; *used gets their count.
int digitsValue(const char* s, int* used) {
  int value = 0, n = 0;
  while (n < 3 && isDigit(s[n])) value = value * 10 + (s[n++] - '0');
  *used = n;
  return value % 256;
}

// The template a band string starts with: in the function-name band
// after its first "::".
const char* templateOf(int bandno, int stringno) {
  const char* s = BandString(CurrentCAT->bands[bandno], stringno);
  if (bandno == kFunctionBand) {
    // Without "::" the whole string is the template.
    if (const char* colons = std::strstr(s, "::")) return colons + 2;
  }
  return s;
}

// A child letter; without a writer it is written as it stands.
void writeLetter(char c, eChildWriter proc, eExpr* node) {
  // Both cases count from 0, so "?b" and "?B" name the same child.
  if (proc) return proc(node, c >= 'a' ? c - 'a' : c - 'A');
  putByte('?');
  putByte(c);
}

// Expands one "?" command at s (just after the question mark); returns
// the characters it took.
int expandCommand(const char* s, eChildWriter proc, eExpr* node) {
  const char c = *s;
  if (c == '\0') {
    putByte('?');
    // Taking nothing leaves the caller at the terminator, where its loop ends; a 1 would step past
    // it.
    return 0;
  }
  if (isDigit(c)) {
    int used = 0;
    putByte(digitsValue(s, &used));
    return used;
  }
  switch (c) {
    case '?': putByte('?'); return 1;
    case '.': putByte('\n'); return 1;
    case ',': putByte('\t'); return 1;
    // The braces write nothing themselves. They save and restore the style, so that changes
    // between them do not reach the text after.
    case '{': pushStyle(); return 1;
    case '}': popStyle(); return 1;
    default: break;
  }
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
    writeLetter(c, proc, node);
  } else {
    putByte('?');
    putByte(c);
  }
  return 1;
}

// The families of the special styles that pick a band, each with the band
// of the first style of that family: 2 + k for style k, 18 for style 16,
// 1 for the styles past 16. Gathered once a generation.
struct FamilyBand {
  // Points into the current catalogue, so FormatAsText gathers the list anew for each run.
  const char* family;
  int32_t band;
};
std::vector<FamilyBand> familyBands;

void gatherFamilyBands() {
  familyBands.clear();
  for (int k = 0; k < kSpecialStyles; ++k) {
    const char* family = CurrentCAT->eccentricTypeStyles[k].spec.family;
    // "*" is treated as known and so never gets an entry. Of several styles with one family the
    // first decides: styles 1 and 3 sharing one give band 3.
    bool known = std::strcmp(family, "*") == 0;
    for (const FamilyBand& f : familyBands) known = known || std::strcmp(f.family, family) == 0;
    if (!known) familyBands.push_back({family, k <= kLastBandedStyle ? 2 + k : 1});
  }
}

int32_t bandOfFamily(const char* family) {
  for (const FamilyBand& f : familyBands) {
    if (std::strcmp(f.family, family) == 0) return f.band;
  }
  return 1;
}

// onString switches the attribute on and the next string switches it off, as 104 and 105 for bold.
void writeSwitch(uint8_t now, uint8_t before, int onString) {
  if (now > before) WriteCompStr(onString);
  if (now < before) WriteCompStr(onString + 1);
}

void writeFamilyChange(const char* family) {
  // Compares with the current style, so it must run before PutCharSteps replaces that.
  if (std::strcmp(family, curtypestyle.spec.family) == 0) return;
  if (std::strcmp(family, CurrentCAT->eccentricTypeStyles[0].spec.family) == 0) return WriteCompStr(98);
  if (std::strcmp(family, CurrentCAT->eccentricTypeStyles[1].spec.family) == 0) return WriteCompStr(99);
  WriteCompStr(96);
}

// The equation encoding of the tree into textstr or, for an attribute,
// into a stream of its own.
void writeEncodingOf(eExpr* node, oOStream* out, unsigned char makeDefExpl) {
  std::string breaker = RecopyBandString(0, kBreakerString);
  if (breaker.size() > kLongestBreaker) breaker.resize(kLongestBreaker);
  WriteEncoding(out, node, breaker.c_str(), txbackcolor, txbacktransparent, 1, 0, makeDefExpl);
}

// Writes into a stream of its own, because the text can be escaped only once it is complete.
void writeEscapedEncoding(eExpr* node) {
  oOStream* output = textstr;
  oOMemoryStream* own = oNewOMemoryStream(1024);
  char* text = nullptr;
  int32_t length = 0;
  // The error is held back until the stream is finished and textstr restored, then raised by
  // oCheck.
  const int16_t error = oPROTECT(writeEncodingOf(node, own, 1));
  own->finish(&text, &length);
  textstr = output;
  if (error) oDisposeMem(text);
  oCheck(error);
  // Replaces the block, so the oDisposeMem at the end frees the escaped one.
  entityEncode(&text, &length);
  textstr->putText(text, length);
  oDisposeMem(text);
}

// The tree as one EPS drawing into textstr: measured and drawn at the
// PostScript resolution, on the background unless transparent.
void writePostScriptDrawing(eExpr* node) {
  const int32_t units = UnitsAtResolution(PostScriptResolution);
  {
    // Sizing comes first, since the zone taken from node below is the size of the drawing.
    const std::unique_ptr<oMeasurePort> measure(oNewMeasurePort(units, 1));
    RetroSizeExpr(node, measure.get());
  }
  // The list is emptied before the fonts of this tree are collected, so it holds no others.
  opsResetDocFonts();
  CollectDocFonts(node);
  const oZone zone = node->where;
  std::unique_ptr<oPostScriptPort> port(oNewPostScriptPort(textstr, &zone, nullptr, nullptr, units, 0, 1, 0, 1));
  port->setColors(nullptr, txbackcolor);
  if (!txbacktransparent) port->eraseZone(&port->portzone);
  const uint8_t wasPrintDrawing = ePrintDrawing;
  ePrintDrawing = 1;
  const int16_t error = oPROTECT(DrawExpr(node, port.get(), 0, 0, 0, 0, 0, 0));
  // Restored before oCheck, so that a failed drawing does not leave the flag set.
  ePrintDrawing = wasPrintDrawing;
  oCheck(error);
  // On success the port is handed over here; after an error the unique_ptr deletes it instead.
  oEndPostScriptPort(port.release());
}

// Serves the letters of the top-level template: "?a" to "?e" pick the form of output, and later
// letters are written as they stand.
void TTTFU(eExpr* node, int i) {
  switch (i) {
    case 0: return node->putText();
    case 1: return writeEncodingOf(node, textstr, 0);
    case 2: return writePostScriptDrawing(node);
    case 3: return writeEscapedEncoding(node);
    case 4: return putHTMLSize(node);
    default:
      putByte('?');
      putByte('a' + i);
  }
}

// Writes slot at of the box, or "?" and the letter past its last slot.
void writeSlotOrLetter(eExpr* box, int at, int i) {
  if (at >= 0 && at < box->count) return box->get(at)->putText();
  putByte('?');
  putByte('a' + i);
}

// The slots of a script box by its flags.
struct ScriptSlots {
  // -1 marks a part the box does not have; under and pre are the first slots of a pair.
  int trailing = -1, base = 0, sub = -1, sup = -1, under = -1, pre = -1;
};

// Counts through the slots in their fixed order. Flags 4 give operand 0, base 1, sub 2, sup 3;
// flags 14 give operand 0, base 1 and the under pair from 2; flags 9 give base 0 and the pre pair
// from 1.
ScriptSlots scriptSlots(int32_t flags) {
  ScriptSlots s;
  int at = 0;
  if (flags & 4) s.trailing = at++;
  s.base = at++;
  // Bit 8 works in reverse: it takes the right-hand scripts away.
  if (!(flags & 8)) {
    s.sub = at;
    s.sup = at + 1;
    at += 2;
  }
  if (flags & 2) {
    s.under = at;
    at += 2;
  }
  if (flags & 1) s.pre = at;
  return s;
}

int hasChildren(eExpr* box, int slot) { return slot >= 0 && slot < box->count && box->get(slot)->count > 0; }

void underOverLevel(eExpr* node, int i);
void rightScriptsLevel(eExpr* node, int i);
void preScriptsLevel(eExpr* node, int i);

eSSScript* scriptBox(eExpr* node) { return static_cast<eSSScript*>(node); }

// Step 4: the under- and overscripts around the base, or the base alone.
void writeUnderOver(eExpr* node) {
  const ScriptSlots s = scriptSlots(scriptBox(node)->info);
  if (s.under < 0) return writeSlotOrLetter(node, s.base, 0);
  WriteBandString(0, 9, underOverLevel, node);
}

void underOverLevel(eExpr* node, int i) {
  const ScriptSlots s = scriptSlots(scriptBox(node)->info);
  // "?b" is the underscript and "?c" the overscript, the slot after it.
  writeSlotOrLetter(node, i == 0 ? s.base : s.under + i - 1, i);
}

// Step 3: the right-hand scripts.
void writeRightScripts(eExpr* node) {
  const ScriptSlots s = scriptSlots(scriptBox(node)->info);
  if (s.sub < 0) return writeUnderOver(node);
  // String 11 is for an empty subscript, 12 for both scripts and 13 for a subscript alone.
  const int string = !hasChildren(node, s.sub) ? 11 : hasChildren(node, s.sup) ? 12 : 13;
  WriteBandString(0, string, rightScriptsLevel, node);
}

// The tests repeat those of writeRightScripts: in strings 11 and 13 "?b" is the one script
// present, in string 12 "?b" is the sub and "?c" the sup.
void rightScriptsLevel(eExpr* node, int i) {
  if (i == 0) return writeUnderOver(node);
  const ScriptSlots s = scriptSlots(scriptBox(node)->info);
  if (!hasChildren(node, s.sub)) return writeSlotOrLetter(node, s.sup, i);
  if (!hasChildren(node, s.sup)) return writeSlotOrLetter(node, s.sub, i);
  writeSlotOrLetter(node, s.sub + i - 1, i);
}

// Step 2: the pre-scripts.
void writePreScripts(eExpr* node) {
  if (scriptSlots(scriptBox(node)->info).pre < 0) return writeRightScripts(node);
  // The "?a" of this string leads on to step 3, so the pre-scripts enclose all that the later
  // steps write.
  WriteBandString(0, 10, preScriptsLevel, node);
}

void preScriptsLevel(eExpr* node, int i) {
  if (i == 0) return writeRightScripts(node);
  writeSlotOrLetter(node, scriptSlots(scriptBox(node)->info).pre + i - 1, i);
}

// Step 1: the trailing operand.
void trailingLevel(eExpr* node, int i) {
  if (i == 0) return writePreScripts(node);
  writeSlotOrLetter(node, 0, i);
}

// The right side of a bracket, its "?a" the content.
void FenceFU(eExpr* node, int i) {
  if (i != 0) {
    putByte('?');
    putByte('a' + i);
    return;
  }
  const int32_t info = static_cast<eFence*>(node)->info;
  const int vertical = (info & 0x100) ? 32 : 0;
  WriteBandString(0, 144 + (info & 15) + vertical, WriteSubNode, node);
}
}  // namespace

// The caller owns the block in *resptr. On an error the block is freed, the error is raised again
// and the results are not set. The state is shared, so one run must end before another starts.
void FormatAsText(eExpr* node, const oColor* color, unsigned char txp, char** resptr, int32_t* finallen) {
  txbackcolor = color;
  txbacktransparent = txp;
  curtypestyle = TheTypeStyles[0];
  haveLastStyle = false;
  gatherFamilyBands();
  // A run that failed may have left styles on the stack.
  typestylestacklevel = -1;
  if (typestylestack.empty()) typestylestack.resize(2);
  oOMemoryStream* stream = oNewOMemoryStream(256);
  textstr = stream;
  char* text = nullptr;
  int32_t length = 0;
  const int16_t error = oPROTECT(WriteBandString(0, kTopLevelTemplate, TTTFU, node));
  stream->finish(&text, &length);
  textstr = nullptr;
  if (error) oDisposeMem(text);
  oCheck(error);
  *resptr = text;
  *finallen = length;
}

void WriteBandString(int bandno, int stringno, eChildWriter proc, eExpr* node) {
  for (const char* s = templateOf(bandno, stringno); *s;) {
    const char* end = s;
    while (*end && *end != '?') ++end;
    // Text up to the next question mark goes out in one piece. "x?a?065" writes x, calls proc with
    // 0, then writes byte 65.
    if (end > s) textstr->putText(s, static_cast<int32_t>(end - s));
    if (!*end) return;
    s = end + 1;
    s += expandCommand(s, proc, node);
  }
}

// There is no child writer, so letters in these strings come out as they stand.
void WriteCompStr(int i) { WriteBandString(0, i, nullptr, nullptr); }

// Decodes characters only: letters and style commands keep their question mark, and in the
// function-name band the part before "::" stays.
std::string RecopyBandString(int bandno, int stringno) {
  std::string decoded;
  for (const char* s = BandString(CurrentCAT->bands[bandno], stringno); *s;) {
    if (*s != '?') {
      decoded += *s++;
      continue;
    }
    const char c = *++s;
    int used = 1;
    if (c == '\0') {
      decoded += '?';
      used = 0;
    } else if (isDigit(c)) {
      decoded += static_cast<char>(digitsValue(s, &used));
    } else if (c == '?' || c == '.' || c == ',') {
      decoded += c == '.' ? '\n' : c == ',' ? '\t' : '?';
    } else {
      decoded += '?';
      decoded += c;
    }
    s += used;
  }
  return decoded;
}

void WriteSubNode(eExpr* node, int i) { writeSlotOrLetter(node, i, i); }

void WriteThisNode(eExpr* node, int) { node->putText(); }

void WriteWordText(eExpr* word, int) {
  const auto* w = static_cast<eWord*>(word);
  textstr->putText(w->text, w->charcount);
}

// "?a" is the number of rows, other letters the number of columns.
void WriteDim(eExpr* matrix, int i) {
  const auto* m = static_cast<eMatrix*>(matrix);
  textstr->putF("%d", i == 0 ? m->nrows : m->ncols);
}

void PutCharSteps(eChar* c) {
  // The same packed style as last time needs no steps, and fontno still holds.
  if (haveLastStyle && std::memcmp(&laststyle, &c->abstractstyle, sizeof laststyle) == 0) return;
  laststyle = c->abstractstyle;
  haveLastStyle = true;
  tsts unpacked = TheZeroTypeStyle;
  UnpackTypeStyle(&unpacked, &c->abstractstyle);
  tsts ts = TheTypeStyles[0];
  // Starts from the base style, over which the character's own settings are laid.
  ImposeTypeStyle(&ts, &unpacked);
  writeFamilyChange(ts.spec.family);
  writeSwitch(ts.spec.bold, curtypestyle.spec.bold, 104);
  writeSwitch(ts.spec.italic, curtypestyle.spec.italic, 106);
  writeSwitch(ts.spec.underline, curtypestyle.spec.underline, 108);
  // Only now, since the four steps above compare with the old style.
  curtypestyle = ts;
  fontno = bandOfFamily(ts.spec.family);
}

void PutFenceText(eFence* fence) {
  const int vertical = (fence->info & 0x100) ? 32 : 0;
  // The left code picks one of strings 128 to 143, and FenceFU takes the right side from 144 to
  // 159. Info 17 uses 129 and 145; with bit 0x100 both move up by 32, to 161 and 177.
  WriteBandString(0, 128 + (fence->info >> 4 & 15) + vertical, FenceFU, fence);
}

// Starts the four steps: the "?a" of each template leads to the next step, and a step whose part
// is missing is passed over.
void PutScriptText(eSSScript* box) {
  if (box->info & 4) return WriteBandString(0, 8, trailingLevel, box);
  writePreScripts(box);
}

// The order of the tests is the precedence of the flags. The last line gives 26 to 31: flags 33,
// two signs with limits over and under, give 26 + 2 + 1 = 29.
int IntegralStringNumber(int32_t flags) {
  if (flags & 8) return 21;
  if (flags & 128) return (flags & 16) ? 22 : 23;
  if (flags & 16) return (flags & 32) ? 25 : 24;
  return 26 + 2 * std::min<int32_t>(flags & 15, 2) + ((flags & 32) ? 1 : 0);
}

// Frees the old block and puts a new one in its place, so *ttext must come from the same
// allocator. The length leaves out the closing zero: "a<b" grows from 3 to 6.
void entityEncode(char** ttext, int32_t* tlength) {
  std::string escaped;
  for (int32_t i = 0; i < *tlength; ++i) {
    const char c = (*ttext)[i];
    switch (c) {
      case '"': escaped += "&quot;"; break;
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      default: escaped += c;
    }
  }
  const auto length = static_cast<int32_t>(escaped.size());
  char* block = static_cast<char*>(oAllocMem(length + 1));
  std::memcpy(block, escaped.data(), escaped.size());
  block[length] = '\0';
  oDisposeMem(*ttext);
  *ttext = block;
  *tlength = length;
}

void putHTMLSize(eExpr* node) {
  std::unique_ptr<oMeasurePort> port(oNewMeasurePort(16, 0));
  RetroSizeExpr(node, port.get());
  port.reset();
  const int32_t height = node->where.bottom;
  const int32_t mathbase = node->where.math + node->fontsize / 4;
  const int32_t halfway = std::max(mathbase, height - mathbase);
  const char* site = oGetString(kMadeWithSite);
  textstr->putF("\nMadeWith=\"Scribolex %s\"", site ? site : "");
  textstr->putF("\nwidth=%d height=%d align=center ", node->where.right, 2 * halfway);
  const ExprContext* context = TheExprContext;
  // Without a context or with a transparent background, white is written.
  if (!context || context->backTransparent) {
    textstr->putString("bgcolor=#FFFFFF ");
  } else {
    textstr->putF("bgcolor=#%02x%02x%02x ", context->backColor.red, context->backColor.green, context->backColor.blue);
  }
}
