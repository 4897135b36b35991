// The web page that embeds a plug-in notebook: the extension test, the
// escaping of texts and names, the embedding's size, and the whole page.
#include "output/webpage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "base/memory.h"
#include "base/ostream.h"
#include "documentsupport/notebook_fixture.h"
#include "expr/obj.h"

namespace {
class WebPage : public NotebookTest {
 protected:
  // The main theory laid out over a zone of the width and height.
  Obj** theoryOf(int32_t width, int32_t height) {
    (*document->theory)->where = {0, 0, width, height, 0, 0};
    return document->theory;
  }
  // Between a src attribute's quotes, from the first occurrence after at.
  static std::string attribute(const std::string& text, const std::string& name, size_t at = 0) {
    const size_t start = text.find(name + "=\"", at) + name.size() + 2;
    return text.substr(start, text.find('"', start) - start);
  }
};

struct VkpCase {
  const char* name;
  bool ends;
};

TEST_F(WebPage, OnlyADotAndTheThreeLettersInAnyCaseEndAPluginNotebook) {
  for (const VkpCase& c : {VkpCase{"Graph.VKP", true}, {"graph.vkp", true}, {"a.vKp", true}, {".vkp", true},
                           {"graph.vk", false}, {"vkp", false}, {"graphvkp", false}, {"graph.vkp.txt", false}})
    EXPECT_EQ(EndsInVKP(c.name), c.ends) << c.name;
}

struct EscapeCase {
  const char* text;
  const char* html;
};

TEST_F(WebPage, SpecialCharactersBecomeEntities) {
  for (const EscapeCase& c : {EscapeCase{"a < b & c", "a &lt; b &amp; c"},
                              {"\"x\" > 0", "&quot;x&quot; &gt; 0"},
                              {"caf\x8E", "caf&eacute;"},
                              {"\x80\x9F\xA0\xB0\xDB\xFF", "&Auml;&uuml;&dagger;&infin;&euro;&caron;"},
                              {"apple \xF0", "apple \xF0"},
                              {"plain text", "plain text"}})
    EXPECT_EQ(html_ize(c.text), c.html) << c.text;
}

TEST_F(WebPage, TheNotebookIsNamedInBothSourcesWithItsAddressEscapes) {
  const std::string snippet = CreateHTMLEmbedder("My Notebook.vkp", theoryOf(500, 300));
  EXPECT_EQ(attribute(snippet, "value", snippet.find("name=\"src\"")), "My%20Notebook.vkp");
  EXPECT_EQ(attribute(snippet, "embed src"), "My%20Notebook.vkp");
  const std::string accented = CreateHTMLEmbedder("r\x8Esum\x8E~|.vkp", theoryOf(500, 300));
  EXPECT_EQ(attribute(accented, "embed src"), "r%e9sum%e9%7e%7c.vkp") << "the Latin-1 code of the letter";
}

struct SizeCase {
  int32_t width, height;
  const char* shownWidth;
  const char* shownHeight;
};

TEST_F(WebPage, TheEmbeddingIsTheNotebooksSizeAndAtLeast430Wide) {
  for (const SizeCase& c : {SizeCase{600, 300, "616", "327"}, {100, 20, "430", "47"}, {414, 0, "430", "27"}}) {
    const std::string snippet = CreateHTMLEmbedder("n.vkp", theoryOf(c.width, c.height));
    const size_t embed = snippet.find("<embed");
    EXPECT_EQ(attribute(snippet, "width"), c.shownWidth) << c.width;
    EXPECT_EQ(attribute(snippet, "height"), c.shownHeight) << c.height;
    EXPECT_EQ(attribute(snippet, "width", embed), c.shownWidth) << c.width;
    EXPECT_EQ(attribute(snippet, "height", embed), c.shownHeight) << c.height;
  }
}

TEST_F(WebPage, ThePageHoldsTheEscapedTitleTheParagraphAndTheEmbedding) {
  oOMemoryStream* stream = oNewOMemoryStream(0);
  WriteHTMLFile(stream, "a < b & c", "page", theoryOf(600, 300), "First \"words\"");
  char* text = nullptr;
  int32_t length = 0;
  stream->finish(&text, &length);
  std::string page(text, static_cast<size_t>(length));
  oDisposeMem(text);
  std::replace(page.begin(), page.end(), '\r', '\n');
  EXPECT_EQ(page,
            "<HTML>\n"
            "<HEAD>\n"
            "<META NAME=GENERATOR content=\"Zelkovar Maker 3.0.0\">\n\n"
            "<TITLE>a &lt; b &amp; c</TITLE>\n"
            "</HEAD>\n"
            "<BODY bgcolor=#FFFFFF>\n"
            "<H1>a &lt; b &amp; c</H1>\n"
            "<P>\n"
            "First &quot;words&quot;\n"
            "<P>\n"
            " <object id=\"ZKPlugin\" name=\"ZKPlugin\" classid=\"clsid:\" \n"
            "codebase=\"/activex/PXKRV.ocx#Version=3,0,0,0\" \n"
            "align=\"baseline\" border=\"0\" width=\"616\" height=\"327\" >\n"
            "<param name=\"type\" value=\"plugin/x-voskarin\"> \n"
            "<param name=\"src\" value=\"page.vkp\">\n"
            "<embed src=\"page.vkp\" height=\"327\" width=\"616\" type=\"plugin/x-voskarin\" "
            "pluginspage=\"/3.0/?type=downplug&lang=en\">\n"
            " </embed>\n"
            "<noembed>\n"
            "    No support for ZK Objects \n"
            "</noembed>\n"
            "</object>\n"
            "\n"
            "</body></html>\n");
}
}  // namespace
