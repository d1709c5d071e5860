// configuration.h: CConfiguration, the manager's configuration document ("XML\configuration.xml").
//
// Loads the document once, checks every element and attribute the manager relies on, merges the
// entry files that installers leave in "NewScreensavers\", finds entries and saves the whole
// document. Everything else reads and edits the elements in place through the pointers kept here.
//
// Saving writes a temporary file beside the document and then replaces the document in one step,
// so a crash or a full disk leaves either the old or the new document, never half of one. Merge
// files are deleted only once a save has put their entries on disk.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "services.h"

class TiXmlDocument;
class TiXmlElement;
class TiXmlNode;

// The largest document the manager writes or loads. What it writes grows only from the catalog's
// replies, each read up to 4 MB: news and poll keep only their items' attributes, which printing
// makes at most six times longer (a control character becomes "&#x01;"), so 24 MB each at the
// very worst, while a real entry takes a few hundred bytes, a thousand of them under 1 MB. As no
// limit bounds how many entries gather over the years, Save refuses a larger document rather than
// write one that the next start would refuse. Load refuses a larger file as damaged without reading
// it: its text and parsed tree could exhaust the memory of a 32-bit process.
constexpr std::uint64_t kMaxDocumentBytes = 64 * 1048576;

class CConfiguration {
 public:
  explicit CConfiguration(FileSystem& files, LogSink log = {});
  virtual ~CConfiguration();
  CConfiguration(const CConfiguration&) = delete;
  CConfiguration& operator=(const CConfiguration&) = delete;

  // installPath ends with a backslash. False, with LastError() set, when the file cannot be read or
  // parsed, or is larger than kMaxDocumentBytes; the document is then empty and Validate fails at
  // its first check.
  bool Load(const std::string& installPath);
  // False, with LastError() set (the system's reason included), when the document could not be
  // written or put in place, or would be larger than kMaxDocumentBytes; the document on disk is
  // then unchanged.
  bool Save(const std::string& installPath);
  // The size of the document as Save writes it.
  std::uint64_t SavedBytes() const;
  // True when every required element and attribute is there. Sets the element pointers, resets
  // the stamps of entries whose screenshot is missing and merges "NewScreensavers\*.xml".
  bool Validate();

  TiXmlElement* FindScreensaver(const std::string& ident) const;
  // Merges one entry file of "NewScreensavers\" into the document; the file is deleted by the next
  // successful Save.
  void MergeNewScreensaver(const std::string& fileName);
  bool RequireElement(TiXmlNode* parent, const char* name, TiXmlElement*& element);
  bool RequireAttribute(TiXmlElement* element, const char* name);

  // The text of an attribute, or the empty text when it is missing.
  static std::string AttributeText(const TiXmlElement* element, const char* name);
  // The attribute read as atoi reads it (blanks, sign, digits), clamped to int; 0 when missing.
  static int AttributeNumber(const TiXmlElement* element, const char* name);
  // Settings/Current, Settings/Cycling and its ByRuns and ByTime; null when missing.
  TiXmlElement* CurrentElement() const;
  TiXmlElement* CyclingElement() const;

  const std::string& LastError() const { return m_lastError; }
  const std::string& InstallPath() const { return m_installPath; }
  FileSystem& Files() const { return m_files; }
  void Log(const std::string& line) const;
  // Merge files waiting for the save that makes their entries lasting.
  const std::vector<std::string>& PendingMergeFiles() const { return m_pendingMergeFiles; }

  std::unique_ptr<TiXmlDocument> m_document;
  TiXmlElement* m_configurationElement = nullptr;
  TiXmlElement* m_screensaversElement = nullptr;
  TiXmlElement* m_pollElement = nullptr;
  TiXmlElement* m_settingsElement = nullptr;
  TiXmlElement* m_newsElement = nullptr;

 private:
  bool RequireAttributes(TiXmlElement* element, std::initializer_list<const char*> names);
  bool RequireChildrenAttributes(TiXmlElement* parent, const char* child,
                                 std::initializer_list<const char*> names);
  void MergeEntryFiles();

  FileSystem& m_files;
  LogSink m_log;
  std::string m_installPath;
  std::string m_lastError;
  std::vector<std::string> m_pendingMergeFiles;
};

// The bytes a node takes in the saved document where it stands at that depth (Configuration at 0,
// its children at 1 ...).
std::uint64_t SavedBytes(const TiXmlNode& node, int depth);

// "XML\configuration.xml" under the install folder.
std::string ConfigurationPath(const std::string& installPath);

// The stamp that makes the next web update fetch an entry again.
extern const char kResetStamp[];
