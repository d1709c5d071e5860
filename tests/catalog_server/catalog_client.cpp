/*
 * Steers the loopback server with plain GETs to its /_control paths and reads replies and the
 * request log the same way. The port from the environment goes into each address, into the
 * registry values that send the manager there, and into the event name shared with a held
 * installer. The box helpers act by window messages, so they can run on another thread than the
 * one showing the box.
 */
#include "catalog_client.h"

#include <wininet.h>

#include <cstdlib>

#include "uidriver.h"

namespace catalogtest {

namespace {
const wchar_t kBoxCaption[] = L"Quillmark Screensaver Manager";
}  // namespace

std::string Port() {
  const char* port = std::getenv("ZENTREL_CATALOG_PORT");
  return port ? port : "";
}

bool PointManagerAtServer() {
  if (Port().empty()) return false;
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Quillmark Software\\Screensaver Manager", 0, nullptr, 0,
                      KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS)
    return false;
  const std::string server = "127.0.0.1:" + Port();
  bool written = true;
  // Both values are tried even if the first fails. The size passed includes the terminator, as
  // REG_SZ data requires.
  for (const char* name : {"CatalogServer", "SiteServer"})
    written &= RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(server.c_str()),
                              static_cast<DWORD>(server.size() + 1)) == ERROR_SUCCESS;
  RegCloseKey(key);
  return written;
}

std::string Url(const std::string& path) {
  return "http://127.0.0.1:" + Port() + path;
}

std::string HttpGet(const std::string& path) {
  HINTERNET session = InternetOpenA("test", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
  const std::string url = Url(path);
  HINTERNET request = InternetOpenUrlA(session, url.c_str(), nullptr, 0, INTERNET_FLAG_RELOAD, 0);
  std::string text;
  char buffer[4096];
  DWORD read = 0;
  // A successful read of zero bytes marks the end of the reply.
  while (request && InternetReadFile(request, buffer, sizeof buffer, &read) && read)
    text.append(buffer, read);
  if (request) InternetCloseHandle(request);
  InternetCloseHandle(session);
  return text;
}

bool Scenario(const std::string& name) {
  // The log is cleared second, so the scenario request itself is wiped, and is left alone if the
  // switch failed.
  return HttpGet("/_control/scenario/" + name) == "ok" && HttpGet("/_control/clear") == "ok";
}

void ReleaseReply() {
  HttpGet("/_control/release");
}

HeldInstaller::HeldInstaller()
    : release_(CreateEventA(nullptr, TRUE, FALSE, ("catalog_test_held_installer_" + Port()).c_str())) {}

HeldInstaller::~HeldInstaller() {
  Release();
  CloseHandle(release_);
}

void HeldInstaller::Release() {
  SetEvent(release_);
}

std::string Log() {
  return HttpGet("/_control/log");
}

int Count(const std::string& text, const std::string& part) {
  int count = 0;
  // Stepping by one character counts overlapping matches: "aa" occurs twice in "aaa".
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

void Answer(HWND box, int button) {
  PostMessageW(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(box, button)));
}

std::wstring AnswerBox(DWORD timeoutMs) {
  HWND box = uidriver::WaitForMessageBox(kBoxCaption, timeoutMs, GetCurrentProcessId());
  if (!box) return L"";
  const std::wstring text = uidriver::MessageBoxText(box);
  Answer(box, IDOK);
  // Waits until the box is gone, so that the next call cannot find the same one again.
  uidriver::WaitForNoWindow(L"#32770", kBoxCaption, 5000, GetCurrentProcessId());
  return text;
}

}  // namespace catalogtest
