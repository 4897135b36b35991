// What the targets over whole documents share: the document layer started
// once as the program starts it (its resources, hooks and predefined
// names, messages unshown and every other dialog cancelled), and a
// notebook read from a text as the opener reads a file.
#pragma once

#include <string>

class Notebook;

void StartFuzzDocuments();
// A new notebook read from the text; what the reader raises is dropped.
Notebook* OpenedNotebook(const std::string& text);
