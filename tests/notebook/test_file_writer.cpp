/*
 * Writes notebooks to a string and checks the opening and closing records, the flags left behind
 * by the writing, and the oldest reader that the plots in a document call for. A plain document
 * names version 300 as its writer and 200 as its reader.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/memory.h"
#include "documentsupport/notebook_fixture.h"
#include "documentsupport/written.h"
#include "expr/construct.h"
#include "expr/obj.h"
#include "notebook/filewriter.h"
#include "notebook/textwriter.h"
#include "support/trees.h"

namespace {
class FileWriter : public NotebookTest {
 protected:
  // This method hides the fixture's member of the same name, so the notebook has to be reached as
  // NotebookTest::document.
  std::string document() {
    return WrittenText([&] { WriteOutFile(nullptr, NotebookTest::document); });
  }

  // A plot prop of a kind with its range (the third field) given.
  Obj** plotWithRange(uint8_t type, const char* range) {
    Obj** plot = NewObj(type, 3 * kSlotSize);
    (*plot)->count = 3;
    // The slots are emptied before the range goes into slot 2, so that slots 0 and 1 hold no stray
    // pointers.
    for (int32_t i = 0; i < 3; ++i) (*plot)->data.subobj[i] = nullptr;
    SetObj(plot, 2, Tree(range));
    return plot;
  }

  Obj** theory() { return NotebookTest::document->theory; }
};

TEST_F(FileWriter, ADocumentHoldsItsVersionWindowSettingsPropsAndEnd) {
  AddProps(theory(), "(A (= x 1))");
  const std::string text = document();
  // The text from ~f up to ~A is left unchecked.
  EXPECT_EQ(text.substr(0, text.find("~f")), "~v300 200\n~w143 5 289 549 0 0 0 0 ");
  EXPECT_EQ(text.substr(text.find("~A")), "~A(x=1)~p0\n0 ~e\n");
}

TEST_F(FileWriter, TextWrittenAfterADocumentCarriesNoSteps) {
  AddProps(theory(), "(A (= x 1))");
  NotebookTest::document->prefs.saveGraphDataCache = 1;
  // Only the flags matter here, so the text is dropped. Left set, they would add steps and caches
  // to whatever is written next.
  document();
  EXPECT_FALSE(SavingConclusionSteps);
  EXPECT_FALSE(SavingGraphCaches);
}

TEST_F(FileWriter, NewerPlotsNeedTheNewerReader) {
  const struct {
    uint8_t type;
    const char* range;
    int16_t reader;
  } cases[] = {
      {'S', "(* a b)", 300},
      {'S', "(( (m 1 2 a b))", 300},
      {'S', "(+ a b)", 200},
      {'Y', "a", 300},
      {'F', "a", 300},
      {'L', "(* a b)", 200},
  };
  for (const auto& c : cases) {
    Obj** graph = NewTheory();
    InsertObj(graph, (*graph)->count, plotWithRange(c.type, c.range));
    InsertObj(theory(), (*theory())->count, graph);
    EXPECT_EQ(GetOldAppNumber(NotebookTest::document), c.reader) << c.type << " " << c.range;
    // TakeObj leaves its slot in place, so DeleteObj removes it as well. A graph left behind that
    // needs reader 300 would hide the 200 expected of a later case.
    DispObj(TakeObj(theory(), (*theory())->count - 1));
    DeleteObj(theory(), (*theory())->count - 1, (*theory())->count);
  }
}
}  // namespace
