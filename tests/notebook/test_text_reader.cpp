#include <gtest/gtest.h>

#include <string>

#include "base/error.h"
#include "base/istream.h"
#include "documentsupport/notebook_fixture.h"
#include "documentsupport/written.h"
#include "expr/compile.h"
#include "expr/obj.h"
#include "notebook/filewriter.h"
#include "notebook/textreader.h"
#include "support/trees.h"

namespace {
class TextReader : public NotebookTest {
 protected:
  std::string written(Notebook* nb) {
    return WrittenText([&] { WriteOutFile(nullptr, nb); });
  }
  int16_t read(Notebook* nb, const std::string& text) {
    oIStream* in = oNewIMemoryStream(text.data(), static_cast<int32_t>(text.size()));
    DocumentWindow window;
    const int16_t error = oPROTECT(ReadDocument(nb, in, &window));
    in->close();
    return error;
  }
};

TEST_F(TextReader, Experiment) {
  AddProps(document->theory, "(A (= x 1)) (A (= y (+ (/ a b) (^ c 2))))");
  const std::string text = written(document);
  Notebook* copy = new Notebook;
  EXPECT_EQ(read(copy, text), 0);
  VirginCompile(copy->theory);
  EXPECT_EQ(PrintTree(copy->theory), PrintTree(document->theory));
  EXPECT_EQ(written(copy), text);
  delete copy;
  SetActiveNotebook(document);
}
}  // namespace
