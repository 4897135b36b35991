// A notebook in its window as the program shows one, for the benchmarks
// of the notebook: the run-time started, the predefined names, the
// dialogs' and the notebook's hooks, the windows and the menus set up,
// and a new notebook window active.
#pragma once

class FileView;

// The notebook window, or null (with the reason on stderr) when the
// run-time cannot start.
FileView* StartBenchNotebookWindow();
