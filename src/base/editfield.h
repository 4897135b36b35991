// An edit field of a dialog, as the back end makes it over a rectangle of
// the dialog's window: its text (Mac Roman, at most 255 bytes), selection
// and keyboard focus, the keys it is handed and the clipboard commands.
#pragma once

#include <string>

#include "base/events.h"

class oEditField {
 public:
  virtual ~oEditField() = default;
  virtual void setText(const std::string& text) = 0;
  virtual std::string text() = 0;
  // Selects characters start to end (an end beyond the text: to its end).
  virtual void select(int start, int end) = 0;
  virtual void selection(int* start, int* end) = 0;
  virtual void setVisible(bool visible) = 0;
  // Shows every character as a bullet (a password's field).
  virtual void setHidden(bool) {}
  // Gives the field the keyboard focus within its window.
  virtual void focus() = 0;
  virtual bool hasFocus() = 0;
  // Types the key of a key event into the field.
  virtual void type(const oEventRecord& key) = 0;
  // The selection cut or copied to the clipboard, or the clipboard's text
  // in its place.
  virtual void cut() = 0;
  virtual void copy() = 0;
  virtual void paste() = 0;
};

// The most bytes a field holds.
constexpr size_t kEditFieldBytes = 255;
