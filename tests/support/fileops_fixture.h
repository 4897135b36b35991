// Tests of the file choosers and of file operations: a document name in a
// folder of a temporary home.
#pragma once

#include <filesystem>

#include "base/filename.h"
#include "base/fileops.h"
#include "support/runtime.h"
#include "support/tempfolder.h"

class FileOps : public ModelTest {
 protected:
  TempHome home;
  oFilename note;

  void SetUp() override {
    ModelTest::SetUp();
    std::filesystem::create_directories(home.at("docs"));
    mConvertNSPathToFilename(home.at("docs"), &note, "Note.vsk");
  }
  void TearDown() override {
    mPhoneySaveAnswer = -1;
    ModelTest::TearDown();
  }
};
