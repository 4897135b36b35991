// For tests that touch the file system: a fresh temporary folder that
// stands in for the user's home, and small file helpers.
#pragma once

#include <optional>
#include <string>

// Sets an environment variable for its lifetime, then restores it.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name;
  std::optional<std::string> saved;
};

// A new folder under $TMPDIR (or /tmp), removed with its contents at the
// end. While it lives, HOME is the folder, XDG_DATA_HOME its "data" and
// XDG_CONFIG_HOME its "config" (neither made yet), so no test sees the
// real home; XDG_RUNTIME_DIR is a private folder beside it (the folder's
// name and ".runtime"), so that programs a test starts meet no program of
// another test.
class TempHome {
 public:
  TempHome();
  ~TempHome();
  TempHome(const TempHome&) = delete;
  TempHome& operator=(const TempHome&) = delete;

  const std::string& path() const { return root; }
  // The path of something inside the folder.
  std::string at(const std::string& relative) const { return root + "/" + relative; }

 private:
  std::string root;
  std::optional<ScopedEnv> home, data, config, runtime;
};

// Writes the bytes into the file, making missing folders first.
void WriteFile(const std::string& path, const std::string& bytes);
// The whole file; "<missing>" when it cannot be read.
std::string ReadFile(const std::string& path);
