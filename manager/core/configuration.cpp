/*
 * Holds the configuration XML in memory: it loads and checks the document, merges entry files
 * found in the NewScreensavers folder and writes the result back through a temporary file. Load
 * only parses. Validate has to follow, because it sets the element pointers that the lookups and
 * the merge work on; Load resets them, as they point into the document it replaces. Load, Save and
 * Validate report failure by returning false with a text in m_lastError, whereas an entry file
 * that cannot be merged is only logged. Merges change memory alone until Save succeeds.
 */
#include "configuration.h"

#include <cstdint>

#include <tinyxml.h>

#include "screensaver_entry.h"
#include "screensavers.h"
#include "xml_text.h"

const char kResetStamp[] = "1970-01-01 03:00:00";

namespace {

std::string XmlFolder(const std::string& installPath) {
  return installPath + "XML\\";
}
std::string NewScreensaversFolder(const std::string& installPath) {
  return installPath + "NewScreensavers\\";
}

// The document's form on disk: lines end in CR LF and each level indents by the printer's four blanks.
const char kLineBreak[] = "\r\n";
constexpr std::uint64_t kIndentBytes = 4;

void Print(const TiXmlNode& node, TiXmlPrinter& printer) {
  printer.SetLineBreak(kLineBreak);
  node.Accept(&printer);
}

std::string MegabytesText(std::uint64_t bytes) {
  // Whole megabytes, rounded down: 5242880 gives "5 MB" and 1572864 gives "1 MB".
  return std::to_string(bytes / 1048576) + " MB";
}

// ": " and the system's reason, when it gave one.
std::string WithReason(const std::string& reason) {
  return reason.empty() ? "" : ": " + reason;
}

std::string Quoted(const char* name) {
  return std::string("`") + name + "'";
}

// What every Screensaver entry must carry; a merge supplies order and active itself.
constexpr const char* kEntryAttributes[] = {"LMD",
                                            "version",
                                            "order",
                                            "active",
                                            "ident",
                                            "title",
                                            "filename",
                                            "install_href",
                                            "install_size",
                                            "screenshot_filename",
                                            "screenshot_href"};

bool IsMergeSupplied(const std::string& name) {
  return name == "order" || name == "active";
}

}  // namespace

// Bytes the node takes when it sits depth levels down in the document. The node is printed on its
// own, without outer indentation, so four blanks per level are added for each line: 3 lines at
// depth 2 add 3 * 4 * 2 = 24 bytes.
std::uint64_t SavedBytes(const TiXmlNode& node, int depth) {
  TiXmlPrinter printer;
  Print(node, printer);
  std::uint64_t lines = 0;
  for (std::size_t at = printer.Str().find(kLineBreak); at != std::string::npos;
       at = printer.Str().find(kLineBreak, at + 1))
    ++lines;
  return printer.Size() + lines * kIndentBytes * static_cast<std::uint64_t>(depth);
}

std::string ConfigurationPath(const std::string& installPath) {
  return XmlFolder(installPath) + "configuration.xml";
}

CConfiguration::CConfiguration(FileSystem& files, LogSink log) : m_files(files), m_log(std::move(log)) {}

CConfiguration::~CConfiguration() = default;

void CConfiguration::Log(const std::string& line) const {
  if (m_log) m_log(line);
}

// A null element, a missing attribute and an empty one all give "". Code that must tell them
// apart, such as RequireAttribute, asks the element directly.
std::string CConfiguration::AttributeText(const TiXmlElement* element, const char* name) {
  const char* value = element ? element->Attribute(name) : nullptr;
  return value ? value : "";
}

// Reads leading blanks, one optional sign and then digits up to the first other character: "
// -42px" gives -42, and "abc" or an empty text gives 0. Numbers outside the int range are clamped
// to its ends instead of wrapping.
int CConfiguration::AttributeNumber(const TiXmlElement* element, const char* name) {
  const std::string text = AttributeText(element, name);
  const long long limit = 2147483648LL;
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long value = 0;
  // Stopping once value passes the limit keeps the long long from overflowing however many digits
  // follow. "99999999999" stops after ten digits and becomes INT32_MAX.
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && value <= limit; ++i)
    value = value * 10 + (text[i] - '0');
  // The limit is one above INT32_MAX, so -2147483648 comes out as INT32_MIN and is never cast from
  // a value that does not fit.
  if (negative) return value >= limit ? INT32_MIN : static_cast<int>(-value);
  return value >= limit ? INT32_MAX : static_cast<int>(value);
}

TiXmlElement* CConfiguration::CurrentElement() const {
  return m_settingsElement ? m_settingsElement->FirstChildElement("Current") : nullptr;
}

TiXmlElement* CConfiguration::CyclingElement() const {
  return m_settingsElement ? m_settingsElement->FirstChildElement("Cycling") : nullptr;
}

bool CConfiguration::Load(const std::string& installPath) {
  m_installPath = installPath;
  // Cleared before the old document is destroyed below, since they would dangle. Until Validate
  // has run, CurrentElement, CyclingElement and FindScreensaver therefore return null.
  m_configurationElement = m_screensaversElement = m_pollElement = m_settingsElement = m_newsElement =
      nullptr;
  const std::string path = ConfigurationPath(installPath);
  m_document = std::make_unique<TiXmlDocument>(path.c_str());
  std::string text;
  switch (m_files.ReadWhole(path, kMaxDocumentBytes, text)) {
    case ReadResult::Read:
      break;
    case ReadResult::Unreadable:
      m_lastError = "Failed to open file";
      return false;
    case ReadResult::TooLarge:
      m_lastError = "File is larger than " + MegabytesText(kMaxDocumentBytes);
      return false;
  }
  return ParseXmlText(std::move(text), *m_document, m_lastError);
}

bool CConfiguration::Save(const std::string& installPath) {
  if (!m_document) {
    m_lastError = "No document loaded";
    return false;
  }
  TiXmlPrinter printer;
  Print(*m_document, printer);
  const std::string target = ConfigurationPath(installPath);
  // The same limit as in Load: a larger file would be refused when read back.
  if (printer.Size() > kMaxDocumentBytes) {
    m_lastError = "The document would be larger than " + MegabytesText(kMaxDocumentBytes);
    return false;
  }
  std::string temporary;
  // The temporary file goes into the target's own folder, and the existing configuration is not
  // touched until Replace.
  if (!m_files.WriteTemporary(XmlFolder(installPath), printer.Str(), temporary)) {
    m_lastError = "Failed to write a temporary copy of " + target + WithReason(m_files.LastFailure());
    return false;
  }
  if (!m_files.Replace(temporary, target)) {
    // The message is built before Remove runs, so the reason it quotes is the one left by Replace.
    m_lastError = "Failed to replace " + target + WithReason(m_files.LastFailure());
    m_files.Remove(temporary);
    return false;
  }
  // Only now are the merged entries on disk, so their files may go.
  for (const std::string& file : m_pendingMergeFiles)
    if (!m_files.Remove(file)) Log("Could not delete merged entry file " + file);
  // Emptied even if a deletion failed. Such a file stays in the folder, and a later Validate finds
  // and merges it again.
  m_pendingMergeFiles.clear();
  return true;
}

// Prints the document just as Save does, so the result is the size Save compares with
// kMaxDocumentBytes; 0 without a document.
std::uint64_t CConfiguration::SavedBytes() const {
  if (!m_document) return 0;
  TiXmlPrinter printer;
  Print(*m_document, printer);
  return printer.Size();
}

// Always writes element, with null on failure. A null parent counts as a missing element, not as a
// precondition broken by the caller.
bool CConfiguration::RequireElement(TiXmlNode* parent, const char* name, TiXmlElement*& element) {
  element = parent ? parent->FirstChildElement(name) : nullptr;
  if (element) return true;
  m_lastError = "element " + Quoted(name) + " is not appeared in " + Quoted(parent ? parent->Value() : "");
  return false;
}

// Only presence counts: idanswer="" passes, which is how a poll without a vote looks. The element
// must not be null.
bool CConfiguration::RequireAttribute(TiXmlElement* element, const char* name) {
  if (element->Attribute(name)) return true;
  m_lastError = "attribute " + Quoted(name) + " is not appeared in " + Quoted(element->Value());
  return false;
}

bool CConfiguration::RequireAttributes(TiXmlElement* element, std::initializer_list<const char*> names) {
  for (const char* name : names)
    if (!RequireAttribute(element, name)) return false;
  return true;
}

// A parent with no such child passes, so an empty news list or a poll without answers is valid.
bool CConfiguration::RequireChildrenAttributes(TiXmlElement* parent, const char* child,
                                               std::initializer_list<const char*> names) {
  for (TiXmlElement* e = parent->FirstChildElement(child); e; e = e->NextSiblingElement(child))
    if (!RequireAttributes(e, names)) return false;
  return true;
}

bool CConfiguration::Validate() {
  // The order matters: the first call finds the root that the others search in. The chain stops at
  // the first missing element, whose text stays in m_lastError.
  if (!RequireElement(m_document.get(), "Configuration", m_configurationElement) ||
      !RequireElement(m_configurationElement, "Screensavers", m_screensaversElement) ||
      !RequireElement(m_configurationElement, "News", m_newsElement) ||
      !RequireElement(m_configurationElement, "Settings", m_settingsElement) ||
      !RequireElement(m_configurationElement, "Poll", m_pollElement))
    return false;
  if (!RequireAttributes(m_configurationElement, {"LMD", "version"})) return false;

  if (!RequireAttribute(m_screensaversElement, "LMD")) return false;
  // Read once, so that the loop does not go through the folder for each entry.
  const FolderNames screenshots = ScreenshotNames(m_installPath, m_files);
  for (TiXmlElement* entry = m_screensaversElement->FirstChildElement("Screensaver"); entry;
       entry = entry->NextSiblingElement("Screensaver")) {
    for (const char* name : kEntryAttributes)
      if (!RequireAttribute(entry, name)) return false;
    // A missing screenshot does not fail the check. The entry and the whole list get the reset
    // stamp instead, in memory until the next Save.
    if (!HasScreenshot(*entry, screenshots)) {
      entry->SetAttribute("LMD", kResetStamp);
      m_screensaversElement->SetAttribute("LMD", kResetStamp);
    }
  }

  // Runs once m_screensaversElement is set and the existing entries have passed, and before
  // Current is checked, because a merge may change Current's ident. New entries are therefore not
  // covered by the loop above; MergeNewScreensaver checks their attributes itself.
  MergeEntryFiles();

  if (!RequireAttribute(m_newsElement, "LMD") ||
      !RequireChildrenAttributes(m_newsElement, "Piece", {"date", "text", "href", "type"}))
    return false;

  TiXmlElement* current = nullptr;
  TiXmlElement* cycling = nullptr;
  TiXmlElement* byRuns = nullptr;
  TiXmlElement* byTime = nullptr;
  if (!RequireElement(m_settingsElement, "Current", current) || !RequireAttribute(current, "ident") ||
      !RequireElement(m_settingsElement, "Cycling", cycling) ||
      !RequireAttributes(cycling, {"enabled", "type"}) || !RequireElement(cycling, "ByRuns", byRuns) ||
      !RequireAttributes(byRuns, {"n", "already"}) || !RequireElement(cycling, "ByTime", byTime) ||
      !RequireAttributes(byTime, {"interval", "first", "firsttime"}))
    return false;

  return RequireAttributes(m_pollElement, {"id", "question", "LMD", "idanswer"}) &&
         RequireChildrenAttributes(m_pollElement, "Case", {"id", "label"});
}

void CConfiguration::MergeEntryFiles() {
  for (const std::string& name : m_files.ListFiles(NewScreensaversFolder(m_installPath) + "*.xml"))
    MergeNewScreensaver(name);
}

// The comparison is exact and case-sensitive, and the first match wins. Entries without an ident
// are skipped.
TiXmlElement* CConfiguration::FindScreensaver(const std::string& ident) const {
  if (!m_screensaversElement) return nullptr;
  for (TiXmlElement* entry = m_screensaversElement->FirstChildElement("Screensaver"); entry;
       entry = entry->NextSiblingElement("Screensaver"))
    if (const char* value = entry->Attribute("ident"); value && ident == value) return entry;
  return nullptr;
}

void CConfiguration::MergeNewScreensaver(const std::string& fileName) {
  const std::string path = NewScreensaversFolder(m_installPath) + fileName;
  // Queued before anything can fail, so a file rejected below is also deleted after the next
  // successful Save.
  m_pendingMergeFiles.push_back(path);

  TiXmlDocument file;
  std::string text;
  std::string error;
  if (m_files.ReadWhole(path, kMaxDocumentBytes, text) != ReadResult::Read ||
      !ParseXmlText(std::move(text), file, error)) {
    // The error is empty when reading failed, since parsing was then never tried; a file that is
    // too large is also logged as unreadable.
    Log("Entry file " + path + " not merged: " + (error.empty() ? "unreadable" : error));
    return;
  }
  const TiXmlElement* source = file.FirstChildElement("Screensaver");
  const char* ident = source ? source->Attribute("ident") : nullptr;
  if (!ident || !m_screensaversElement) {
    Log("Entry file " + path + " not merged: no Screensaver with an ident");
    return;
  }

  TiXmlElement* existing = FindScreensaver(ident);
  if (!existing) {
    // A new entry that lacks a required attribute would fail the check at every later start.
    for (const char* name : kEntryAttributes) {
      if (!IsMergeSupplied(name) && !source->Attribute(name)) {
        Log("Entry file " + path + " not merged: attribute " + Quoted(name) + " is missing");
        return;
      }
    }
    TiXmlElement entry("Screensaver");
    // Only attributes are taken over, not child nodes. Values for order and active in the file are
    // copied too, then overwritten through the view below.
    for (const TiXmlAttribute* a = source->FirstAttribute(); a; a = a->Next())
      entry.SetAttribute(a->Name(), a->Value());
    ScreensaverEntry view(&entry);
    view.SetActive(true);
    // Both values must be set before the insertion: TinyXML inserts a clone, so later changes to
    // the local entry would not reach the document.
    view.SetOrder(-1);
    TiXmlElement* first = m_screensaversElement->FirstChildElement("Screensaver");
    // New entries go ahead of the existing ones, so of several files merged in one run the last
    // ends up first.
    if (first)
      m_screensaversElement->InsertBeforeChild(first, entry);
    else
      m_screensaversElement->InsertEndChild(entry);
    return;
  }
  // Attributes the file lacks keep their old values, so no completeness check is needed: a file
  // with just ident and version changes the version and leaves the title alone. Unlike for a new
  // entry, active is not forced.
  for (const TiXmlAttribute* a = source->FirstAttribute(); a; a = a->Next())
    existing->SetAttribute(a->Name(), a->Value());
  // Set after the copy, so that an order given in the file does not win.
  ScreensaverEntry(existing).SetOrder(-1);
  // A screensaver installed again becomes the current one. Without Current the check fails next.
  if (TiXmlElement* current = CurrentElement()) current->SetAttribute("ident", ident);
}
