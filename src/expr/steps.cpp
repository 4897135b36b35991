/*
 * Builds, copies, writes and reads the linked chain of steps hanging from a conclusion. While a
 * command works, selections go into the pending step data as paths of checked child indexes and
 * answers gather in a global word; RememberStep then turns both into one step at the end of the
 * chain and empties them. WriteSteps and ReadSteps must agree field by field, and reading also
 * converts the shorter layouts of older file versions.
 */
#include "expr/steps.h"

#include <cstring>
#include <vector>

#include "base/assert.h"
#include "base/error.h"
#include "base/istream.h"
#include "base/objmem.h"
#include "base/ostream.h"
#include "expr/conclusion.h"
#include "expr/construct.h"
#include "expr/obj.h"
#include "expr/settings.h"
#include "expr/stepdata.h"

int32_t BigExpandAnswerBits = kNoAnswers;
uint8_t ReManipulating = 0;

// Indexed by the low 10 bits of an opcode. A 0 entry, as at code 8, leaves the step without a name
// in GetStepsDepiction.
const int16_t ManipNameTable[55] = {
    0,   183, 184, 185, 186, 187, 188, 189, 0,   190, 191, 192, 193, 194, 195, 227, 237, 238, 198,
    196, 197, 199, 200, 201, 202, 203, 204, 205, 207, 209, 211, 212, 213, 214, 215, 215, 208, 216,
    217, 218, 219, 220, 221, 222, 223, 224, 228, 229, 230, 231, 232, 233, 234, 235, 236,
};

namespace {
enum : int16_t { kErrBadStreamData = 13136 };

constexpr int32_t kDepictionLimit = 44;

// The struct already declares one data word, so the size is counted from the offset of data and
// covers at least that word: 0 and 1 words need the same block.
int32_t stepBytes(int32_t nwords) {
  return static_cast<int32_t>(offsetof(ManipStep, data) + (nwords > 0 ? nwords : 1) * sizeof(int32_t));
}

// Returns a reference into the conclusion, so that appendStep can set the head of an empty chain
// through the same link pointer it uses for later steps.
ManipStep*& stepsOf(Obj** conclusion) {
  return reinterpret_cast<ManipStep*&>(ConclusionOf(conclusion)->steps);
}

void appendStep(Obj** conclusion, ManipStep* step) {
  ManipStep** link = &stepsOf(conclusion);
  while (*link) link = &(*link)->next;
  *link = step;
}

// A check value for a node on a path: its type above the low 8 bits of its count. An 'm' node
// (109) with count 2 gives 27906; a count of 258 would give the same.
int32_t objConfirmInt(Obj** obj) { return (*obj)->type << 8 | ((*obj)->count & 255); }

uint8_t autoCasingMode() { return TheEngineSettings ? TheEngineSettings->autoCasing : 0; }

// The answers above the sentinel, the first in bits 0-1.
int32_t recordedAnswers(int32_t word) {
  while (word != 0 && (word & 1) == 0) word = static_cast<int32_t>(static_cast<uint32_t>(word) >> 2);
  // The loop has brought the sentinel to bit 0, and this shift drops it. 20480, a sentinel at bit
  // 12 with answer 2 above it, becomes 5 and then 2; 16384, with no answers, becomes 0.
  return static_cast<int32_t>(static_cast<uint32_t>(word) >> 1);
}

int32_t readWordCount(oIStream* stream) {
  const int32_t n = stream->getInt();
  if (n < 0) oError(kErrBadStreamData);
  return n;
}

// Peeks at one character and puts it back. The '}' is what WriteSteps puts after the last word of
// a step.
bool atLineEnd(oIStream* stream) {
  const int c = stream->getChar();
  stream->unGetChar(c);
  return c == '\n' || c == '}' || c == kEndOfInput;
}

// The nwords words of a step's line. Each is read only while the line goes
// on, so the buffer grows with what the file holds, never with what its
// count claims; a line that ends first is damaged.
std::vector<int32_t> readWords(oIStream* stream, int32_t nwords) {
  std::vector<int32_t> words;
  while (static_cast<int32_t>(words.size()) < nwords) {
    if (atLineEnd(stream)) oError(kErrBadStreamData);
    words.push_back(stream->getInt());
  }
  return words;
}

// Old files store a path as bare child indexes: each becomes the pair
// (-1 for the unknown node type, index), then the closing words follow,
// in a step of 2 * nwords - 1 words whose last is never filled.
std::vector<int32_t> oldPathWords(const std::vector<int32_t>& line) {
  // With five words, 2, 0, -1, h, l becomes -1, 2, -1, 0, -1, -1, h, l, 0: nine words, the
  // negative index having closed the path.
  const int32_t nwords = static_cast<int32_t>(line.size());
  std::vector<int32_t> words;
  size_t next = 0;
  // Stops two words short of the end, because the last two are the halves of the whole code and
  // not child indexes.
  for (int32_t pairs = 0; pairs < nwords - 2; ++pairs) {
    const int32_t index = line[next++];
    words.push_back(-1);
    words.push_back(index);
    if (index < 0) break;
  }
  while (static_cast<int32_t>(words.size()) <= 2 * nwords - 3 && next < line.size()) words.push_back(line[next++]);
  words.resize(2 * nwords - 1, 0);
  return words;
}
}  // namespace

// The caller owns the block until it is linked into a chain. The answer bits start at 0 and are
// set afterwards by the callers that have them.
ManipStep* NewManipStep(int32_t opcode, uint8_t as, uint8_t ac, const int32_t* data, int32_t nwords) {
  auto* step = static_cast<ManipStep*>(oAllocObjBlock(stepBytes(nwords)));
  step->next = nullptr;
  step->opcode = opcode;
  step->autoSimplify = as;
  step->autoCasing = ac;
  step->bigExpandAnswerBits = 0;
  step->nwords = nwords;
  if (data) std::memcpy(step->data, data, nwords * sizeof(int32_t));
  else std::memset(step->data, 0, (nwords > 0 ? nwords : 1) * sizeof(int32_t));
  return step;
}

void DisposeSteps(ManipStep* first) {
  while (first) {
    // The link is read before its block is freed.
    ManipStep* next = first->next;
    oDisposeObjBlock(first);
    first = next;
  }
}

// Builds the copy in order through a pointer to the last link, so an empty chain gives null. The
// answer bits are copied separately because NewManipStep clears them.
ManipStep* DupSteps(const ManipStep* first) {
  ManipStep* copy = nullptr;
  ManipStep** link = &copy;
  for (; first; first = first->next) {
    *link = NewManipStep(first->opcode, first->autoSimplify, first->autoCasing, first->data, first->nwords);
    (*link)->bigExpandAnswerBits = first->bigExpandAnswerBits;
    link = &(*link)->next;
  }
  return copy;
}

// Codes -8 to -1 pass unchanged, carets included. In a 2 by 3 matrix the full block is 2 << 8 | 3
// = 515 and becomes -1; in a sum of 3 operands the range 0 to 3 becomes -1 while 1 to 3 (65539)
// stays.
int32_t adjustWhole(Obj** obj, int32_t whole) {
  if (whole >= -8 && whole <= -1) return whole;
  if (!obj) return -1;
  if ((*obj)->type == 'm') {
    int rows = 0;
    int cols = 0;
    GetDimensions(obj, &rows, &cols);
    const uint32_t w = static_cast<uint32_t>(whole);
    const bool all = (w >> 24) == 0 && ((w >> 16) & 255) == 0 && static_cast<int>((w >> 8) & 255) == rows &&
                     static_cast<int>(w & 255) == cols;
    return all ? -1 : whole;
  }
  if (IsNary(obj)) {
    const uint32_t w = static_cast<uint32_t>(whole);
    const bool all = (w >> 16) == 0 && static_cast<int32_t>(w & 65535) == (*obj)->count;
    return all ? -1 : whole;
  }
  return -1;
}

void RememberStepSelection(Obj** prop, Obj** subexpr, int32_t whole) {
  if (!prop || ((*prop)->type != 'A' && (*prop)->type != 'C')) return;
  // A line selected whole is its expression; a node of another line (the
  // take command records every line it restates) is found from that
  // line's expression.
  if (subexpr && IsProp(subexpr)) subexpr = Slot(subexpr, 0);
  // The path starts at the line that holds subexpr, which need not be prop. Climbing the parents
  // must end at that line's expression, or the assertion below fails.
  Obj** own = subexpr ? GetObjProp(subexpr) : prop;
  Obj** root = Slot(own && IsEquation(own) ? own : prop, 0);
  std::vector<Obj**> path;
  Obj** node = subexpr;
  for (; node && node != root; node = (*node)->parent) path.push_back(node);
  oASSERT(!subexpr || node == root);
  std::vector<int32_t> words{objConfirmInt(root)};
  // The nodes were gathered from the bottom up, so they are written in reverse. For operand 2 of
  // the root selected whole the words are the root's check value, 2, the operand's check value,
  // -1, 65535, 65535.
  for (auto it = path.rbegin(); it != path.rend(); ++it) {
    words.push_back((**it)->parentindex);
    words.push_back(objConfirmInt(*it));
  }
  const uint32_t adjusted = static_cast<uint32_t>(adjustWhole(subexpr ? subexpr : root, whole));
  // No child index is negative, so -1 in the place of an index marks the end of the path.
  words.push_back(-1);
  words.push_back(static_cast<int32_t>(adjusted >> 16));
  words.push_back(static_cast<int32_t>(adjusted & 65535));
  RememberAdditionalStepData(words.data(), static_cast<int32_t>(words.size()));
}

void RememberStep(int32_t opcode, Obj** conclusion) {
  if (conclusion && (*conclusion)->type == 'C') {
    ManipStep* step = NewManipStep(opcode, AutoSimplifyMode, autoCasingMode(), AdditionalStepData(),
                                   AdditionalStepDataCount());
    step->bigExpandAnswerBits = recordedAnswers(BigExpandAnswerBits);
    appendStep(conclusion, step);
  }
  // Done for props of other types too, so that leftover words and answers cannot end up in the
  // next step.
  BigExpandAnswerBits = kNoAnswers;
  ForgetAdditionalStepData();
}

const char* GetStepsDepiction(Obj** conclusion) {
  static char buffer[50];
  buffer[0] = 0;
  auto append = [](const char* text) {
    // Text is added only up to 44 characters, so the dots bring it to 47 at most and the buffer of
    // 50 still has room for the closing null.
    if (std::strlen(text) + std::strlen(buffer) > kDepictionLimit) {
      std::strcat(buffer, "...");
      return false;
    }
    std::strcat(buffer, text);
    return true;
  };
  for (const ManipStep* step = stepsOf(conclusion); step; step = step->next) {
    // Masking drops the 1024 of the drag form, so both forms show the same name.
    const int32_t code = step->opcode & 1023;
    if (code >= 1 && code <= 54 && ManipNameTable[code] != 0) {
      const char* name = oGetString(ManipNameTable[code]);
      if (name && !append(name)) break;
    }
    // The blank depends only on a following step, so a step without a name still adds one.
    if (step->next && !append(" ")) break;
  }
  return buffer;
}

void WriteSteps(oOStream* stream, Obj** conclusion) {
  for (const ManipStep* step = stepsOf(conclusion); step; step = step->next) {
    stream->putInt(step->opcode);
    stream->putInt(step->nwords);
    stream->putInt(step->autoSimplify);
    stream->putInt(step->autoCasing);
    stream->putInt(step->bigExpandAnswerBits);
    for (int32_t i = 0; i < step->nwords; ++i) stream->putInt(step->data[i]);
    stream->putChar('}');
    stream->putChar('\n');
  }
  const Conclusion* c = ConclusionOf(conclusion);
  stream->putInt(-2);
  // Only the presence of an error is written, not its code: 1 for unfounded, 2 for an error, 3 for
  // both.
  stream->putInt((c->unfounded ? 1 : 0) + (c->errorcode != 0 ? 2 : 0));
  stream->putInt(-1);
}

// Appends steps until a terminator: a bare -1, or -2 followed by the flags and a closing -1, which
// is consumed here so that the stream stands after the record.
void ReadSteps(Obj** conclusion, oIStream* stream, int32_t version) {
  for (;;) {
    const int32_t opcode = stream->getInt();
    if (opcode == -1) return;
    if (opcode == -2) {
      const int32_t flags = stream->getInt();
      ConclusionOf(conclusion)->unfounded = (flags & 1) != 0;
      // The original error code is not in the file, so any marked error comes back as this one.
      if (flags & 2) ConclusionOf(conclusion)->errorcode = 13281;
      stream->getInt();
      return;
    }
    const int32_t nwords = readWordCount(stream);
    const auto autoSimplify = static_cast<uint8_t>(stream->getInt());
    uint8_t autoCasing = 0;
    int32_t answers = 21845;
    // Files up to version 160 lack these two fields and keep the defaults above.
    if (version > 160) {
      autoCasing = static_cast<uint8_t>(stream->getInt());
      answers = stream->getInt();
    }
    std::vector<int32_t> words = readWords(stream, nwords);
    // Version 161 already has the two fields but still stores bare indexes, so this limit is one
    // higher than the one above. Lines of three words or fewer are kept as they are.
    if (version <= 161 && nwords > 3) words = oldPathWords(words);
    ManipStep* step =
        NewManipStep(opcode, autoSimplify, autoCasing, words.data(), static_cast<int32_t>(words.size()));
    step->bigExpandAnswerBits = answers;
    appendStep(conclusion, step);
    // Passes the '}' that readWords left unread, so the next turn starts at a new line.
    stream->skipToChar('\n');
  }
}
