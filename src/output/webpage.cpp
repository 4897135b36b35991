/*
 * Builds an HTML page around an embedded notebook. WriteHTMLFile writes the page from top to
 * bottom and takes the object element from CreateHTMLEmbedder. Two escapes serve two places:
 * html_ize turns Mac Roman text into page text, while escapedForAddress turns a file name into the
 * address used inside attributes, so they can't be exchanged. The class id, the servers, the
 * language and the version are looked up as general messages each time an element or page is made.
 */
#include "output/webpage.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string_view>

#include "base/error.h"
#include "base/macroman.h"
#include "base/ostream.h"
#include "base/helplinks.h"
#include "expr/obj.h"

namespace {
// The entity names of the Mac Roman bytes 0x80 to 0xFF; 0xF0 has none.
// The signs without a name of their own (the single guillemets, the
// centred dot, the dot above, the double acute, the dotless i and the
// ogonek) are numeric references.
constexpr const char* kEntityTab[128] = {
    "Auml",    "Aring",   "Ccedil", "Eacute", "Ntilde", "Ouml",   "Uuml",   "aacute",
    "agrave",  "acirc",   "auml",   "atilde", "aring",  "ccedil", "eacute", "egrave",
    "ecirc",   "euml",    "iacute", "igrave", "icirc",  "iuml",   "ntilde", "oacute",
    "ograve",  "ocirc",   "ouml",   "otilde", "uacute", "ugrave", "ucirc",  "uuml",
    "dagger",  "deg",     "cent",   "pound",  "sect",   "bull",   "para",   "szlig",
    "reg",     "copy",    "trade",  "acute",  "uml",    "ne",     "AElig",  "Oslash",
    "infin",   "plusmn",  "le",     "ge",     "yen",    "micro",  "part",   "sum",
    "prod",    "pi",      "int",    "ordf",   "ordm",   "Omega",  "aelig",  "oslash",
    "iquest",  "iexcl",   "not",    "radic",  "fnof",   "asymp",  "Delta",  "laquo",
    "raquo",   "hellip",  "nbsp",   "Agrave", "Atilde", "Otilde", "OElig",  "oelig",
    "ndash",   "mdash",   "ldquo",  "rdquo",  "lsquo",  "rsquo",  "divide", "loz",
    "yuml",    "Yuml",    "frasl",  "euro",   "#8249",  "#8250",  "filig",  "fllig",
    "Dagger",  "#183",    "sbquo",  "bdquo",  "permil", "Acirc",  "Ecirc",  "Aacute",
    "Euml",    "Egrave",  "Iacute", "Icirc",  "Iuml",   "Igrave", "Oacute", "Ocirc",
    nullptr,   "Ograve",  "Uacute", "Ucirc",  "Ugrave", "#305",   "circ",   "tilde",
    "macr",    "breve",   "#729",   "ring",   "cedil",  "#733",   "#731",   "caron",
};

// Gives the name without its ampersand and semicolon, or null when the byte is to be copied as it
// is. Byte 0x8E, for example, takes entry 14, "eacute".
const char* entityOf(unsigned char c) {
  switch (c) {
    case '"': return "quot";
    case '&': return "amp";
    case '<': return "lt";
    case '>': return "gt";
    default: return c >= 0x80 ? kEntityTab[c - 0x80] : nullptr;
  }
}


// A copy of a general message (their lookups share one buffer).
std::string message(int32_t n) {
  // A std::string can't be made from a null pointer, so a message that isn't found becomes empty
  // text.
  const char* text = oGetString(n);
  return text ? text : "";
}

// The browser control's version from the program's: its first two
// numbers, then two zeros.
std::string controlVersion() {
  // Both start at zero because sscanf leaves a number it can't read unchanged. "3.2.1" gives
  // "3,2,0,0", and an empty message gives "0,0,0,0".
  int major = 0, minor = 0;
  std::sscanf(message(kVersionMessage).c_str(), "%d.%d", &major, &minor);
  return std::to_string(major) + "," + std::to_string(minor) + ",0,0";
}
}  // namespace

// The name is converted to UTF-8 first and then escaped byte by byte, so one Mac Roman letter may
// give several codes: 0x8E becomes "%c3%a9".
std::string escapedForAddress(std::string_view name) {
  constexpr std::string_view kUnsafe = "\">\\^{}<[]`|%#?&'";
  std::string escaped;
  for (const char ch : oMacRomanToUtf8(name)) {
    const auto c = static_cast<unsigned char>(ch);
    // Bytes 33 to 125 may stay unless listed in kUnsafe. The space, the tilde, control characters
    // and the bytes of multi-byte UTF-8 characters fall outside that range and are escaped; a
    // space gives "%20".
    if (c > 32 && c < 126 && kUnsafe.find(ch) == std::string_view::npos) {
      escaped += ch;
      continue;
    }
    // Room for the percent sign, two digits and the closing zero; the unsigned value keeps it to
    // two digits.
    char code[4];
    std::snprintf(code, sizeof code, "%%%02x", c);
    escaped += code;
  }
  return escaped;
}

bool EndsInVKP(std::string_view name) {
  // Without this test the subtraction below would wrap around for a short name. A name that is
  // just ".vkp" passes.
  if (name.size() < 4) return false;
  const std::string_view end = name.substr(name.size() - 4);
  // tolower is undefined for negative values, which a plain char from 0x80 up may have, hence the
  // casts.
  return end[0] == '.' && std::tolower(static_cast<unsigned char>(end[1])) == 'v' &&
         std::tolower(static_cast<unsigned char>(end[2])) == 'k' &&
         std::tolower(static_cast<unsigned char>(end[3])) == 'p';
}

// Expects raw Mac Roman text and must be applied once: a second pass would turn "&lt;" into
// "&amp;lt;". Each byte is looked up on its own, so the ampersands added here are not escaped
// again.
std::string html_ize(std::string_view source) {
  std::string html;
  for (const char ch : source) {
    const char* entity = entityOf(static_cast<unsigned char>(ch));
    if (!entity) {
      html += ch;
      continue;
    }
    html += '&';
    html += entity;
    html += ';';
  }
  return html;
}

// The escaped name goes into both the param and the embed element. A double quote in it has become
// "%22" by then, so it doesn't end the quoted attribute.
std::string CreateHTMLEmbedder(std::string_view filename, Obj** theory) {
  const oZone& zone = (*theory)->where;
  // A zone 400 wide gives 416 and is raised to 430, while one 500 wide gives 516. The height has
  // no minimum: 300 gives 327.
  const std::string width = std::to_string(std::max<int32_t>(zone.right - zone.left + 16, 430));
  const std::string height = std::to_string(zone.bottom - zone.top + 27);
  const std::string name = escapedForAddress(filename);
  const std::string classId = message(kControlClassIdMessage);
  const std::string controlServer = message(kControlServerMessage);
  const std::string pluginPage =
      message(kPluginPageServerMessage) + "/3.0/?type=downplug&lang=" + message(kLanguageMessage);
  return " <object id=\"ZKPlugin\" name=\"ZKPlugin\" classid=\"clsid:" + classId + "\" \n" + "codebase=\"" +
         controlServer + "/activex/PXKRV.ocx#Version=" + controlVersion() + "\" \n" +
         "align=\"baseline\" border=\"0\" width=\"" + width + "\" height=\"" + height + "\" >\n" +
         "<param name=\"type\" value=\"plugin/x-voskarin\"> \n" + "<param name=\"src\" value=\"" + name +
         "\">\n" + "<embed src=\"" + name + "\" height=\"" + height + "\" width=\"" + width +
         "\" type=\"plugin/x-voskarin\" pluginspage=\"" + pluginPage + "\">\n " + "</embed>\n" +
         "<noembed>\n" + "    No support for ZK Objects \n" + "</noembed>\n" + "</object>\n";
}

// Title and paragraph are taken unescaped and escaped here. The stem comes without its extension,
// since ".vkp" is added to it below.
void WriteHTMLFile(oOStream* stream, const char* title, const char* stem, Obj** theory, const char* paragraph) {
  const std::string escapedTitle = html_ize(title);
  stream->putLine("<HTML>");
  stream->putLine("<HEAD>");
  stream->putFLine("<META NAME=GENERATOR content=\"Zelkovar Maker %s\">\n", message(kVersionMessage).c_str());
  // The title is passed as an argument, not as the format, so a percent sign in it is printed as
  // it stands.
  stream->putFLine("<TITLE>%s</TITLE>", escapedTitle.c_str());
  stream->putLine("</HEAD>");
  stream->putLine("<BODY bgcolor=#FFFFFF>");
  stream->putFLine("<H1>%s</H1>", escapedTitle.c_str());
  stream->putLine("<P>");
  stream->putLine(html_ize(paragraph).c_str());
  stream->putLine("<P>");
  stream->putLine(CreateHTMLEmbedder(std::string(stem) + ".vkp", theory).c_str());
  stream->putLine("</body></html>");
}
