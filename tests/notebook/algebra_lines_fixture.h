// The algebra commands on lines of a notebook as the program starts it,
// with the predefined names their answers use declared first, auto-casing
// on and auto-simplify off: the lines given, the nodes selected, the
// command run and the lines it made shown.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "expr/predef.h"
#include "notebook/manipulation_fixture.h"
#include "notebook/replay.h"

class AlgebraLines : public ManipulatingTest {
 protected:
  void SetUp() override {
    ManipulatingTest::SetUp();
    const std::pair<const char*, int32_t> names[] = {{"i", kPredefI},  {"pi", kPredefPi}, {"e", kPredefE},
                                                     {"sin", 256}, {"cos", 257}, {"tan", 258}, {"ln", kPredefLn}, {"log", kPredefLog10},
                                                     {"arcsin", 272}, {"inf", kPredefInfinity}, {"N", 169}, {"d", kPredefD}};
    for (const auto& [name, id] : names) {
      DeclarePredef(name, id, MainTheory);
      ++firstLine;
    }
    TheEngineSettings->autoCasing = 1;
    AutoSimplifyMode = 0;
  }

  // A line's expression, or a case theory's props in brackets.
  static std::string shown(Obj** prop) {
    if ((*prop)->type != 'T') return std::string(1, static_cast<char>((*prop)->type)) + PrintTree(Slot(prop, 0));
    std::string text = "[";
    for (int32_t i = FirstProp(prop); i < (*prop)->count; ++i)
      text += (i > FirstProp(prop) ? " " : "") + shown(Slot(prop, i));
    return text + "]";
  }
  // The lines from index from on.
  std::string linesFrom(int32_t from) {
    std::string text;
    for (int32_t i = from; i < lineCount(); ++i) text += (i > from ? " | " : "") + shown(line(i));
    return text;
  }
  // The node at the path of slots below the line's expression.
  Obj** at(int32_t lineIndex, std::vector<int32_t> path) {
    Obj** node = expr(lineIndex);
    for (int32_t i : path) node = Slot(node, i);
    return node;
  }
  // Gives the line, selects the nodes at the paths and runs the command;
  // the lines it made.
  std::string after(const char* line, std::vector<std::vector<int32_t>> paths, void (*command)(),
                    int16_t expected = 0) {
    given(line);
    const int32_t source = lineCount() - 1;
    ZeroTheSel();
    for (const auto& path : paths) selectWhole(at(source, path));
    EXPECT_EQ(run(command), expected) << line;
    return linesFrom(source + 1);
  }
};
