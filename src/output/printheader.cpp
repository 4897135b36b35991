/*
 * Builds the header line of a printed page from the active notebook's template and draws it in the
 * band at the top of the page. DrawHeader erases the band and asks FormHeader for the text, which
 * copies plain characters and hands each code to expansion. The page's row and column come from
 * the globals vpageno and hpageno, so these must be set for the page before the line is formed.
 */
#include "output/printheader.h"

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <ctime>
#include <string>

#include "base/macroman.h"
#include "layout/ports.h"
#include "notebook/nbwindow.h"
#include "notebook/notebook.h"
#include "output/paginate.h"

namespace {
constexpr int kColumnLetters = 26;
constexpr int32_t kFirstNumberedColumn = 130;

// The local date or time by the strftime format, in Mac Roman.
std::string localTime(const char* format) {
  const std::time_t now = std::time(nullptr);
  std::tm local = {};
  localtime_r(&now, &local);
  char utf8[kHeaderCodeLength + 1] = "";
  std::strftime(utf8, sizeof utf8, format, &local);
  std::string macRoman;
  oUtf8ToMacRoman(utf8, &macRoman);
  return macRoman;
}

std::string fileName() {
  const auto* view = dynamic_cast<FileView*>(ActiveNBView);
  return view ? view->filename.get_name() : std::string();
}

bool printsAcross() { return ActiveNotebook && ActiveNotebook->prefs.printHoriz == 1; }

// The text of the code after "?", or the two characters unchanged.
std::string expansion(char code) {
  switch (code) {
    case '?':
    case '\0': return "?";
    case 'a': return printsAcross() ? acrossstr(hpageno) : "";
    case 'd': return localTime("%x");
    case 't': return localTime("%X");
    case 'n': return fileName();
    case 'p': return std::to_string(vpageno + 1);
    default: return std::string("?") + code;
  }
}
}  // namespace

const char* acrossstr(int32_t n) {
  static char text[20];
  if (n < kFirstNumberedColumn) {
    // Below 130 the quotient gives the number of letters and the remainder the letter: 27 gives 2
    // and 1, so "bb", and 129 gives "zzzzz".
    const int32_t repeats = n / kColumnLetters + 1;
    std::memset(text, 'a' + n % kColumnLetters, repeats);
    text[repeats] = 0;
  } else {
    std::snprintf(text, sizeof text, "-%d", n + 1);
  }
  return text;
}

void FormHeader(char* out) {
  const char* tmpl = ActiveNotebook ? ActiveNotebook->prefs.printoutHeader : "";
  const size_t length = std::strlen(tmpl);
  std::string line;
  for (size_t i = 0; i < length && i <= kHeaderLineLength; ++i) {
    if (tmpl[i] != '?') {
      line += tmpl[i];
      continue;
    }
    // The inserted text is not scanned again, so a "?" in a file name stays as it is. A template
    // ending in "?" passes the null and gets one "?".
    line += expansion(i + 1 < length ? tmpl[i + 1] : '\0').substr(0, kHeaderCodeLength);
    ++i;
  }
  // Cutting to 255 characters leaves room for the final null in the caller's 256 bytes.
  line.resize(std::min<size_t>(line.size(), kHeaderLineLength));
  std::memcpy(out, line.c_str(), line.size() + 1);
}

void DrawHeader() {
  const oZone band = {PSShiftForMargins.x, PSShiftForMargins.y, PageWidth, PageSixteenPoints, 0, 0};
  DrawPort->eraseZone(&band);
  char line[kHeaderLineLength + 1];
  FormHeader(line);
  DrawPort->drawString(line, headerfontix, DrawPort->portzone.left + dFour + PSShiftForMargins.x,
                       DrawPort->portzone.top + PageSixteenPoints / 2 + PSShiftForMargins.y + 4);
}
