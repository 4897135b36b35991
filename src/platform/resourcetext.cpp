/*
 * Turns the text form of the resources into an oResourceTable, line by line, and stops at the
 * first error. oParseResourceText cuts the text into lines and hands each to one Parser, which
 * picks a handler by the line's first character and the open block; the handler takes words,
 * numbers and quoted strings from a LineReader and stores the result. An error travels as a thrown
 * LoadError, and the Parser's line_ at that moment is the line reported. Menus and pictures may be
 * referred to before they are defined, so finish has to run after the last line.
 */
#include "platform/resourcetext.h"

#include <array>
#include <charconv>
#include <utility>

#include "base/macroman.h"

namespace {
// Counted after the conversion, so an accented letter that takes two bytes in UTF-8 counts as one
// here.
constexpr size_t kMaxStringBytes = 255;
constexpr int kEntriesPerList = 32;

// A load error's reason; the reader adds the file and line.
struct LoadError {
  std::string reason;
};

// Being noreturn, it can end a function that returns a value, as in quoted and itemKind. The throw
// leaves the Parser altogether and is caught in oParseResourceText.
[[noreturn]] void fail(std::string reason) { throw LoadError{std::move(reason)}; }

// Gives 0 to 15, or -1 for any other character, so callers must test for a negative result before
// they combine digits.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Splits one line into words and quoted strings. A '#' that begins a word
// starts a comment running to the end of the line.
class LineReader {
 public:
  explicit LineReader(std::string_view line) : line_(line) {}

  // Skips blanks; true when nothing but a comment is left.
  bool atEnd() {
    while (pos_ < line_.size() && (line_[pos_] == ' ' || line_[pos_] == '\t')) ++pos_;
    // A '#' is looked for only here, where a word would begin; word runs on to the next blank, so
    // a '#' inside a word stays part of it.
    return pos_ == line_.size() || line_[pos_] == '#';
  }

  // Call this only after atEnd has returned false: nothing here checks that a character is left.
  char peek() const { return line_[pos_]; }

  // The result is a view into the text being parsed, not a copy. A quote has no special meaning
  // here, so a word runs through it to the next blank.
  std::string_view word() {
    const size_t start = pos_;
    while (pos_ < line_.size() && line_[pos_] != ' ' && line_[pos_] != '\t') ++pos_;
    return line_.substr(start, pos_ - start);
  }

  int16_t number(const char* what) {
    const std::string_view w = atEnd() ? std::string_view() : word();
    int value = 0;
    // from_chars stops at the first character it cannot use, so 12x would pass as 12 without the
    // test that the whole word was used. A number too large for int is reported in ec; 40000 fits
    // an int and is refused by the range test.
    const auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), value);
    if (w.empty() || ec != std::errc() || end != w.data() + w.size() || value < INT16_MIN ||
        value > INT16_MAX)
      fail(std::string(what) + " must be a whole number from -32768 to 32767");
    return static_cast<int16_t>(value);
  }

  // Reads the quoted string at the cursor and returns it in Mac Roman.
  std::string quoted() {
    std::string macRoman;
    std::string utf8;  // the run of text since the last raw byte
    // On entry pos_ is at the opening quote, which the loop steps over first. Plain text gathers
    // in utf8 and is converted when a raw byte or the closing quote comes: for a\xCAb, "a" is
    // converted, the byte CA is added as it stands, and "b" is converted at the end. Raw bytes
    // must go round the converter, which expects UTF-8.
    for (++pos_; pos_ < line_.size(); ++pos_) {
      const char c = line_[pos_];
      if (c == '"') {
        appendConverted(utf8, &macRoman);
        if (macRoman.size() > kMaxStringBytes)
          fail("the string is " + std::to_string(macRoman.size()) +
               " bytes long in Mac Roman; at most 255 fit");
        // Leaves the cursor behind the closing quote, where the caller goes on reading.
        ++pos_;
        return macRoman;
      }
      if (c != '\\') {
        utf8.push_back(c);
      } else if (const int raw = rawByteEscape(); raw >= 0) {
        appendConverted(utf8, &macRoman);
        // Without this the text before the escape would be converted and added a second time at
        // the next raw byte or the closing quote.
        utf8.clear();
        macRoman.push_back(static_cast<char>(raw));
      } else {
        utf8.push_back(simpleEscape());
      }
    }
    fail("the string has no closing quote");
  }

  // Ends a line that must hold nothing more.
  void expectEnd(const char* where) {
    if (!atEnd()) fail(std::string("unexpected text ") + where);
  }

 private:
  static void appendConverted(const std::string& utf8, std::string* macRoman) {
    std::string converted;
    if (!oUtf8ToMacRoman(utf8, &converted))
      fail("the string is not valid UTF-8 or holds a character Mac Roman lacks");
    *macRoman += converted;
  }

  // At a backslash: the byte of a \xHH escape (moving past it), else -1.
  int rawByteEscape() {
    // Returns with pos_ still at the backslash, which simpleEscape relies on when it is called
    // next.
    if (pos_ + 1 >= line_.size() || line_[pos_ + 1] != 'x') return -1;
    const int high = pos_ + 2 < line_.size() ? hexDigit(line_[pos_ + 2]) : -1;
    const int low = pos_ + 3 < line_.size() ? hexDigit(line_[pos_ + 3]) : -1;
    if (high < 0 || low < 0) fail("\\x must be followed by two hexadecimal digits");
    // Three steps from the backslash reach the second digit; the loop in quoted takes the step
    // beyond it. \x41 gives 4 * 16 + 1 = 65.
    pos_ += 3;
    return high * 16 + low;
  }

  // At a backslash: the character of a one-letter escape, moving past it.
  char simpleEscape() {
    // A backslash that ends the line yields '\0', which falls to the default case and is refused.
    const char c = ++pos_ < line_.size() ? line_[pos_] : '\0';
    switch (c) {
      case '"': return '"';
      case '\\': return '\\';
      case 'n': return '\n';
      case 'r': return '\r';
      case 't': return '\t';
      default: fail("unknown escape; the escapes are \\\" \\\\ \\n \\r \\t and \\xHH");
    }
  }

  std::string_view line_;
  size_t pos_ = 0;
};

// Where a string list came from, to refuse a second definition.
struct ListSource {
  int line;     // the line that made the list
  bool whole;   // a STR# block (else filled by numbered messages)
  std::array<int, kEntriesPerList> entryLine{};  // messages: line of each entry, 0 when empty
};

// Reads the file line by line into the table.
class Parser {
 public:
  explicit Parser(oResourceTable* table) : table_(table) {}

  int line() const { return line_; }

  // The order of the tests matters, as one first character can mean several things: '-' begins a
  // separator in a menu, is read as an item number in a dialog and as a message number elsewhere.
  // A word other than "end" is taken for a resource type.
  void readLine(int number, std::string_view text) {
    line_ = number;
    LineReader in(text);
    if (in.atEnd()) return;
    const char first = in.peek();
    if (block_ == Block::dialog && (first == '"' || first == '-' || (first >= '0' && first <= '9'))) {
      dialogItem(in);
    } else if (first == '"') {
      if (block_ == Block::menu) {
        menuItem(in);
      } else {
        stringEntry(in);
      }
    } else if (first == '-' && block_ == Block::menu) {
      separator(in);
    } else if (first == '-' || (first >= '0' && first <= '9')) {
      messageEntry(in);
    } else if (const std::string_view word = in.word(); word == "end") {
      endBlock(in);
    } else {
      header(word, in);
    }
  }

  // After the last line: every submenu is a menu of the file, no chain of
  // submenus leads back to a menu on it, and every picture item's PICT is
  // in the file.
  void finish() {
    // line_ goes back to the line of the item, so that the error names that line and not the last
    // one read.
    for (const auto& [line, picture] : pictureItems_) {
      line_ = line;
      if (!table_->pictures.count(picture)) fail("PICT " + std::to_string(picture) + " is no PICT of this file");
    }
    for (const auto& [id, menu] : table_->menus) {
      for (size_t i = 0; i < menu.items.size(); ++i) {
        const int16_t sub = menu.items[i].submenu;
        if (sub == 0) continue;
        line_ = menuSources_.at(id).itemLine[i];
        if (!table_->menus.count(sub)) fail("submenu " + std::to_string(sub) + " is no MENU of this file");
      }
    }
    // Must follow the check above: the walk fetches each submenu with at(), which throws
    // std::out_of_range, not a LoadError, for a menu that is not in the table.
    refuseSubmenuLoops();
  }

 private:
  // The block whose lines are being read, which decides what a line starting with a quote, a digit
  // or '-' means. Resources that take a single line set it back to none.
  enum class Block { none, stringList, messages, menu, dialog };
  std::vector<std::pair<int, int16_t>> pictureItems_;  // the line and PICT of each picture item

  // Where a menu and each of its items came from.
  struct MenuSource {
    int line;
    std::vector<int> itemLine;
  };

  // A header also closes the block before it, since each branch that succeeds sets block_; an
  // "end" line in between is optional.
  void header(std::string_view type, LineReader& in) {
    if (type == "STR#") {
      const int16_t id = in.number("the id of a STR# list");
      in.expectEnd("after the id of the STR# list");
      startStringList(id);
    } else if (type == "messages") {
      // No list is made yet: fileMessage makes them as messages arrive, so a later block may use
      // the same base again.
      current_ = in.number("the base of a messages block");
      in.expectEnd("after the base of the messages block");
      block_ = Block::messages;
    } else if (type == "MENU") {
      const int16_t id = in.number("the id of a MENU");
      if (in.atEnd() || in.peek() != '"') fail("the id of a MENU must be followed by its title in quotes");
      std::string title = in.quoted();
      in.expectEnd("after the title of the MENU");
      startMenu(id, std::move(title));
    } else if (type == "DLOG") {
      const int16_t id = in.number("the id of a DLOG");
      if (in.atEnd() || in.peek() != '"') fail("the id of a DLOG must be followed by its title in quotes");
      std::string title = in.quoted();
      const oZone bounds = readBounds(in, "the window of the DLOG");
      in.expectEnd("after the bounds of the DLOG");
      startDialog(id, std::move(title), bounds);
    } else if (type == "ICON" || type == "SICN") {
      // An ICON has 32 rows of 4 bytes, 128 in all; a SICN has 16 rows of 2 bytes, 32 in all.
      iconLine(type == "ICON" ? table_->icons : table_->smallIcons, type, type == "ICON" ? 128 : 32, in);
    } else if (type == "PICT") {
      const int16_t id = in.number("the id of a PICT");
      if (table_->pictures.count(id)) fail("PICT " + std::to_string(id) + " is defined twice");
      if (in.atEnd() || in.peek() != '"') fail("the id of a PICT must be followed by its file in quotes");
      table_->pictures.emplace(id, in.quoted());
      in.expectEnd("after the file of the PICT");
      block_ = Block::none;
    } else if (type == "CURS" || type == "crsr") {
      cursorLine(type == "CURS" ? table_->cursors : table_->colorCursors, type, in);
    } else {
      fail("unknown resource type '" + std::string(type) +
           "'; the blocks are 'STR# <id>', 'messages <base>', 'MENU <id> \"<title>\"' and "
           "'DLOG <id> \"<title>\" <left> <top> <width> <height>', and the lines 'CURS', 'crsr', "
           "'ICON', 'SICN' and 'PICT'");
    }
  }

  // 16 rows of 16 pixels as 64 hexadecimal digits.
  static void readRows(LineReader& in, const std::string& what, uint16_t* rows) {
    const std::string_view w = in.atEnd() ? std::string_view() : in.word();
    if (w.size() != 64) fail(what + " must be 64 hexadecimal digits");
    for (int i = 0; i < 16; ++i) {
      uint16_t row = 0;
      for (int k = 0; k < 4; ++k) {
        // Four digits make a row, so row i starts at digit 4 * i. The first digit ends up in the
        // highest bits: 8001 sets the leftmost and the rightmost pixel.
        const char c = w[4 * i + k];
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0) fail(what + " must be 64 hexadecimal digits");
        row = static_cast<uint16_t>(row << 4 | digit);
      }
      rows[i] = row;
    }
  }

  // An icon line: id, then the bytes of one or more icons of size bytes
  // each, in hexadecimal words.
  void iconLine(std::map<int16_t, std::vector<uint8_t>>& icons, std::string_view type, size_t size, LineReader& in) {
    const std::string name(type);
    const int16_t id = in.number(("the id of a " + name).c_str());
    const std::string what = name + " " + std::to_string(id);
    if (icons.count(id)) fail(what + " is defined twice");
    std::vector<uint8_t> bytes;
    while (!in.atEnd()) {
      const std::string_view w = in.word();
      // Blanks may separate bytes but not the two digits of one: "0F A0" gives two bytes, while "0
      // F" is refused.
      if (w.size() % 2) fail("the bytes of " + what + " must be pairs of hexadecimal digits");
      for (size_t i = 0; i < w.size(); i += 2) {
        const int hi = hexDigit(w[i]), lo = hexDigit(w[i + 1]);
        if (hi < 0 || lo < 0) fail("the bytes of " + what + " must be pairs of hexadecimal digits");
        bytes.push_back(static_cast<uint8_t>(hi << 4 | lo));
      }
    }
    // No bytes at all needs its own test, because 0 is a multiple of every size. For SICN, 64
    // bytes pass as two icons and 48 are refused.
    if (bytes.empty() || bytes.size() % size != 0)
      fail("the bytes of " + what + " must be " + std::to_string(size) + " for each icon");
    icons.emplace(id, std::move(bytes));
    block_ = Block::none;
  }

  // Inside the class this hides the function of the same name above; both give the same results.
  static int hexDigit(char c) {
    return c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
  }

  // A cursor line: id, image, mask and hot spot (within the 16 by 16 pixels).
  void cursorLine(std::map<int16_t, oCursorResource>& cursors, std::string_view type, LineReader& in) {
    const std::string name(type);
    const int16_t id = in.number(("the id of a " + name).c_str());
    const std::string what = name + " " + std::to_string(id);
    // CURS and crsr fill separate tables, so the same id may appear once in each.
    if (cursors.count(id)) fail(what + " is defined twice");
    oCursorResource cursor;
    readRows(in, "the image of " + what, cursor.image);
    readRows(in, "the mask of " + what, cursor.mask);
    cursor.hotSpot.x = in.number(("the hot spot of " + what).c_str());
    cursor.hotSpot.y = in.number(("the hot spot of " + what).c_str());
    if (cursor.hotSpot.x < 0 || cursor.hotSpot.x > 15 || cursor.hotSpot.y < 0 || cursor.hotSpot.y > 15)
      fail("the hot spot of " + what + " lies outside its 16 by 16 pixels");
    in.expectEnd(("after the hot spot of " + what).c_str());
    cursors.emplace(id, cursor);
    block_ = Block::none;
  }

  // Left, top, width and height, as a zone; the size must be positive and
  // the far edges within the range of coordinates.
  static oZone readBounds(LineReader& in, const std::string& what) {
    static const char* const parts[] = {"left edge", "top edge", "width", "height"};
    // Wider than the numbers read, so that the sums below cannot wrap: left 32000 and width 1000
    // make 33000, which is then refused. Bounds of 10 20 100 50 become a zone with its right edge
    // at 110 and its bottom at 70.
    int32_t v[4];
    for (int i = 0; i < 4; ++i) v[i] = in.number(("the " + std::string(parts[i]) + " of " + what).c_str());
    if (v[2] <= 0 || v[3] <= 0) fail(what + " must have a positive width and height");
    if (v[0] + v[2] > INT16_MAX || v[1] + v[3] > INT16_MAX) fail(what + " reaches beyond 32767");
    return oZone{v[0], v[1], v[0] + v[2], v[1] + v[3], 0, 0};
  }

  void startDialog(int16_t id, std::string title, const oZone& bounds) {
    if (const auto it = dialogLines_.find(id); it != dialogLines_.end())
      fail("DLOG " + std::to_string(id) + " is already defined at line " + std::to_string(it->second));
    dialogLines_.emplace(id, line_);
    // The entry is made at the header, so a dialog without items is in the table too, and
    // dialogItem finds it again by current_.
    oDialogResource& dialog = table_->dialogs[id];
    dialog.title = std::move(title);
    dialog.bounds = bounds;
    block_ = Block::dialog;
    current_ = id;
  }

  // An item line: its number (the next one), its kind, perhaps after
  // "disabled", its bounds in the window and, unless it is a user item,
  // optionally its text.
  void dialogItem(LineReader& in) {
    oDialogResource& dialog = table_->dialogs[current_];
    const int16_t number = in.number("the item number at the start of a DLOG item line");
    const size_t expected = dialog.items.size() + 1;
    // A negative number is refused before the cast, which would turn it into a huge positive one.
    // The first item must be number 1, and gaps or repeats are refused.
    if (number < 0 || static_cast<size_t>(number) != expected)
      fail("item " + std::to_string(number) + " is out of order; the next item of DLOG " + std::to_string(current_) +
           " is number " + std::to_string(expected));
    const std::string item = "item " + std::to_string(number);
    oDialogItemResource entry;
    std::string_view kind = in.atEnd() ? std::string_view() : in.word();
    if (kind == "disabled") {
      entry.disabled = true;
      kind = in.atEnd() ? std::string_view() : in.word();
    }
    // "password" is not in itemKind's table because it is no kind of its own: it becomes an edit
    // item with hidden set.
    entry.hidden = kind == "password";
    entry.kind = entry.hidden ? oDialogItemKind::edit : itemKind(kind);
    entry.bounds = readBounds(in, item);
    // Item bounds count from the window's corner, so they are held against its size and not its
    // place on the screen. A window of 100 50 300 200 takes items whose right edge is at most 300
    // and bottom at most 200.
    const oZone& window = dialog.bounds;
    if (entry.bounds.left < 0 || entry.bounds.top < 0 || entry.bounds.right > window.right - window.left ||
        entry.bounds.bottom > window.bottom - window.top)
      fail(item + " lies outside the window of DLOG " + std::to_string(current_));
    if (entry.kind == oDialogItemKind::picture) {
      // A picture item is disabled whether or not its line says so.
      entry.disabled = true;
      entry.picture = in.number(("the PICT of " + item).c_str());
      if (entry.picture < kFirstItemPicture || entry.picture > kLastItemPicture)
        fail("the PICT of " + item + " is not one of " + std::to_string(kFirstItemPicture) + " to " +
             std::to_string(kLastItemPicture));
      in.expectEnd(("after the PICT of " + item).c_str());
      // The PICT line may still follow further down, so its presence is checked in finish.
      pictureItems_.emplace_back(line_, entry.picture);
    } else if (!in.atEnd()) {
      if (entry.kind == oDialogItemKind::user)
        fail("unexpected text after the bounds of " + item + "; a user item has no text");
      if (in.peek() != '"') fail("unexpected text after the bounds of " + item + "; its text goes in quotes");
      entry.text = in.quoted();
      in.expectEnd(("after the text of " + item).c_str());
    }
    dialog.items.push_back(std::move(entry));
  }

  static oDialogItemKind itemKind(std::string_view word) {
    static const std::pair<std::string_view, oDialogItemKind> kinds[] = {
        {"user", oDialogItemKind::user},   {"button", oDialogItemKind::button},
        {"check", oDialogItemKind::check}, {"radio", oDialogItemKind::radio},
        {"static", oDialogItemKind::statictext}, {"edit", oDialogItemKind::edit},
        {"picture", oDialogItemKind::picture},
    };
    for (const auto& [name, kind] : kinds)
      if (word == name) return kind;
    fail("unknown item kind '" + std::string(word) +
         "'; the kinds are user, button, check, radio, static, edit, password and picture, each "
         "perhaps after disabled");
  }

  void startMenu(int16_t id, std::string title) {
    if (const auto it = menuSources_.find(id); it != menuSources_.end())
      fail("MENU " + std::to_string(id) + " is already defined at line " + std::to_string(it->second.line));
    menuSources_.emplace(id, MenuSource{line_, {}});
    table_->menus[id].title = std::move(title);
    block_ = Block::menu;
    current_ = id;
  }

  // An item line: its text, then in any order "key <character>",
  // "sub <menu id>" and "disabled", each at most once.
  void menuItem(LineReader& in) {
    oMenuItem item;
    item.text = in.quoted();
    // A second "key", "sub" or "disabled" fails its condition and drops to the last branch, which
    // refuses it. item.disabled serves as its own flag.
    bool keyGiven = false, subGiven = false;
    while (!in.atEnd()) {
      const std::string_view word = in.word();
      if (word == "key" && !keyGiven) {
        const std::string_view key = in.atEnd() ? std::string_view() : in.word();
        if (key.size() != 1 || key[0] < '!' || key[0] > '~')
          fail("key must be followed by one character (a letter, digit or sign)");
        item.key = key[0];
        keyGiven = true;
      } else if (word == "sub" && !subGiven) {
        item.submenu = in.number("the menu id after sub");
        // Only the direct case can be told here; longer loops need all the menus and are left to
        // refuseSubmenuLoops.
        if (item.submenu == current_) fail("a menu cannot be its own submenu");
        subGiven = true;
      } else if (word == "disabled" && !item.disabled) {
        item.disabled = true;
      } else {
        fail("unexpected text '" + std::string(word) +
             "' after the item; an item may add key <character>, sub <menu id> and disabled, each once");
      }
    }
    addMenuItem(std::move(item));
  }

  void separator(LineReader& in) {
    // A line such as -5 also gets here, since readLine looks at the first character alone.
    if (in.word() != "-") fail("a separator line holds only '-'");
    in.expectEnd("after the separator '-'");
    oMenuItem item;
    item.separator = true;
    addMenuItem(std::move(item));
  }

  void addMenuItem(oMenuItem item) {
    std::vector<oMenuItem>& items = table_->menus[current_].items;
    if (items.size() == kMaxMenuItems)
      fail("MENU " + std::to_string(current_) + " already has 255 items, the most a menu can have");
    items.push_back(std::move(item));
    // Kept in step with items, so that itemLine[i] is the line of items[i]; finish and
    // refuseSubmenuLoops index both with the same number.
    menuSources_[current_].itemLine.push_back(line_);
  }

  // One depth-first pass over the submenus, without recursion: a menu is
  // entered once, and a submenu still open above the current one closes a
  // loop. Each item is looked at once, however the menus share submenus.
  void refuseSubmenuLoops() {
    enum class Mark : uint8_t { unseen, open, done };
    struct Frame {
      int16_t menu;
      size_t next;  // the item to look at next
    };
    std::map<int16_t, Mark> marks;
    std::vector<Frame> path;
    for (const auto& entry : table_->menus) {
      // For a menu not met before, operator[] adds a mark with the value zero, which is unseen.
      // That must stay the first enumerator.
      if (marks[entry.first] != Mark::unseen) continue;
      marks[entry.first] = Mark::open;
      path.push_back({entry.first, 0});
      while (!path.empty()) {
        // A reference into path, which push_back may move elsewhere. For that reason next is
        // advanced before the push, and frame is not used after it.
        Frame& frame = path.back();
        const std::vector<oMenuItem>& items = table_->menus.at(frame.menu).items;
        if (frame.next == items.size()) {
          // A finished menu may be reached again without harm. When menu 1 opens 2 and 3 and both
          // open 4, menu 4 is walked once, found done the second time, and nothing is refused.
          marks[frame.menu] = Mark::done;
          path.pop_back();
          continue;
        }
        const size_t item = frame.next++;
        const int16_t sub = items[item].submenu;
        if (sub == 0) continue;
        Mark& mark = marks[sub];
        // The open menus are exactly those on path, so meeting one means the chain leads back to
        // it: with 1 opening 2, 2 opening 3 and 3 opening 1, the error names the item in menu 3.
        if (mark == Mark::open) {
          line_ = menuSources_.at(frame.menu).itemLine[item];
          fail("the submenus form a loop: MENU " + std::to_string(sub) + " opens again below itself");
        }
        if (mark == Mark::unseen) {
          mark = Mark::open;
          path.push_back({sub, 0});
        }
      }
    }
  }

  void startStringList(int16_t id) {
    if (const auto it = sources_.find(id); it != sources_.end())
      fail("STR# " + std::to_string(id) + " is already " +
           (it->second.whole ? "defined" : "filled by messages") + " at line " +
           std::to_string(it->second.line));
    sources_.emplace(id, ListSource{line_, true});
    // Makes the list even if no string follows, so an empty block gives an empty list and not a
    // missing one.
    table_->stringLists[id];
    block_ = Block::stringList;
    current_ = id;
  }

  void endBlock(LineReader& in) {
    in.expectEnd("after 'end'");
    if (block_ == Block::none) fail("'end' without a block to end");
    block_ = Block::none;
  }

  // readLine has already sent quoted lines of menus and dialogs elsewhere. Once the two tests have
  // passed, current_ is the id of a STR# list.
  void stringEntry(LineReader& in) {
    if (block_ == Block::messages) fail("a line of a messages block starts with the message number");
    if (block_ == Block::none)
      fail("a string outside any block; strings belong under 'STR# <id>' and items under "
           "'MENU <id> \"<title>\"'");
    std::string text = in.quoted();
    in.expectEnd("after the string");
    table_->stringLists[current_].push_back(std::move(text));
  }

  void messageEntry(LineReader& in) {
    if (block_ != Block::messages) fail("a numbered message outside a messages block");
    const int16_t n = in.number("the message number");
    if (in.atEnd() || in.peek() != '"') fail("the message number must be followed by its text in quotes");
    std::string text = in.quoted();
    in.expectEnd("after the string");
    fileMessage(n, std::move(text));
  }

  // Message n of base b is entry n mod 32 of list b + floor(n / 32).
  void fileMessage(int16_t n, std::string text) {
    // Division rounds toward zero, so a negative n is lowered by 31 first to get the floor. -1
    // gives -32 / 32 = -1 and entry 31; -32 gives -63 / 32 = -1 and entry 0; 70 gives list 2 and
    // entry 6. The entry is thus within 0 to 31, as the index into entryLine requires.
    const int list = (n >= 0 ? n : n - (kEntriesPerList - 1)) / kEntriesPerList;
    const int entry = n - kEntriesPerList * list;
    // Kept as int until the range test: base 32767 with message 32 gives 32768, which is refused
    // and not wrapped.
    const int id = current_ + list;
    const std::string where = "message " + std::to_string(n) + " goes into STR# " +
                              std::to_string(id) + " entry " + std::to_string(entry);
    if (id < INT16_MIN || id > INT16_MAX) fail(where + ", beyond the ids a list can have");
    // try_emplace leaves an existing record alone, so line stays that of the first message in the
    // list. Several messages blocks may fill one list, as long as no entry is given twice.
    ListSource& source = sources_.try_emplace(static_cast<int16_t>(id), ListSource{line_, false}).first->second;
    if (source.whole) fail(where + ", but line " + std::to_string(source.line) + " defines that list whole");
    if (source.entryLine[entry] != 0)
      fail(where + ", which line " + std::to_string(source.entryLine[entry]) + " already fills");
    source.entryLine[entry] = line_;
    std::vector<std::string>& strings = table_->stringLists[static_cast<int16_t>(id)];
    // Messages may come in any order. Message 5 alone makes a list of six strings, the first five
    // empty; a lower number that comes later finds its place there already.
    if (strings.size() <= static_cast<size_t>(entry)) strings.resize(entry + 1);
    strings[entry] = std::move(text);
  }

  oResourceTable* table_;
  int line_ = 0;
  Block block_ = Block::none;
  int16_t current_ = 0;  // the id of a STR#, MENU or DLOG block, the base of a messages block
  std::map<int16_t, ListSource> sources_;
  std::map<int16_t, MenuSource> menuSources_;
  std::map<int16_t, int> dialogLines_;  // the header line of each DLOG
};
}  // namespace

bool oParseResourceText(std::string_view text, std::string_view fileName, oResourceTable* table,
                        std::string* error) {
  // Filled apart from *table and moved over only at the end, so an error leaves the caller's table
  // as it was. This also lets handlers store an entry before the rest of its line has been
  // checked.
  oResourceTable read;
  Parser parser(&read);
  int number = 0;
  try {
    for (size_t start = 0; start < text.size();) {
      size_t end = text.find('\n', start);
      if (end == std::string_view::npos) end = text.size();
      std::string_view line = text.substr(start, end - start);
      // Accepts lines that end in CR LF; the CR would otherwise stick to the last word or count as
      // unexpected text.
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      parser.readLine(++number, line);
      // A newline at the very end adds no empty line: after "a" and a newline, start is 2, the
      // size of the text, and the loop stops.
      start = end + 1;
    }
    parser.finish();
  } catch (const LoadError& e) {
    *error = std::string(fileName) + ":" + std::to_string(parser.line()) + ": " + e.reason;
    return false;
  }
  *table = std::move(read);
  return true;
}
