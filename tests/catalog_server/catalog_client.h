// catalog_client.h: Port, PointManagerAtServer, Url, HttpGet, Scenario, ReleaseReply, HeldInstaller,
// Log, Count, User, Answer and AnswerBox: the Windows tests' side of the loopback catalog server
// (run_with_catalog_server), and the user's thread that answers the manager's boxes while the test's
// own thread sits in a task.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <thread>

namespace catalogtest {

// The server's port (ZENTREL_CATALOG_PORT); empty when the test was not started by the wrapper.
std::string Port();
// Makes the manager's registry key when missing and names the server in it as the catalog server
// ("CatalogServer") and the site server ("SiteServer"); false without a server.
bool PointManagerAtServer();
// "http://127.0.0.1:<port>" + path.
std::string Url(const std::string& path);
// A GET outside the manager's client, for the server's control requests and reference replies.
std::string HttpGet(const std::string& path);
// Switches the server to a scenario and empties its request log; false when it did not answer.
bool Scenario(const std::string& name);
// Lets one form answer that the server holds in the scenario "replies-held" go, the one held now or
// the next.
void ReleaseReply();

// Keeps the installer "held" (/installers/held.exe) running, once it has started, until Release or
// the end of the object, and 30 s at most.
class HeldInstaller {
 public:
  HeldInstaller();
  ~HeldInstaller();
  HeldInstaller(const HeldInstaller&) = delete;
  HeldInstaller& operator=(const HeldInstaller&) = delete;
  void Release();

 private:
  HANDLE release_;
};

// The request log: one line per request, method and path, then tab-separated User-Agent,
// Content-Type and body.
std::string Log();
int Count(const std::string& text, const std::string& part);

// The user's side of a test, on its own thread; joined when the test's main step is done.
class User {
 public:
  explicit User(std::function<void()> steps) : thread_(std::move(steps)) {}
  ~User() {
    if (thread_.joinable()) thread_.join();
  }

 private:
  std::thread thread_;
};

// Presses a button of a message box the way the box itself takes it.
void Answer(HWND box, int button);
// The text of the next box captioned "Quillmark Screensaver Manager" of this process, answered
// with OK; empty when none came within the time.
std::wstring AnswerBox(DWORD timeoutMs);

}  // namespace catalogtest
