/*
 * Keeps a field's text as Mac Roman bytes, with the selection as two byte offsets that are equal
 * when there is just a caret. Typed characters, deletions, cut and paste end in replaceSelection,
 * which drops an edit whole if the result would exceed kEditFieldBytes. The fields share one
 * clipboard string and one pointer to the field with the focus.
 */
#include "platform/editfield.h"

#include <algorithm>

#include <glib.h>

#include "base/macroman.h"

namespace {
oTextEditField* focused = nullptr;

constexpr uint8_t kBackspace = 8;
constexpr uint8_t kLeftArrow = 28, kRightArrow = 29;
constexpr uint8_t kForwardDelete = 127;
}  // namespace

std::string& oHeadlessFieldClipboard() {
  static std::string clipboard;
  return clipboard;
}

bool oFieldTextFromUtf8(const char* utf8, bool refuse, std::string* macRoman) {
  macRoman->clear();
  // The step to the next character is read from the lead byte, so the text must be valid UTF-8
  // with a terminator.
  for (const char* p = utf8; *p; p = g_utf8_next_char(p)) {
    const std::string one(p, static_cast<const char*>(g_utf8_next_char(p)));
    std::string byte;
    if (oUtf8ToMacRoman(one, &byte) && byte.size() == 1) {
      *macRoman += byte;
    } else {
      if (refuse) return false;
      *macRoman += '?';
    }
  }
  if (macRoman->size() > kEditFieldBytes) macRoman->resize(kEditFieldBytes);
  return true;
}

oTextEditField::~oTextEditField() {
  // Without this a later field built at the same address would seem to have the focus.
  if (focused == this) focused = nullptr;
}

void oTextEditField::setText(const std::string& text) {
  text_ = text.substr(0, kEditFieldBytes);
  start_ = end_ = static_cast<int>(text_.size());
}

void oTextEditField::select(int start, int end) {
  const int size = static_cast<int>(text_.size());
  start_ = std::clamp(start, 0, size);
  // The end is held to the start already clamped, so select(5, 2) on eight bytes gives a caret at
  // 5.
  end_ = std::clamp(end, start_, size);
}

void oTextEditField::selection(int* start, int* end) {
  *start = start_;
  *end = end_;
}

void oTextEditField::focus() { focused = this; }
bool oTextEditField::hasFocus() { return focused == this; }

void oTextEditField::replaceSelection(const std::string& with) {
  std::string next = text_.substr(0, start_) + with + text_.substr(end_);
  if (next.size() > kEditFieldBytes) return;
  text_ = std::move(next);
  start_ = end_ = start_ + static_cast<int>(with.size());
}

void oTextEditField::type(const oEventRecord& key) {
  const uint8_t c = key.message & 0xFF;
  if (c == kBackspace || c == kForwardDelete) {
    // A caret first grows by one byte, so both delete keys come down to removing a selection; at
    // the text's edge nothing is removed.
    if (start_ == end_ && c == kBackspace && start_ > 0) --start_;
    if (start_ == end_ && c == kForwardDelete && end_ < static_cast<int>(text_.size())) ++end_;
    replaceSelection("");
  } else if (c == kLeftArrow) {
    start_ = end_ = std::max(0, start_ - (start_ == end_ ? 1 : 0));
  } else if (c == kRightArrow) {
    start_ = end_ = std::min(static_cast<int>(text_.size()), end_ + (start_ == end_ ? 1 : 0));
  } else if (c >= 32) {
    replaceSelection(std::string(1, static_cast<char>(c)));
  }
}

// An empty selection leaves the clipboard as it is.
void oTextEditField::cut() {
  copy();
  replaceSelection("");
}

void oTextEditField::copy() {
  if (start_ != end_) oHeadlessFieldClipboard() = text_.substr(start_, end_ - start_);
}
void oTextEditField::paste() { replaceSelection(oHeadlessFieldClipboard()); }
