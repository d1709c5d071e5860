// rarpack: writes a RAR 2.x archive from a list of files (the build packs the media with it).
//
//   rarpack OUT.rar [--compress] [--solid] [--password P] ENTRY... [@LIST]
//
// ENTRY is NAME_IN_ARCHIVE=PATH for a file, or a name ending in '\' or '/' for a folder entry.
// A list file holds one ENTRY per line (blank lines and lines starting with '#' are skipped);
// its relative paths start from the list file's folder. Entries are stored unless --compress.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "rar_writer.h"

namespace {

namespace fs = std::filesystem;

int Usage() {
  std::fprintf(stderr,
               "usage: rarpack OUT.rar [--compress] [--solid] [--password P] NAME=PATH... [NAME/] [@LIST]\n");
  return 2;
}

std::vector<uint8_t> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void AddEntry(RarWriter& writer, const std::string& entry, const fs::path& base) {
  const size_t eq = entry.find('=');
  if (eq == std::string::npos) {
    if (entry.empty() || (entry.back() != '/' && entry.back() != '\\'))
      throw std::runtime_error("expected NAME=PATH or a folder NAME/: " + entry);
    writer.AddFolder(entry.substr(0, entry.size() - 1));
    return;
  }
  fs::path path = entry.substr(eq + 1);
  if (path.is_relative()) path = base / path;
  writer.AddFile(entry.substr(0, eq), ReadFile(path));
}

void AddList(RarWriter& writer, const fs::path& list) {
  std::ifstream in(list);
  if (!in) throw std::runtime_error("cannot read " + list.string());
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    AddEntry(writer, line, list.parent_path());
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  RarPackOptions options;
  std::vector<std::string> entries;
  for (int i = 2; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--compress") {
      options.compress = true;
    } else if (arg == "--solid") {
      options.solid = true;
    } else if (arg == "--password" && i + 1 < argc) {
      options.password = argv[++i];
    } else if (arg.rfind("--", 0) == 0) {
      return Usage();
    } else {
      entries.push_back(arg);
    }
  }
  try {
    RarWriter writer(options);
    for (const std::string& entry : entries) {
      if (entry[0] == '@')
        AddList(writer, entry.substr(1));
      else
        AddEntry(writer, entry, fs::current_path());
    }
    const fs::path out = argv[1];
    const fs::path partial = out.string() + ".partial";
    {
      std::ofstream file(partial, std::ios::binary | std::ios::trunc);
      file.write(reinterpret_cast<const char*>(writer.Bytes().data()),
                 static_cast<std::streamsize>(writer.Bytes().size()));
      if (!file) throw std::runtime_error("cannot write " + partial.string());
    }
    fs::rename(partial, out);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "rarpack: %s\n", e.what());
    return 1;
  }
  return 0;
}
