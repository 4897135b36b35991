// Documents of the PostScript port for tests: written whole into a
// memory stream and cut into lines.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "base/fonttable.h"
#include "base/memory.h"
#include "base/ostream.h"
#include "base/outputport.h"
#include "output/printstate.h"
#include "output/psport.h"
#include "support/fixture_resources.h"
#include "support/runtime.h"

using Lines = std::vector<std::string>;
using Drawing = std::function<void(oPostScriptPort*)>;

struct Made {
  oZone bounds = {0, 0, 100, 50, 0, 0};
  int32_t units = 16;
  int32_t angle = 0;
  uint8_t upsidedown = 0;
  const oPoint* trans = nullptr;
};

inline Lines split(const char* text, int32_t length) {
  Lines lines(1);
  for (int32_t i = 0; i < length; ++i) {
    if (text[i] == '\r') lines.emplace_back();
    else lines.back() += text[i];
  }
  if (lines.back().empty()) lines.pop_back();
  return lines;
}

// The whole document the port writes for the drawing.
inline Lines document(const Made& m, const Drawing& draw) {
  oOMemoryStream* stream = oNewOMemoryStream(4096);
  oPostScriptPort* port = oNewPostScriptPort(stream, &m.bounds, nullptr, m.trans, m.units, m.angle, m.upsidedown, 0, 1);
  draw(port);
  oEndPostScriptPort(port);
  char* text = nullptr;
  int32_t length = 0;
  stream->finish(&text, &length);
  Lines lines = split(text, length);
  oDisposeMem(text);
  return lines;
}

// What the drawing wrote: the lines after the prolog's path macros and
// before the trailer, whose "grestore" may end the drawing's last line.
inline Lines drawn(const Made& m, const Drawing& draw) {
  const Lines all = document(m, draw);
  const auto macros = std::find_if(all.begin(), all.end(), [](const std::string& l) { return l.starts_with("/Lz"); });
  EXPECT_NE(macros, all.end());
  EXPECT_GE(all.end() - macros, 4);
  Lines lines(macros + 1, all.end() - 2);
  EXPECT_TRUE(lines.back().ends_with("grestore"));
  lines.back().resize(lines.back().size() - std::string("grestore").size());
  if (lines.back().empty()) lines.pop_back();
  return lines;
}
inline Lines drawn(const Drawing& draw) { return drawn(Made{}, draw); }

inline std::string joined(const Lines& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "|";
  return text;
}

inline size_t count(const Lines& lines, const std::string& what) {
  return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(what) != std::string::npos; });
}

inline int font(int16_t family, int16_t size = 12, uint8_t style = 0) {
  const oFontID fid = {family, size, style};
  return oGetFontIndex(&fid, size);
}

// Starts as the program does, with its own resource file; forgets the document fonts and the EPS
// flag afterwards.
class PostScriptPort : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    useApplicationResources();
  }
  void TearDown() override {
    opsResetDocFonts();
    makeEPSFile = 0;
    ModelTest::TearDown();
  }
};

