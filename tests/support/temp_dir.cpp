/*
 * Gives a test its own folder and small helpers to write, read and find files. The constructor
 * makes the folder under a name from a new GUID, and the destructor removes the tree.
 */
#include "tests/support/temp_dir.h"

#include <windows.h>
#include <objbase.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "shared/path.h"
#include "shared/remove_tree.h"

namespace pravel::test {

TempDir::TempDir() {
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  GUID guid;
  CoCreateGuid(&guid);
  char name[64];
  std::snprintf(name, sizeof name, "pravel-test-%08lX%04X%04X\\", guid.Data1, guid.Data2, guid.Data3);
  path_ = AppendBackslash(temp) + name;
  // Creation also fails when the folder exists, so two objects never share one.
  if (!CreateDirectoryA(path_.c_str(), nullptr)) throw std::runtime_error("cannot create " + path_);
}

TempDir::~TempDir() { RemoveTree(path_); }

std::string TempDir::Write(const std::string& name, const std::string& content) const {
  std::string file = path_ + name;
  // Binary mode keeps line ends as given: "\n" stays one byte.
  std::ofstream out(file, std::ios::binary);
  out << content;
  if (!out) throw std::runtime_error("cannot write " + file);
  return file;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool FileExists(const std::string& path) {
  DWORD a = GetFileAttributesA(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool FolderExists(const std::string& path) {
  DWORD a = GetFileAttributesA(path.c_str());
  // The invalid value has all bits set, so without the first test a missing path would pass for a
  // folder.
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace pravel::test
