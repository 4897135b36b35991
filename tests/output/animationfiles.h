// What the tests of the animation writers share: frames painted pixel by
// pixel, their pixels read back, and the files of the test's home.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/color.h"
#include "base/filename.h"
#include "base/pixmap.h"
#include "documentsupport/notebook_fixture.h"

class AnimationFilesTest : public BlankTemplateTest {
 protected:
  using Painter = std::function<oColor(int32_t x, int32_t y)>;

  // A screen pixel map over the zone, each pixel the painter's colour.
  static std::unique_ptr<oPixMap> paintedFrame(const oZone& zone, const Painter& paint);
  // The pixels as RGB triples, rows from the top.
  static std::string rgbOf(const uint8_t* pixels, int32_t rowBytes, int32_t width, int32_t height);
  static std::string rgbOf(oPixMap* map);

  oFilename fileNamed(const std::string& name);
  std::string contents(const std::string& name) const;
  void writeFile(const std::string& name, const std::string& bytes) const;
  // The home's files and folders but its data and config, sorted.
  std::vector<std::string> entries() const;
  // An old file of the name, which a writer that fails must leave alone.
  void putOldFile(const std::string& name) const;
  // The old file is the home's only one, byte for byte.
  void expectOnlyTheOldFile(const std::string& name) const;
  // The error the body raised (0 when none), dropped.
  static int16_t raisedBy(const std::function<void()>& body);
};

// While it lives, the base layer's memory refuses every allocation as it
// does when memory runs out.
class AllocationsRefused {
 public:
  AllocationsRefused();
  ~AllocationsRefused();
  AllocationsRefused(const AllocationsRefused&) = delete;
  AllocationsRefused& operator=(const AllocationsRefused&) = delete;
};
