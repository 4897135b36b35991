// A notebook in its window for the benchmarks of the document layer: the
// run-time started, the predefined table, the document layer's hooks, the
// windows and menus as the program sets them up, and a new untitled
// notebook in a window over the zone, active.
#pragma once

struct oZone;
class FileView;

// Null (with the reason on stderr) when the resource file cannot be read.
FileView* StartBenchNotebookWindow(const oZone& zone);

class Notebook;
// The notebook in its window over the zone holding the lines x = 0 to
// x = lines - 1, every line selected; null as above.
Notebook* StartBenchLinesWindow(const oZone& zone, int lines);
