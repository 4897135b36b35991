// A key typed at the end of a comment of 2,000 words in a notebook's
// window: the command entry, the box editor's command with its undo
// snapshot, the change hook re-laying out the comment and the notebook,
// then the 1024 x 768 view painted again on a headless image (goal: under
// 5 ms). No other program runs this chain of entry, undo, hook and layout,
// so no anchor runs beside it: the goal is the budget of a key press.
#include <benchmark/benchmark.h>

#include "medianreporter.h"

#include <memory>
#include <string>

#include "benchruntime.h"
#include "benchwindow.h"

#include "base/pixmap.h"
#include "base/window.h"
#include "boxes/selection.h"
#include "boxes/string.h"
#include "boxes/word.h"
#include "expr/theory.h"
#include "layout/typing.h"
#include "layout/usercommand.h"
#include "notebook/comment.h"
#include "notebook/commentedit.h"
#include "notebook/nbwindow.h"
#include "notebook/notebook.h"
#include "notebook/views.h"

namespace {
constexpr int kWords = 2000;

// Words of two to nine letters separated by blanks.
std::string prose() {
  std::string text;
  for (int i = 0; i < kWords; ++i) {
    if (i) text += ' ';
    text += std::string(2 + i % 8, static_cast<char>('a' + i % 26));
  }
  return text;
}

struct CommentBench {
  FileView* view = nullptr;
  std::unique_ptr<oPixMap> image;
  Obj** comment = nullptr;

  bool start() {
    const oZone zone = {0, 30, 800, 600, 0, 0};
    view = StartBenchNotebookWindow(zone);
    if (!view) return false;
    oZone imageZone = {0, 0, 1024, 768, 0, 0};
    image.reset(oNewPixMap(&imageZone, 16, occColorScreen));
    comment = NewComment(prose().c_str(), 0, 'c');
    AppendProp(comment, view->notebook->theory);
    ResizeToScrollPort(view, view->notebook, nullptr, kSelWhole, nullptr);
    static_cast<oWindow*>(view->parent)->birth();
    paint();
    SelectInComment(comment);
    eString* top = CommentTop(comment);
    eTheSelection[0] = {top, top->count, top->count, 0, 0};
    eTheSelection[1].expr = nullptr;
    tUserCommand('s', 1);
    return lastWordIs("s");
  }
  void paint() {
    oZone shown = image->portzone;
    view->notebook->paint(&shown, image.get());
  }
  bool lastWordIs(const char* text) const {
    eString* top = CommentTop(comment);
    eExpr* last = top->get(top->count - 1);
    return last->isWord() && std::string(static_cast<eWord*>(last)->text).ends_with(text);
  }
};

void BM_KeyAtTheEndOfA2000WordComment(benchmark::State& state) {
  CommentBench bench;
  if (!bench.start()) {
    state.SkipWithError("the comment was not made or typed into");
    return;
  }
  for (auto _ : state) {
    tUserCommand('s', 1);
    bench.paint();
    state.PauseTiming();
    tUserCommand(kCmdDeleteBack, 1);
    bench.paint();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_KeyAtTheEndOfA2000WordComment)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
}  // namespace

ZK_BENCHMARK_MAIN()
