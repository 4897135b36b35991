// Saving the active notebook as a web page: three files in the folder the
// user chooses, the notebook for the browser plug-in (its bare name and
// ".vkp"), the page that embeds it (the bare name and ".html") and the
// server file "htaccess" that gives the plug-in notebooks their type. The
// bare name is the chosen name flattened (lower-case letters, digits, '_'
// and '.') and cut at its last '.'; "notebook" when that leaves nothing
// or a hidden name. Each file is written beside its target and put in
// place once whole. The notebook's own document and its unsaved mark stay
// as they were.
#pragma once

#include <string>

constexpr const char* kServerFileName = "htaccess";
constexpr const char* kServerFileLine = "AddType plugin/x-voskarin vkp";

// Keeps 'a' to 'z', '0' to '9', '_' and '.', lowers 'A' to 'Z' and drops
// every other character.
void flattenfilename(std::string* name);

// The web page export of the active view's notebook: 13350 for a locked
// notebook before anything is asked or written; then the save chooser
// (general string 604) on the proposed "<bare name>.vkp" in the folder of
// the view's file, and the page dialog 849 for the title and the first
// paragraph. Either cancelled, nothing is written. A failed save of the
// notebook is shown and ends the command; an error writing the page or
// the server file is raised.
void DoSaveAsHTML();
