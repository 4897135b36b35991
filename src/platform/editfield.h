// The headless edit field of a dialog: a text with a selection, typed into
// by the keys it is handed, cutting, copying and pasting through one text
// that stands for the clipboard.
#pragma once

#include <memory>
#include <string>

#include "base/editfield.h"

class oTextEditField final : public oEditField {
 public:
  ~oTextEditField() override;
  void setText(const std::string& text) override;
  std::string text() override { return text_; }
  void select(int start, int end) override;
  void selection(int* start, int* end) override;
  void setVisible(bool visible) override { visible_ = visible; }
  void focus() override;
  bool hasFocus() override;
  void type(const oEventRecord& key) override;
  void cut() override;
  void copy() override;
  void paste() override;

 private:
  void replaceSelection(const std::string& with);
  std::string text_;
  int start_ = 0, end_ = 0;
  bool visible_ = true;
};

// The text the headless fields cut and copy to and paste from (Mac Roman).
std::string& oHeadlessFieldClipboard();

// Characters outside Mac Roman in a field's new text (UTF-8): with
// refuse, false when there is one; otherwise each becomes "?". The text
// is then cut to the bytes a field holds.
bool oFieldTextFromUtf8(const char* utf8, bool refuse, std::string* macRoman);
