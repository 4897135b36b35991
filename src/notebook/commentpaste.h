// Notebook text pasted into the comment being edited: it is read as a
// document piece into a temporary line, and the expression typed there
// goes into the comment as boxes.
#pragma once

#include <cstdint>

// Reads the text (which need not end in a zero byte) as notebook text into
// an empty line made after the comment being edited and its outline kids,
// then inserts the expression typed there into the comment at the editor's
// selection as typeset boxes. Props that records of the text make stay
// after the comment. However the reading ends, the temporary line goes and
// the input stream, the typing mode and the version rules are as before;
// an error of the reading is passed on after that.
void PasteVoskTextIntoComment(const char* data, int32_t size);
