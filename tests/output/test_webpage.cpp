// The web page that embeds a plug-in notebook: the extension test, the
// escaping of texts and names, the embedding's size, the whole page, and
// the tag of the active notebook copied to the clipboard.
#include "output/webpage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "base/clipboard.h"
#include "base/errordialog.h"
#include "base/macroman.h"
#include "base/memory.h"
#include "base/ostream.h"
#include "documentsupport/notebook_fixture.h"
#include "expr/obj.h"
#include "output/commands.h"
#include "printing_fixture.h"
#include "support/ghostscript.h"

namespace {
// Between an attribute's quotes, from the first occurrence after at.
std::string attribute(const std::string& text, const std::string& name, size_t at = 0) {
  // The 2 steps over the equals sign and the opening quote. The name is matched as plain text, so
  // "embed src" finds the src that directly follows the tag's name. The name must occur at or
  // after at, since the position is used without a check.
  const size_t start = text.find(name + "=\"", at) + name.size() + 2;
  return text.substr(start, text.find('"', start) - start);
}

// The fixture gives the tests a notebook whose size they choose: theoryOf writes the theory's zone
// directly, and the embedder and the page writer take their width and height from it.
class WebPage : public NotebookTest {
 protected:
  // The main theory laid out over a zone of the width and height.
  Obj** theoryOf(int32_t width, int32_t height) {
    (*document->theory)->where = {0, 0, width, height, 0, 0};
    return document->theory;
  }
  // The page written for the title, the notebook's file stem and the
  // paragraph, with line feeds ending its lines.
  std::string pageOf(const char* title, const char* stem, const char* paragraph) {
    oOMemoryStream* stream = oNewOMemoryStream(0);
    WriteHTMLFile(stream, title, stem, theoryOf(600, 300), paragraph);
    char* text = nullptr;
    int32_t length = 0;
    // finish hands out the text and its length. The string copies that many bytes before
    // oDisposeMem releases them.
    stream->finish(&text, &length);
    std::string page(text, static_cast<size_t>(length));
    oDisposeMem(text);
    // The expected page is written with line feeds, so carriage returns in the output must be
    // turned before comparing.
    std::replace(page.begin(), page.end(), '\r', '\n');
    return page;
  }
};

struct VkpCase {
  const char* name;
  bool ends;
};

TEST_F(WebPage, OnlyADotAndTheThreeLettersInAnyCaseEndAPluginNotebook) {
  // The first element names its type so that the list's type can be deduced; the plain braces
  // after it convert to that type. The bare ".vkp" counts as a plug-in name, while "graph.vkp.txt"
  // does not, because the letters must stand at the end.
  for (const VkpCase& c : {VkpCase{"Graph.VKP", true}, {"graph.vkp", true}, {"a.vKp", true}, {".vkp", true},
                           {"graph.vk", false}, {"vkp", false}, {"graphvkp", false}, {"graph.vkp.txt", false}})
    EXPECT_EQ(EndsInVKP(c.name), c.ends) << c.name;
}

// Shared by two tests: html is the entity text in one and the percent-escaped address in the
// other.
struct EscapeCase {
  const char* text;
  const char* html;
};

TEST_F(WebPage, SpecialCharactersBecomeEntities) {
  // The input bytes are Mac Roman, so 0x8E becomes &eacute; and 0xDB &euro;. Some characters come
  // out as numeric references instead, as 0xE1 does with &#183;. The byte 0xF0 passes through
  // unchanged.
  for (const EscapeCase& c : {EscapeCase{"a < b & c", "a &lt; b &amp; c"},
                              {"\"x\" > 0", "&quot;x&quot; &gt; 0"},
                              {"caf\x8E", "caf&eacute;"},
                              {"\x80\x9F\xA0\xB0\xDB\xFF", "&Auml;&uuml;&dagger;&infin;&euro;&caron;"},
                              {"\xDC\xDD\xE1\xFA\xFD\xF5\xFE", "&#8249;&#8250;&#183;&#729;&#733;&#305;&#731;"},
                              {"apple \xF0", "apple \xF0"},
                              {"plain text", "plain text"}})
    EXPECT_EQ(html_ize(c.text), c.html) << c.text;
}

// Python's html.unescape acts as an independent reader: the entities of the high bytes go into a
// file, one to a line, and the decoded lines must equal what oMacRomanToUtf8 gives for the same
// bytes.
TEST_F(WebPage, EveryEscapedByteReadsBackAsItsMacRomanCharacter) {
  TempHome home;
  std::string lines, expected;
  // b is an int because a byte-sized counter could not pass 0xFF to end the loop.
  for (int b = 0x80; b <= 0xFF; ++b) {
    if (b == 0xF0) continue;  // the one byte left as it is
    const std::string byte(1, static_cast<char>(b));
    lines += html_ize(byte) + "\n";
    expected += oMacRomanToUtf8(byte) + "\n";
  }
  WriteFile(home.at("entities.txt"), lines);
  std::string decoded;
  // Reading the file as ascii makes Python raise an error if html_ize leaves a high byte raw. That
  // is also why 0xF0 has to be skipped above.
  ASSERT_TRUE(RunTool({"python3", "-c",
                       "import html, sys\n"
                       "sys.stdout.write(html.unescape(open(sys.argv[1], encoding='ascii').read()))",
                       home.at("entities.txt")},
                      home.at("python.log"), &decoded))
      << decoded;
  EXPECT_EQ(decoded, expected) << "as a browser reads the entities";
}

TEST_F(WebPage, AnAddressEscapesWhatWouldEndOrChangeItAndTheNamesUtf8Bytes) {
  // Names are turned from Mac Roman to UTF-8 before escaping, so the one byte 0x8E becomes the two
  // bytes C3 A9 and is written %c3%a9, with lower-case hex digits. Hyphen, underscore, parentheses
  // and the dot stay as they are.
  for (const EscapeCase& c : {EscapeCase{"My Notebook.vkp", "My%20Notebook.vkp"},
                              {"100%#?&'.vkp", "100%25%23%3f%26%27.vkp"},
                              {"r\x8Esum\x8E.vkp", "r%c3%a9sum%c3%a9.vkp"},
                              {"a\"<b>|~.vkp", "a%22%3cb%3e%7c%7e.vkp"},
                              {"x-y_z(1).vkp", "x-y_z(1).vkp"}}) {
    const std::string snippet = CreateHTMLEmbedder(c.text, theoryOf(500, 300));
    // The search starts at the src parameter because the type parameter before it has a value
    // attribute too.
    EXPECT_EQ(attribute(snippet, "value", snippet.find("name=\"src\"")), c.html) << c.text;
    EXPECT_EQ(attribute(snippet, "embed src"), c.html) << c.text;
  }
}

struct SizeCase {
  int32_t width, height;
  const char* shownWidth;
  const char* shownHeight;
};

TEST_F(WebPage, TheEmbeddingIsTheNotebooksSizeAndAtLeast430Wide) {
  // The embedding adds 16 to the width and 27 to the height: 600 by 300 gives 616 by 327. A width
  // of 100 would give 116 and is raised to 430, while 414 gives exactly 430. The height has no
  // such minimum, as 0 gives 27.
  for (const SizeCase& c : {SizeCase{600, 300, "616", "327"}, {100, 20, "430", "47"}, {414, 0, "430", "27"}}) {
    const std::string snippet = CreateHTMLEmbedder("n.vkp", theoryOf(c.width, c.height));
    // The object tag comes first and has a width and height of its own, so the embed tag's must be
    // looked up from its own position.
    const size_t embed = snippet.find("<embed");
    EXPECT_EQ(attribute(snippet, "width"), c.shownWidth) << c.width;
    EXPECT_EQ(attribute(snippet, "height"), c.shownHeight) << c.height;
    EXPECT_EQ(attribute(snippet, "width", embed), c.shownWidth) << c.width;
    EXPECT_EQ(attribute(snippet, "height", embed), c.shownHeight) << c.height;
  }
}

TEST_F(WebPage, ThePageHoldsTheEscapedTitleTheParagraphAndTheEmbedding) {
  // The whole text is compared, spaces and line ends included, so a change to the page's template
  // has to be made here too. The stem "page" gets its .vkp from the writer, and the 600 by 300
  // theory shows as 616 by 327.
  EXPECT_EQ(pageOf("a < b & c", "page", "First \"words\""),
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
            "codebase=\"https://zelkovar.example/activex/PXKRV.ocx#Version=3,0,0,0\" \n"
            "align=\"baseline\" border=\"0\" width=\"616\" height=\"327\" >\n"
            "<param name=\"type\" value=\"plugin/x-voskarin\"> \n"
            "<param name=\"src\" value=\"page.vkp\">\n"
            "<embed src=\"page.vkp\" height=\"327\" width=\"616\" type=\"plugin/x-voskarin\" "
            "pluginspage=\"https://zelkovar.example/3.0/?type=downplug&lang=en\">\n"
            " </embed>\n"
            "<noembed>\n"
            "    No support for ZK Objects \n"
            "</noembed>\n"
            "</object>\n"
            "\n"
            "</body></html>\n");
}

TEST_F(WebPage, ThePageNamesItsNotebookWithTheTagsEscapes) {
  // The stem is escaped as an address and not as text: 0x8E gives %c3%a9 here, where the title
  // would get &eacute;.
  const std::string page = pageOf("t", "100%#r\x8E", "p");
  EXPECT_EQ(attribute(page, "value", page.find("name=\"src\"")), "100%25%23r%c3%a9.vkp") << page;
  EXPECT_EQ(attribute(page, "embed src"), "100%25%23r%c3%a9.vkp") << page;
}

// The tag of the active notebook, opened from its file, put on the
// clipboard by Edit > Copy Web Page Tag.
class CopyingTheTag : public PrintingTest {
 protected:
  // Text left on the clipboard from before would otherwise be taken for the command's result.
  void SetUp() override {
    PrintingTest::SetUp();
    ASSERT_TRUE(oStartToCopy()) << "an empty clipboard";
    oFlushCopy();
  }
  // "none" stands for a clipboard without text, which keeps that case apart from an empty text.
  // The string is copied by size while clip is still in scope.
  static std::string clipboardText() {
    const ClipboardText clip(kClipText);
    return clip.data ? std::string(clip.data, static_cast<size_t>(clip.size)) : "none";
  }
  static int count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }
};

TEST_F(CopyingTheTag, WithoutANotebookNothingHappens) {
  ASSERT_EQ(ActiveNBView, nullptr);
  ASSERT_EQ(oPROTECT(DoCopyHTMLEmbedder()), 0);
  EXPECT_EQ(clipboardText(), "none");
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(CopyingTheTag, ANotebookNotSavedForThePluginIsToldThenItsTagIsCopied) {
  ASSERT_NE(openNotebook("~A(1=1)~p0\n0 ", "My Notes.vsk"), nullptr);
  ASSERT_EQ(oPROTECT(DoCopyHTMLEmbedder()), 0);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].dialogId, kInfoDialogId);
  // rfind with position 0 can match at the start alone, so this tests how the message begins.
  EXPECT_EQ(dialogs.messages[0].text.rfind("This notebook is not saved for the web plug-in", 0), 0u)
      << dialogs.messages[0].text;
  EXPECT_EQ(dialogs.messages[0].extra, "My Notes.vsk");
  EXPECT_EQ(oGetErrorAuxString(), nullptr) << "the extra text is cleared after";
  const std::string tag = clipboardText();
  // The quotes in the searched text make whole attribute values count: one is the src parameter's,
  // the other the embed tag's.
  EXPECT_EQ(count(tag, "\"My%20Notes.vsk\""), 2) << tag;
  // The width follows from the opened notebook's layout, so just the minimum is checked.
  EXPECT_GE(std::stoi(attribute(tag, "width")), 430) << tag;
  EXPECT_EQ(tag.rfind(" <object", 0), 0u) << tag;
}

TEST_F(CopyingTheTag, APluginNotebooksTagIsCopiedWithoutAWord) {
  ASSERT_NE(openNotebook("~A(1=1)~p0\n0 ", "Graph.VKP"), nullptr);
  ASSERT_EQ(oPROTECT(DoCopyHTMLEmbedder()), 0);
  EXPECT_TRUE(dialogs.messages.empty());
  // The name keeps its capitals in the tag, although the extension test ignores case.
  EXPECT_EQ(count(clipboardText(), "\"Graph.VKP\""), 2) << clipboardText();
}
}  // namespace
