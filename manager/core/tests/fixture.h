// fixture.h: ManagerTest and document builders shared by the core's tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "configuration.h"
#include "memory_services.h"
#include "rotation.h"
#include "screensavers.h"

extern const char kStartingDocument[];

inline const std::string kInstall = "C:\\Quill\\";
inline const std::string kSystem = "C:\\WINDOWS\\system32";

// One Screensaver element with every required attribute; extra is put in as it stands.
std::string Entry(const std::string& ident, const std::string& order = "1",
                  const std::string& active = "true", const std::string& extra = "");

struct DocumentFields {
  std::string screensavers;
  std::string current = "a";
  std::string enabled = "true";
  std::string type = "ByRuns";
  std::string n = "1";
  std::string already = "0";
  std::string interval = "Every run";
  std::string first = "false";
  std::string firsttime = "0000-00-00 00:00:00";
};
std::string Document(const DocumentFields& fields);

// Removes the named element (with its children) or one attribute of the first element so named.
std::string DropElement(std::string document, const std::string& element);
std::string DropAttribute(std::string document, const std::string& element, const std::string& attribute);

class ManagerTest : public testing::Test {
 protected:
  void Install(const std::string& fileName) { files.files[kSystem + "\\" + fileName] = "MZ"; }
  void Screenshot(const std::string& fileName) { files.files[kInstall + "Screenshots\\" + fileName] = "JPG"; }
  void PutDocument(const std::string& text) { files.files[ConfigurationPath(kInstall)] = text; }
  std::string SavedDocument() { return files.files[ConfigurationPath(kInstall)]; }
  // Loads and checks the document; the test fails when the check fails.
  void LoadValid(const std::string& text);
  bool LoadAndValidate(const std::string& text);
  // The system folder, with the manager's program where Windows runs it from, once it is there.
  ProgramFolder Programs() { return MakeProgramFolder(kSystem, {kSystem + "\\QUILLM~1.SCR"}, files); }
  void BuildLists() { BuildScreensaverLists(config, Programs(), installed, downloadable, modified); }

  std::string Current() { return CConfiguration::AttributeText(config.CurrentElement(), "ident"); }
  std::string Attr(const std::string& ident, const char* name) {
    return CConfiguration::AttributeText(config.FindScreensaver(ident), name);
  }
  std::vector<std::string> Idents(const ScreensaverList& list);

  MemoryFileSystem files;
  std::vector<std::string> log;
  CConfiguration config{files, [this](const std::string& line) { log.push_back(line); }};
  ModifiedFlag modified;
  ScreensaverList installed;
  ScreensaverList downloadable;
};
