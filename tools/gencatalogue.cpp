// Writes a catalogue file from a readable table. The table's lines:
//   # ...                a comment
//   style K FAMILY       special type style K of that family
//   band N               the strings below belong to band N
//   I TEXT  or  I-J TEXT string I (or I to J) of the band is TEXT
// A band's strings not listed are empty in band 0 and the character
// itself (as the built-in catalogue has it) in the other bands.
// Usage: gencatalogue TABLE OUTPUT
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {
constexpr int kStrings = 256;
constexpr int kBlockSlack = 518;

// A number in the compact printable code of the program's streams.
std::string compactInt(long n) {
  if (n >= -31 && n <= 31) return std::string(1, static_cast<char>((n & 63) + 32));
  const long magnitude = n < 0 ? -n : n;
  int digits = 2;
  for (long limit = 2048; magnitude >= limit && digits < 6; limit *= 64) ++digits;
  std::string out(1, static_cast<char>('a' + digits - 1));
  for (int d = digits - 1; d >= 0; --d) out += static_cast<char>(((n >> (6 * d)) & 63) + 32);
  return out;
}

std::string characterItself(int c) {
  if (c == 0) return "?";
  if (c >= 32 && c <= 126) return std::string(1, static_cast<char>(c));
  char escaped[8];
  std::snprintf(escaped, sizeof escaped, "?%03d", c);
  return escaped;
}

struct Table {
  std::map<int, std::map<int, std::string>> bands;
  std::map<int, std::string> styles;
};

[[noreturn]] void fail(const std::string& why) {
  std::cerr << "gencatalogue: " << why << "\n";
  std::exit(1);
}

void readEntry(const std::string& line, int band, Table* table) {
  std::istringstream in(line);
  std::string range;
  in >> range;
  std::string text;
  std::getline(in, text);
  if (!text.empty() && text[0] == ' ') text.erase(0, 1);
  const size_t dash = range.find('-');
  const int first = std::stoi(range.substr(0, dash));
  const int last = dash == std::string::npos ? first : std::stoi(range.substr(dash + 1));
  if (band < 0 || first < 0 || last >= kStrings || first > last) fail("bad entry: " + line);
  for (int i = first; i <= last; ++i) table->bands[band][i] = text;
}

Table readTable(const char* path) {
  std::ifstream file(path);
  if (!file) fail(std::string("cannot read ") + path);
  Table table;
  int band = -1;
  for (std::string line; std::getline(file, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string word;
    words >> word;
    if (word == "band") {
      words >> band;
      table.bands[band];
    } else if (word == "style") {
      int k;
      std::string family;
      words >> k >> family;
      table.styles[k] = family;
    } else {
      readEntry(line, band, &table);
    }
  }
  return table;
}

void writeBand(std::ostream& out, int band, const std::map<int, std::string>& given) {
  std::vector<std::string> strings(kStrings);
  long bytes = 0;
  for (int i = 0; i < kStrings; ++i) {
    const auto found = given.find(i);
    strings[i] = found != given.end() ? found->second : band == 0 ? "" : characterItself(i);
    bytes += static_cast<long>(strings[i].size()) + 1;
  }
  out << "Cb" << compactInt(band) << compactInt(bytes + kBlockSlack) << "\n";
  for (const std::string& s : strings) out << "Cs" << s << "\n";
  out << "Ce\n";
}

// A type style of the family with every other attribute unset.
void writeStyle(std::ostream& out, int k, const std::string& family) {
  out << "Cf" << compactInt(k) << compactInt(0) << compactInt(0) << compactInt(2);
  for (int i = 0; i < 3; ++i) out << compactInt(0);
  for (int i = 0; i < 7; ++i) out << compactInt(i == 1 ? 0 : 2);
  out << compactInt(-1000) << family << "\n";
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) fail("usage: gencatalogue TABLE OUTPUT");
  const Table table = readTable(argv[1]);
  std::ofstream out(argv[2], std::ios::binary);
  out << "%% Made from its table when the program is built.\n";
  for (const auto& [k, family] : table.styles) writeStyle(out, k, family);
  for (const auto& [band, given] : table.bands) writeBand(out, band, given);
  if (!out) fail(std::string("cannot write ") + argv[2]);
  return 0;
}
