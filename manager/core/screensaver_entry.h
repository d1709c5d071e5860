// screensaver_entry.h: ScreensaverEntry, typed access to one Screensaver element of the
// configuration document; the only place that spells the entry's attribute names.
//
// A thin view: it holds the element (not owned) and reads or writes its attributes in place. A
// missing attribute reads as the empty text, 0 or false.
#pragma once

#include <string>

class TiXmlElement;

class ScreensaverEntry {
 public:
  explicit ScreensaverEntry(TiXmlElement* element) : m_element(element) {}
  TiXmlElement* Element() const { return m_element; }

  std::string Ident() const;
  void SetIdent(const std::string& ident);
  // The catalog stamp of the entry's information.
  std::string Lmd() const;
  void SetLmd(const std::string& stamp);
  std::string Title() const;
  std::string Description() const;
  std::string Version() const;
  std::string FileName() const;
  std::string ScreenshotFileName() const;
  std::string InstallHref() const;
  // The catalog's text of the installer's size in bytes (ReadInstallSize reads it).
  std::string InstallSize() const;
  // Null when the entry names no registry key.
  const char* RegisterPath() const;

  // Only the exact text "true" counts as active.
  bool IsActive() const;
  void SetActive(bool active);
  // The order as atoi reads it, clamped to int.
  int Order() const;
  std::string OrderText() const;
  void SetOrder(int order);

 private:
  std::string Text(const char* name) const;

  TiXmlElement* m_element;
};
