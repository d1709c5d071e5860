// A stand-in installer for the manager's download tests. The catalog server appends to this
// program a trailer "ZFAKEINSTALL:filename=<name>;key=<key>;version=<v>;", and "hold=<event>;" for
// an installer that a test holds running. Run, the program puts a stand-in screensaver of that name
// into the system folder and writes "Version" and, for the tests, its own command line
// ("InstallerArgs") and process id ("InstallerProcess") under HKEY_LOCAL_MACHINE\<key>; a held one
// then runs on until the named event is set, and kHeldMs at most.
#include <windows.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>

// A test that never lets a held installer go fails on its own, without an installer left running.
constexpr DWORD kHeldMs = 30000;

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  char self[MAX_PATH] = {};
  ::GetModuleFileNameA(nullptr, self, MAX_PATH);
  std::ifstream in(self, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string marker = "ZFAKEINSTALL:";
  const std::size_t at = bytes.rfind(marker);
  if (at == std::string::npos) return 2;
  std::map<std::string, std::string> fields;
  std::size_t pos = at + marker.size();
  for (std::size_t end; (end = bytes.find(';', pos)) != std::string::npos; pos = end + 1) {
    const std::string field = bytes.substr(pos, end - pos);
    const std::size_t equals = field.find('=');
    if (equals != std::string::npos) fields[field.substr(0, equals)] = field.substr(equals + 1);
  }
  char system[MAX_PATH] = {};
  ::GetSystemDirectoryA(system, MAX_PATH);
  std::ofstream(std::string(system) + "\\" + fields["filename"], std::ios::binary)
      << "MZ stand-in screensaver";
  HKEY key = nullptr;
  if (::RegCreateKeyExA(HKEY_LOCAL_MACHINE, fields["key"].c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
    return 3;
  const std::string& version = fields["version"];
  const std::string args = ::GetCommandLineA();
  ::RegSetValueExA(key, "Version", 0, REG_SZ, reinterpret_cast<const BYTE*>(version.c_str()),
                   static_cast<DWORD>(version.size() + 1));
  ::RegSetValueExA(key, "InstallerArgs", 0, REG_SZ, reinterpret_cast<const BYTE*>(args.c_str()),
                   static_cast<DWORD>(args.size() + 1));
  const DWORD process = ::GetCurrentProcessId();
  ::RegSetValueExA(key, "InstallerProcess", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&process),
                   sizeof process);
  ::RegCloseKey(key);
  if (!fields["hold"].empty()) {
    HANDLE release = ::CreateEventA(nullptr, TRUE, FALSE, fields["hold"].c_str());
    ::WaitForSingleObject(release, kHeldMs);
    ::CloseHandle(release);
  }
  return 0;
}
