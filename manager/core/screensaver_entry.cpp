/*
 * Reads and writes the attributes of one Screensaver element in place. Getters return copies of
 * the text, except RegisterPath, and setters change only the document in memory, so a change lasts
 * once CConfiguration::Save has run. The setters use the element without a null test, so a view
 * made for writing needs a real one.
 */
#include "screensaver_entry.h"

#include <tinyxml.h>

#include "configuration.h"

std::string ScreensaverEntry::Text(const char* name) const {
  return CConfiguration::AttributeText(m_element, name);
}

std::string ScreensaverEntry::Ident() const {
  return Text("ident");
}
void ScreensaverEntry::SetIdent(const std::string& ident) {
  m_element->SetAttribute("ident", ident.c_str());
}
std::string ScreensaverEntry::Lmd() const {
  return Text("LMD");
}
void ScreensaverEntry::SetLmd(const std::string& stamp) {
  m_element->SetAttribute("LMD", stamp.c_str());
}
std::string ScreensaverEntry::Title() const {
  return Text("title");
}
std::string ScreensaverEntry::Description() const {
  return Text("description");
}
std::string ScreensaverEntry::Version() const {
  return Text("version");
}
std::string ScreensaverEntry::FileName() const {
  return Text("filename");
}
std::string ScreensaverEntry::ScreenshotFileName() const {
  return Text("screenshot_filename");
}
std::string ScreensaverEntry::InstallHref() const {
  return Text("install_href");
}
std::string ScreensaverEntry::InstallSize() const {
  return Text("install_size");
}
const char* ScreensaverEntry::RegisterPath() const {
  // Points into the element's own attribute, so it must not be kept after that attribute changes
  // or the element is gone.
  return m_element ? m_element->Attribute("register_path") : nullptr;
}

bool ScreensaverEntry::IsActive() const {
  return Text("active") == "true";
}
void ScreensaverEntry::SetActive(bool active) {
  m_element->SetAttribute("active", active ? "true" : "false");
}

int ScreensaverEntry::Order() const {
  return CConfiguration::AttributeNumber(m_element, "order");
}
std::string ScreensaverEntry::OrderText() const {
  // The raw text lets a caller notice an order such as "03" or a missing one, which Order would
  // turn into a plain number.
  return Text("order");
}
void ScreensaverEntry::SetOrder(int order) {
  m_element->SetAttribute("order", order);
}
