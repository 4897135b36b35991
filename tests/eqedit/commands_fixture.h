// Tests of the editing commands: an equation pane in a shown window of the
// headless back end with the program's resources, commands sent through
// eUserCommand, trees compared as their equation encodings, the beeps of
// the headless back end counted.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "base/error.h"
#include "base/memory.h"
#include "base/ostream.h"
#include "boxes/char.h"
#include "boxes/construct.h"
#include "boxes/matrix.h"
#include "boxes/pane_fixture.h"
#include "boxes/templates.h"
#include "eqedit/command.h"
#include "eqedit/encoding.h"
#include "eqedit/eundo.h"
#include "layout/typing.h"
#include "platform/events.h"
#include "support/fixture_resources.h"

class CommandTest : public PaneTest {
 protected:
  void SetUp() override {
    PaneTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(useApplicationResources());
    InsertIndex = {};
  }
  void TearDown() override {
    eForgetUndoOfContext(&context);
    root = static_cast<eHeader*>(context.expr);
    InsertIndex = {};
    PaneTest::TearDown();
  }

  // The tree an undo installed is the context's.
  eString* show(std::initializer_list<eExpr*> boxes) {
    root = static_cast<eHeader*>(context.expr);
    return PaneTest::show(boxes);
  }
  eString* row() const { return static_cast<eString*>(context.expr->get(0)); }

  // The equation encoding of a tree, without line breaks.
  static std::string encoding(eExpr* tree) {
    oOMemoryStream* out = oNewOMemoryStream(64);
    const oColor white = {255, 255, 255, 255};
    const int16_t code = oPROTECT(WriteEncoding(out, tree, nullptr, &white, 1, 1, 1, 0));
    char* text = nullptr;
    int32_t length = 0;
    out->finish(&text, &length);
    std::string result(text, static_cast<size_t>(length));
    oDisposeMem(text);
    if (code) {
      oDropError();
      return "error " + std::to_string(code);
    }
    return result;
  }
  // The encoding of a tree made for the comparison, which is deleted.
  static std::string expected(eExpr* tree) {
    const std::string text = encoding(tree);
    delete tree;
    return text;
  }
  std::string shown() const { return encoding(row()); }

  void key(int code, int kind = 1) { eUserCommand(code, kind); }
  void typeKeys(const char* keys) {
    for (const char* k = keys; *k; ++k) key(0x0F00 | static_cast<unsigned char>(*k));
  }
  // An error the command raised, 0 for none.
  int16_t failing(int code) {
    const int16_t error = oPROTECT(eUserCommand(code, 1));
    if (error) oDropError();
    return error;
  }

  static std::vector<esel> selections() {
    std::vector<esel> out;
    for (esel* s = eTheSelection; s->expr; ++s) out.push_back(*s);
    return out;
  }
  static eWord* wordOf(eExpr* box) { return box->isWord() ? static_cast<eWord*>(box) : nullptr; }
  // The one selection's word and character range, "" when it is no word.
  static std::string selectedText() {
    const esel s = selected();
    eWord* w = wordOf(s.expr);
    return w ? std::string(w->text + s.left, w->text + s.right) : "";
  }

  static eString* quest() { return rowOf({word("?")}); }
  static eString* blank() { return eNewBlank(); }
  static tsts named(int n) { return TheTypeStyles[n]; }
  static eWord* styled(const char* text, const tsts& ts, uint8_t colour = 0) { return eNewWord(text, 0, &ts, colour); }
};
