// rotaver.scr started the way Windows starts it, in an install folder and registry key of the
// test's own, with stand-in screensavers in the system folder that record how they were run.
#include <windows.h>

#include <tlhelp32.h>

#include <gtest/gtest.h>
#include <tinyxml.h>

#include "test_support.h"
#include "uidriver.h"

using namespace rotaver_test;

namespace {

// Both registry values that the fixture sets, InstallPath and IsLockedPreview, lie under this key
// in HKEY_LOCAL_MACHINE.
const char kManagerKey[] = "SOFTWARE\\Quillmark Software\\Screensaver Manager";
const wchar_t kCaption[] = L"Quillmark Screensaver Manager";

// One Screensaver element of the document. The fields are text that goes into the XML unescaped,
// so they must hold no quote, ampersand or angle bracket; ident also serves as the title.
struct Entry {
  const char* ident;
  const char* filename;
  const char* order;
  const char* active;
};

// The rotation settings: enabled and type go on the Cycling element, n and already on ByRuns, the
// rest on ByTime. They are text rather than numbers or flags so that a test can write an empty
// enabled, which means rotation is off.
struct Cycling {
  const char* enabled;
  const char* type;
  const char* n;
  const char* already;
  const char* interval;
  const char* first;
  const char* firsttime;
};

// Builds the whole document by joining text, not through TinyXML, so a test controls the exact
// bytes. Entries appear in the order given, whatever their order attribute says, and current is
// not checked against them.
std::string Document(const std::vector<Entry>& entries, const char* current, const Cycling& cycling) {
  std::string xml =
      "<Configuration LMD=\"2006-01-01 00:00:00\" version=\"0.102\">\n"
      "<Screensavers LMD=\"2006-01-01 00:00:00\">\n";
  for (const Entry& e : entries)
    xml += std::string("<Screensaver LMD=\"2006-01-01 00:00:00\" version=\"1.0\" order=\"") + e.order +
           "\" active=\"" + e.active + "\" ident=\"" + e.ident + "\" title=\"" + e.ident + "\" filename=\"" +
           e.filename +
           "\" install_href=\"http://example.invalid/i.exe\" install_size=\"1000\" "
           "screenshot_filename=\"s.jpg\" "
           "screenshot_href=\"http://example.invalid/s.jpg\"/>\n";
  xml += "</Screensavers>\n<News LMD=\"2006-01-01 00:00:00\"/>\n<Settings>\n<Current ident=\"" +
         std::string(current) + "\"/>\n<Cycling enabled=\"" + cycling.enabled + "\" type=\"" + cycling.type +
         "\">\n<ByRuns n=\"" + cycling.n + "\" already=\"" + cycling.already + "\"/>\n<ByTime interval=\"" +
         cycling.interval + "\" first=\"" + cycling.first + "\" firsttime=\"" + cycling.firsttime +
         "\"/>\n</Cycling>\n</Settings>\n<Poll id=\"1\" question=\"q\" LMD=\"2006-01-01 00:00:00\" "
         "idanswer=\"\"/>\n"
         "</Configuration>\n";
  return xml;
}

const std::vector<Entry> kTwoSavers = {{"one", "rotfake1.scr", "1", "true"},
                                       {"two", "rotfake2.scr", "2", "true"}};
// With n 2 and already 0, the first run raises already to 1, and the second reaches 2, which makes
// the next saver current and sets already back to 0.
const Cycling kByTwoRuns = {"true", "ByRuns", "2", "0", "Every run", "false", "0000-00-00 00:00:00"};

class RotaverProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The returned path ends in a backslash: the lines below append names to it directly, and
    // TearDown cuts off that last character before removing the tree.
    install_ = MakeScratchFolder("rotaver_program_test");
    CreateDirectoryA((install_ + "XML").c_str(), nullptr);
    CreateDirectoryA((install_ + "NewScreensavers").c_str(), nullptr);
    CreateDirectoryA((install_ + "Screenshots").c_str(), nullptr);
    installPath_.SetString(install_);
    // Tests begin with the preview unlocked; those about the lock set it to 1 themselves.
    lockedPreview_.SetDword(0);
    savers_.RecordRuns(install_ + "record.txt", "150");
  }
  void TearDown() override { RemoveTree(install_.substr(0, install_.size() - 1)); }

  std::string ConfigurationPath() const { return install_ + "XML\\configuration.xml"; }
  void WriteDocument(const std::string& xml) const { WriteFileText(ConfigurationPath(), xml); }

  // Returns while the program may still be running, so that a test can answer its box or find its
  // window. The arguments are widened character by character, which is right for ASCII.
  uidriver::Process Start(const char* args) const {
    return uidriver::Launch(uidriver::WinePath(ROTAVER_SCR), std::wstring(args, args + strlen(args)));
  }
  // Runs rotaver with the arguments to its end; false when it did not end in time.
  bool RunToEnd(const char* args) const {
    // Suits runs that show no box: one that waits for an answer would use up the 30 seconds and
    // give false. Tests that expect a box use Start and AnswerBox.
    uidriver::Process process = Start(args);
    return process.Started() && process.WaitExit(30000);
  }
  std::vector<std::string> Record() const { return savers_.Record(); }
  // The savers that ran to their end, in order. A record line has the form name|command line|start
  // or end; a line ending in "|end" is cut at its first bar, so rotfake1.scr|"path" -s|end gives
  // rotfake1.scr. A saver that started but did not finish is therefore missing here, though Record
  // shows it.
  std::vector<std::string> Runs() const {
    std::vector<std::string> runs;
    for (const std::string& line : Record())
      if (line.size() > 4 && line.compare(line.size() - 4, 4, "|end") == 0)
        runs.push_back(line.substr(0, line.find('|')));
    return runs;
  }
  // The attribute of the first element on the path of element names below Configuration.
  std::string Saved(std::initializer_list<const char*> path, const char* attribute) const {
    // The file is loaded afresh on every call, so the result is what the last run left on disk. A
    // missing element makes the pointer null for the rest of the path, and the bracketed texts let
    // a failed comparison show whether the file or the attribute was lacking.
    TiXmlDocument document;
    if (!document.LoadFile(ConfigurationPath().c_str())) return "<unreadable>";
    TiXmlElement* element = document.FirstChildElement("Configuration");
    for (const char* name : path) element = element ? element->FirstChildElement(name) : nullptr;
    const char* value = element ? element->Attribute(attribute) : nullptr;
    return value ? value : "<missing>";
  }
  std::string Current() const { return Saved({"Settings", "Current"}, "ident"); }

  // Answers the box of the process with the caption and returns its text.
  static std::wstring AnswerBox(const uidriver::Process& process, const wchar_t* caption) {
    // The process id keeps a box of another program with the same caption from being taken. The
    // text is read before the click, because the click closes the box. "<no box>" differs from an
    // empty text, which some modes really show.
    HWND box = uidriver::WaitForMessageBox(caption, 20000, process.Id());
    if (!box) return L"<no box>";
    const std::wstring text = uidriver::MessageBoxText(box);
    uidriver::Click(box, IDOK);
    return text;
  }

  // The install folder with its trailing backslash, empty until SetUp.
  std::string install_;
  RegistryValueGuard installPath_{HKEY_LOCAL_MACHINE, kManagerKey, "InstallPath"};
  RegistryValueGuard lockedPreview_{HKEY_LOCAL_MACHINE, kManagerKey, "IsLockedPreview"};
  FakeSavers savers_{{"rotfake1.scr", "rotfake2.scr"}};
};

TEST_F(RotaverProgramTest, RunModeStartsCurrentWithSwitchWaitsAndAdvancesByRuns) {
  WriteDocument(Document(kTwoSavers, "one", kByTwoRuns));
  ASSERT_TRUE(RunToEnd("/s"));
  const std::string path = savers_.PathOf("rotfake1.scr");
  // The manager is called with /s but hands the saver -s, after the quoted full path.
  const std::vector<std::string> expected = {"rotfake1.scr|\"" + path + "\" -s|start",
                                             "rotfake1.scr|\"" + path + "\" -s|end"};
  // The record is read as soon as the manager has ended, so finding the end line there shows that
  // the manager waited for the saver.
  EXPECT_EQ(expected, Record());
  EXPECT_EQ("one", Current());
  EXPECT_EQ("1", Saved({"Settings", "Cycling", "ByRuns"}, "already"));

  // The dash and the capital letter must select the same mode as /s. This is the second run of
  // two, so it still plays the first saver and moves on afterwards.
  ASSERT_TRUE(RunToEnd("-S"));
  EXPECT_EQ("two", Current());
  EXPECT_EQ("0", Saved({"Settings", "Cycling", "ByRuns"}, "already"));
  ASSERT_TRUE(RunToEnd("/s"));
  EXPECT_EQ((std::vector<std::string>{"rotfake1.scr", "rotfake1.scr", "rotfake2.scr"}), Runs());
  EXPECT_EQ("two", Current());
  // The save leaves the document alone in its folder: no temporary file stays behind.
  EXPECT_EQ(std::vector<std::string>{"configuration.xml"}, FolderFiles(install_ + "XML\\"));
  // Starting from 1 keeps a failed read from looking like the expected 0.
  DWORD locked = 1;
  EXPECT_TRUE(lockedPreview_.ReadDword(locked));
  EXPECT_EQ(0u, locked);
}

TEST_F(RotaverProgramTest, RunModeAdvancesBeforeTheRunWhenTheIntervalHasPassed) {
  // The start of the interval lies years back, so "Every day" has long passed at the first run.
  const Cycling daily = {"true", "ByTime", "1", "0", "Every day", "true", "2001-01-01 00:00:00"};
  WriteDocument(Document(kTwoSavers, "one", daily));
  ASSERT_TRUE(RunToEnd("/s"));
  EXPECT_EQ(std::vector<std::string>{"rotfake2.scr"}, Runs());
  EXPECT_EQ("two", Current());
  // The advance must also move the start of the interval. If the old date stayed, the next run
  // would find the day passed again and switch back to the first saver.
  EXPECT_NE("2001-01-01 00:00:00", Saved({"Settings", "Cycling", "ByTime"}, "firsttime"));
  ASSERT_TRUE(RunToEnd("/s"));
  EXPECT_EQ((std::vector<std::string>{"rotfake2.scr", "rotfake2.scr"}), Runs());
}

TEST_F(RotaverProgramTest, RunModeWithRotationOffRunsTheSameSaverAndTouchesNoCount) {
  // With n at 1, a single counted run would be enough to advance, so two runs on the same saver
  // show that nothing was counted. The second entry is current so that a fall back to the first
  // would be noticed too.
  const Cycling off = {"", "ByRuns", "1", "0", "Every run", "false", "0000-00-00 00:00:00"};
  WriteDocument(Document(kTwoSavers, "two", off));
  ASSERT_TRUE(RunToEnd("/s"));
  ASSERT_TRUE(RunToEnd("/s"));
  EXPECT_EQ((std::vector<std::string>{"rotfake2.scr", "rotfake2.scr"}), Runs());
  EXPECT_EQ("0", Saved({"Settings", "Cycling", "ByRuns"}, "already"));
}

TEST_F(RotaverProgramTest, CurrentSaverThatCannotStartGivesTheAlertAndTheRunStillCounts) {
  // The first installed entry is disabled, so start-up keeps the uninstalled entry current.
  const std::vector<Entry> entries = {{"one", "rotfake1.scr", "1", "false"},
                                      {"gone", "rotgone.scr", "2", "true"}};
  WriteDocument(Document(entries, "gone", kByTwoRuns));
  uidriver::Process process = Start("/s");
  ASSERT_TRUE(process.Started());
  EXPECT_EQ(L"Cannot create process", AnswerBox(process, L"Alert"));
  ASSERT_TRUE(process.WaitExit(20000));
  EXPECT_TRUE(Record().empty());
  EXPECT_EQ("gone", Current());
  EXPECT_EQ("1", Saved({"Settings", "Cycling", "ByRuns"}, "already"));
}

// The running programs whose file has one of these names (in any letter case).
std::vector<DWORD> ProcessesNamed(std::initializer_list<const char*> names) {
  std::vector<DWORD> ids;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  // A failed snapshot gives the same empty list as no match.
  if (snapshot == INVALID_HANDLE_VALUE) return ids;
  PROCESSENTRY32W entry = {};
  // Process32FirstW fails unless the size is set beforehand.
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
    for (const char* name : names)
      if (lstrcmpiW(entry.szExeFile, std::wstring(name, name + strlen(name)).c_str()) == 0)
        ids.push_back(entry.th32ProcessID);
  CloseHandle(snapshot);
  return ids;
}

// Started as the system screensaver, the manager starts the current screensaver: a document that
// names the manager itself, by its short name or another name of the same file, once made it start
// copies of itself without end (over 100 within ten seconds).
TEST_F(RotaverProgramTest, RunModeNeverStartsTheManagerItself) {
  const std::string system = SystemFolderA() + "\\";
  const char* kShort = "QUILLM~1.SCR";
  const char* kLong = "Quillmark Screensaver Manager.scr";
  // The manager is installed under its short name, replacing any file already there.
  ASSERT_TRUE(CopyFileA(WinePathA(ROTAVER_SCR).c_str(), (system + kShort).c_str(), FALSE));
  // CreateHardLinkA fails if the new name exists, so one left from an earlier run is removed
  // first.
  DeleteFileA((system + kLong).c_str());
  // The link gives the same file a second name with no text in common to compare by, so the
  // manager has to recognise the file and not just its spelling.
  ASSERT_TRUE(CreateHardLinkA((system + kLong).c_str(), (system + kShort).c_str(), nullptr));
  // The exact name, the same name in another letter case, and the other name of the file.
  for (const char* named : {kShort, "quillm~1.scr", kLong}) {
    WriteDocument(Document({{"self", named, "1", "true"}}, "self", kByTwoRuns));
    // Windows starts it by the name it knows it by.
    const std::string program = system + kShort;
    uidriver::Process process = uidriver::Launch(std::wstring(program.begin(), program.end()), L"/s");
    ASSERT_TRUE(process.Started());
    EXPECT_EQ(L"Cannot create process", AnswerBox(process, L"Alert")) << named;
    EXPECT_TRUE(process.WaitExit(20000)) << named;
    // The started process has already ended here, so anything found is a further copy. This check
    // must come before the loop that ends such copies.
    EXPECT_EQ(std::vector<DWORD>{}, ProcessesNamed({kShort, kLong})) << named;
    // Whatever was started is ended, so that a failure here stops no other test.
    for (DWORD id : ProcessesNamed({kShort, kLong})) {
      if (HANDLE copy = OpenProcess(PROCESS_TERMINATE, FALSE, id)) {
        TerminateProcess(copy, 1);
        CloseHandle(copy);
      }
    }
    EXPECT_TRUE(Record().empty()) << named;
    // The document is written anew in each pass, so already goes from 0 to 1 every time: a refused
    // start counts as a run.
    EXPECT_EQ("1", Saved({"Settings", "Cycling", "ByRuns"}, "already")) << named;
  }
  DeleteFileA((system + kLong).c_str());
  DeleteFileA((system + kShort).c_str());
}

TEST_F(RotaverProgramTest, SecondInstanceIsRefusedAndBringsTheFirstForward) {
  WriteDocument(Document(kTwoSavers, "one", kByTwoRuns));
  // A window of this class, owned by the test, plays the first instance; its presence alone makes
  // the started program give way.
  WNDCLASSA first = {};
  first.lpfnWndProc = DefWindowProcA;
  first.hInstance = GetModuleHandleA(nullptr);
  first.lpszClassName = "Quillmark Screensaver Manager Class";
  ASSERT_TRUE(RegisterClassA(&first));
  HWND window = CreateWindowExA(0, first.lpszClassName, "first", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10,
                                200, 100, nullptr, nullptr, first.hInstance, nullptr);
  ASSERT_NE(nullptr, window);
  // Minimized first, so that being brought forward can be seen as the window no longer being
  // iconic.
  ShowWindow(window, SW_MINIMIZE);
  ASSERT_TRUE(IsIconic(window));
  const std::string before = ReadFileText(ConfigurationPath());

  uidriver::Process process = Start("/s");
  ASSERT_TRUE(process.Started());
  // Waits at least 30 seconds in steps of 10 ms. The window belongs to this thread, so restoring
  // it from the other process needs messages dispatched here; a plain wait could leave both sides
  // waiting for each other.
  for (int i = 0; i < 3000 && !process.WaitExit(10); ++i) {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
  }
  EXPECT_TRUE(process.WaitExit(0));
  EXPECT_FALSE(IsIconic(window));
  EXPECT_TRUE(Record().empty());
  EXPECT_FALSE(FileExists(install_ + "error.log"));
  EXPECT_EQ(before, ReadFileText(ConfigurationPath()));
  // The window goes first, since a class cannot be unregistered while a window of it exists.
  DestroyWindow(window);
  UnregisterClassA(first.lpszClassName, first.hInstance);
}

TEST_F(RotaverProgramTest, DamagedDocumentGivesTheCorruptedBoxAndIsLeftAsItWas) {
  // 300 bytes end inside the first Screensaver element, so the two outer elements are open and
  // nothing is closed: the text cannot be parsed as XML.
  const std::string damaged = Document(kTwoSavers, "one", kByTwoRuns).substr(0, 300);
  WriteDocument(damaged);
  uidriver::Process process = Start("/s");
  ASSERT_TRUE(process.Started());
  EXPECT_EQ(
      L"Screensaver Manager Configuration file has been corrupted.\nPlease un-install the current version of "
      L"the manager completely and re-install again.",
      AnswerBox(process, kCaption));
  ASSERT_TRUE(process.WaitExit(20000));
  // The program must not save over a document it could not read, not even with a repaired one.
  EXPECT_EQ(damaged, ReadFileText(ConfigurationPath()));
  EXPECT_TRUE(Record().empty());
  EXPECT_EQ(1u, Lines(ReadFileText(install_ + "error.log")).size());
}

TEST_F(RotaverProgramTest, MissingInstallPathGivesTheCouldNotBeLocatedBox) {
  // Without the value the program has no folder to look in, which gives a different box from a
  // document that is found but damaged.
  installPath_.Delete();
  uidriver::Process process = Start("/s");
  ASSERT_TRUE(process.Started());
  EXPECT_EQ(L"Screensaver Manager Configuration file could not be located.\nPlease re-install the manager.",
            AnswerBox(process, kCaption));
  ASSERT_TRUE(process.WaitExit(20000));
  EXPECT_FALSE(FileExists(install_ + "error.log"));
}

TEST_F(RotaverProgramTest, TestAndPasswordModesShowEmptyBoxesAndClearThePreviewLock) {
  WriteDocument(Document(kTwoSavers, "one", kByTwoRuns));
  const struct {
    const char* args;
    const wchar_t* caption;
  } cases[] = {{"/t", L"sm_test"}, {"/a 1234", L"sm_passwordchange"}};
  for (const auto& c : cases) {
    // Set to 1 in each pass, so that the 0 read later can come only from the mode under test.
    lockedPreview_.SetDword(1);
    uidriver::Process process = Start(c.args);
    ASSERT_TRUE(process.Started());
    EXPECT_EQ(L"", AnswerBox(process, c.caption)) << c.args;
    ASSERT_TRUE(process.WaitExit(20000));
    DWORD locked = 1;
    EXPECT_TRUE(lockedPreview_.ReadDword(locked));
    EXPECT_EQ(0u, locked) << c.args;
    const std::vector<std::string> log = Lines(ReadFileText(install_ + "error.log"));
    // Both passes share one folder, yet a single line is expected after the second as well: the
    // log must not grow from one start to the next.
    ASSERT_EQ(1u, log.size());
    EXPECT_EQ(" :", log[0].substr(log[0].size() - 2));
  }
  EXPECT_TRUE(Record().empty());
}

// The parent window that Display Properties would give, owned by this thread; the preview is a
// child from another process, so this thread keeps dispatching while it waits.
class PreviewParent {
 public:
  PreviewParent() {
    WNDCLASSA parentClass = {};
    parentClass.lpfnWndProc = DefWindowProcA;
    parentClass.hInstance = GetModuleHandleA(nullptr);
    parentClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    parentClass.lpszClassName = "RotaverPreviewParent";
    RegisterClassA(&parentClass);
    // A popup without a border has a client area as large as the window, so the preview inside
    // must measure exactly 200 by 150.
    window =
        CreateWindowExA(WS_EX_TOPMOST, parentClass.lpszClassName, "", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                        100, 100, 200, 150, nullptr, nullptr, parentClass.hInstance, nullptr);
    Pump(100);
  }
  ~PreviewParent() {
    // A test that destroys the window itself sets the member to null, so it is not destroyed
    // twice.
    if (window) DestroyWindow(window);
    UnregisterClassA("RotaverPreviewParent", GetModuleHandleA(nullptr));
  }
  // Dispatches for at least one round, even when ms is 0. The signed difference keeps the end
  // right when the tick count wraps: started at 0xFFFFFFF0 for 20 ms, end is 4, and at 0xFFFFFFFA
  // the difference is still 10.
  static void Pump(DWORD ms) {
    const DWORD end = GetTickCount() + ms;
    do {
      MSG message;
      while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
      Sleep(10);
    } while (static_cast<LONG>(end - GetTickCount()) > 0);
  }
  // Dispatches until the process ends or the time runs out.
  static bool PumpUntilExit(uidriver::Process& process, DWORD ms) {
    // The count adds a nominal 20 ms a round, while a round may take longer, so ms is the least
    // time waited.
    for (DWORD waited = 0; waited < ms; waited += 20) {
      if (process.WaitExit(0)) return true;
      Pump(20);
    }
    return process.WaitExit(0);
  }
  // The window handle is passed as a decimal number after /p.
  std::string Args() const { return "/p " + std::to_string(reinterpret_cast<UINT_PTR>(window)); }
  HWND window = nullptr;
};

// The preview picture the program carries, a bitmap resource.
constexpr int kPreviewBitmapId = 183;

// Waits for the preview window below the parent.
HWND WaitForPreview(HWND parent) {
  HWND preview = nullptr;
  // Up to 1000 rounds of 20 ms, about 20 seconds. Pumping instead of sleeping lets this thread
  // answer the messages that creating a child sends to its parent.
  for (int i = 0; i < 1000 && !preview; ++i) {
    PreviewParent::Pump(20);
    preview = FindWindowExA(parent, nullptr, "manager", "Screensaver Manager");
  }
  return preview;
}

TEST_F(RotaverProgramTest, PreviewIsAChildFillingTheGivenWindowAndEndsWithIt) {
  WriteDocument(Document(kTwoSavers, "one", kByTwoRuns));
  PreviewParent parent;
  ASSERT_NE(nullptr, parent.window);
  const std::string args = parent.Args();
  uidriver::Process process = Start(args.c_str());
  ASSERT_TRUE(process.Started());
  HWND preview = WaitForPreview(parent.window);
  ASSERT_NE(nullptr, preview);
  EXPECT_TRUE(GetWindowLongPtrA(preview, GWL_STYLE) & WS_CHILD);
  RECT area = {};
  GetClientRect(preview, &area);
  EXPECT_EQ(200, area.right);
  EXPECT_EQ(150, area.bottom);
  // Neither 0 nor 1, so a read that left the variable alone would show.
  DWORD locked = 7;
  EXPECT_TRUE(lockedPreview_.ReadDword(locked));
  EXPECT_EQ(0u, locked);
  // Destroying the parent is the sole signal given to the preview; its process must end by itself.
  DestroyWindow(parent.window);
  parent.window = nullptr;
  EXPECT_TRUE(PreviewParent::PumpUntilExit(process, 20000));
}

// Wine shows a child window only on its own process's surfaces, so a preview inside another
// process's window never reaches the screen (seen with Wine 8.0 on Xvfb, 2026-12). The pixels are
// read from a preview whose parent is the desktop window, which Wine shows as a window of its own.
TEST_F(RotaverProgramTest, PreviewDrawsThePictureAtItsOwnSizeOnTheBlackBrush) {
  WriteDocument(Document(kTwoSavers, "one", kByTwoRuns));
  int width = 0, height = 0;
  const std::vector<COLORREF> picture =
      uidriver::ResourceBitmap(uidriver::WinePath(ROTAVER_SCR), kPreviewBitmapId, &width, &height);
  // The points below are written for this size, and these checks stop the test before a wrong size
  // could index outside the picture.
  ASSERT_EQ(152, width);
  ASSERT_EQ(112, height);
  HWND desktop = GetDesktopWindow();
  const std::string args = "/p " + std::to_string(reinterpret_cast<UINT_PTR>(desktop));
  uidriver::Process process = Start(args.c_str());
  ASSERT_TRUE(process.Started());
  HWND preview = uidriver::WaitForWindow(L"manager", L"Screensaver Manager", 20000, process.Id());
  ASSERT_NE(nullptr, preview);
  POINT origin = {0, 0};
  ClientToScreen(preview, &origin);
  // Allows about 4 seconds for the first painting by watching the centre pixel. The picture is
  // stored row by row, so (76, 56) is at index 56 * 152 + 76 = 8588.
  for (int i = 0; i < 200 && uidriver::ScreenPixel(origin.x + 76, origin.y + 56) != picture[56 * width + 76];
       ++i)
    Sleep(20);
  // Taken before the comparisons, so that a picture exists when they fail.
  uidriver::SaveScreenshot(uidriver::ScreenshotDir() + L"rotaver_preview.png", preview);
  const struct {
    int x, y;
  } points[] = {{0, 0}, {151, 0}, {0, 111}, {151, 111}, {76, 56}, {40, 30}, {120, 90}};
  for (const auto& p : points)
    EXPECT_EQ(picture[static_cast<size_t>(p.y) * width + p.x],
              uidriver::ScreenPixel(origin.x + p.x, origin.y + p.y))
        << p.x << "," << p.y;
  // Beyond the picture the window shows its black class brush: the picture is not stretched.
  EXPECT_EQ(0u, uidriver::ScreenPixel(origin.x + 152, origin.y + 56));
  EXPECT_EQ(0u, uidriver::ScreenPixel(origin.x + 76, origin.y + 112));
  EXPECT_EQ(0u, uidriver::ScreenPixel(origin.x + 300, origin.y + 300));
  // The desktop window cannot be destroyed to end this preview, so it is asked to close.
  PostMessageA(preview, WM_CLOSE, 0, 0);
  EXPECT_TRUE(process.WaitExit(20000));
}

TEST_F(RotaverProgramTest, LockedPreviewDrawsNothingAndStaysLocked) {
  WriteDocument(Document(kTwoSavers, "one", kByTwoRuns));
  lockedPreview_.SetDword(1);
  PreviewParent parent;
  const std::string args = parent.Args();
  uidriver::Process process = Start(args.c_str());
  ASSERT_TRUE(process.Started());
  // The parent still stands here, so the program must end of its own accord instead of waiting for
  // the window to go.
  EXPECT_TRUE(PreviewParent::PumpUntilExit(process, 20000));
  EXPECT_EQ(nullptr, FindWindowExA(parent.window, nullptr, "manager", nullptr));
  // Starts at 0 so that a failed read cannot pass for the lock still being set. The preview leaves
  // the 1 in place, whereas the test and password modes clear it.
  DWORD locked = 0;
  EXPECT_TRUE(lockedPreview_.ReadDword(locked));
  EXPECT_EQ(1u, locked);
}

}  // namespace
