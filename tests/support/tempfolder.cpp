/*
 * Gives a test its own home folder and environment. TempHome points the variables at its folders
 * through ScopedEnv members, which put the old values back after the destructor body has removed
 * the folders.
 */
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

ScopedEnv::ScopedEnv(const char* n, const std::string& value) : name(n) {
  // Copied before setenv, which may invalidate the pointer from getenv. A variable that was not
  // set stays nullopt and is unset again later.
  if (const char* old = std::getenv(n)) saved = old;
  setenv(n, value.c_str(), 1);
}

ScopedEnv::~ScopedEnv() {
  if (saved) {
    setenv(name.c_str(), saved->c_str(), 1);
  } else {
    unsetenv(name.c_str());
  }
}

TempHome::TempHome() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/zelkovar-test-XXXXXX";
  if (!mkdtemp(pattern.data())) ADD_FAILURE() << "cannot make a temporary folder";
  root = std::filesystem::canonical(pattern).string();
  home.emplace("HOME", root);
  data.emplace("XDG_DATA_HOME", at("data"));
  config.emplace("XDG_CONFIG_HOME", at("config"));
  std::filesystem::create_directory(root + ".runtime");
  std::filesystem::permissions(root + ".runtime", std::filesystem::perms::owner_all);
  runtime.emplace("XDG_RUNTIME_DIR", root + ".runtime");
}

TempHome::~TempHome() {
  // With an error code remove_all reports failure without throwing, which a destructor must not
  // do.
  std::error_code ignored;
  std::filesystem::remove_all(root, ignored);
  std::filesystem::remove_all(root + ".runtime", ignored);
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "<missing>";
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}
