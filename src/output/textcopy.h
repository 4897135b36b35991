// Copying the selection as readable text: each selected part, and the
// equation of each selected line, written by the plain-text catalogue as
// a person would type it; as plain text, or as an RTF document in the
// notebook's expression font and size.
#pragma once

#include <cstdint>
#include <string>

struct Obj;

// The readable text of a gathered selection (BakeUpSelection): a main
// theory gives the equations of its lines one to a line (CR), inside
// case theories too; any other tree gives its own text. A new block
// (oDisposeMem) and its length; null when nothing has an equation.
char* ReadableText(Obj** gathered, int32_t* length);

// The text of ReadableText wrapped as an RTF document (Mac character
// set) in the family and main size of the active notebook's expressions.
std::string RichTextOf(const char* text, int32_t length);

// Copy as Plain Text: the selection's readable text as the clipboard's
// text. Copy as Styled Text: the same as RTF, and as plain text beside
// it. Nothing selected: nothing happens; a locked notebook refuses.
void CopySelAsPlainText();
void CopySelAsStyledText();
