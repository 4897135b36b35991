/*
 * Builds a text of machine facts by asking uname first and then scanning two /proc files line by
 * line. The helpers append to one shared string in call order, so the system comes before
 * processor and memory. A source that cannot be opened or gives no value adds no line, and the
 * rest still follows.
 */
#include "platform/machine.h"

#include <sys/utsname.h>

#include <cstdio>
#include <cstring>

namespace {
// The value after the colon of a "key : value" line, without the line end.
std::string valueOf(const char* line) {
  const char* colon = std::strchr(line, ':');
  if (!colon) return "";
  std::string value = colon + 1;
  // When only blanks follow the colon, the search gives npos and the erase empties the string,
  // which addLine then leaves out.
  value.erase(0, value.find_first_not_of(" \t"));
  while (!value.empty() && (value.back() == '\n' || value.back() == ' ')) value.pop_back();
  return value;
}

bool hasKey(const char* line, const char* key) {
  const size_t n = std::strlen(key);
  // The character after the key must end it, so "MemTotal" does not match a longer key that begins
  // the same way.
  return std::strncmp(line, key, n) == 0 && (line[n] == ' ' || line[n] == '\t' || line[n] == ':');
}

void addLine(std::string* facts, const char* name, const std::string& value) {
  if (!value.empty()) *facts += std::string(name) + ": " + value + "\n";
}

void addProcessor(std::string* facts) {
  std::FILE* file = std::fopen("/proc/cpuinfo", "r");
  if (!file) return;
  std::string model;
  int processors = 0;
  char line[4096];
  while (std::fgets(line, sizeof line, file)) {
    if (hasKey(line, "processor")) ++processors;
    // The model is repeated per processor, so the first non-empty one is kept while the count goes
    // on.
    if (model.empty() && (hasKey(line, "model name") || hasKey(line, "cpu model"))) model = valueOf(line);
  }
  std::fclose(file);
  addLine(facts, "Processor Name", model);
  if (processors > 0) addLine(facts, "Number of Processors", std::to_string(processors));
}

void addMemory(std::string* facts) {
  std::FILE* file = std::fopen("/proc/meminfo", "r");
  if (!file) return;
  char line[4096];
  while (std::fgets(line, sizeof line, file)) {
    if (hasKey(line, "MemTotal")) addLine(facts, "Memory", valueOf(line));
  }
  std::fclose(file);
}
}  // namespace

std::string oMachineFacts() {
  std::string facts;
  struct utsname names;
  if (uname(&names) == 0) {
    addLine(&facts, "System", std::string(names.sysname) + " " + names.release + " " + names.version);
    addLine(&facts, "Machine", names.machine);
  }
  addProcessor(&facts);
  addMemory(&facts);
  return facts;
}
