/*
 * Starts programs, finds their windows by polling the desktop, and reads or drives them with
 * window messages or system input. The window waits share FindWindows, which filters the top-level
 * windows by process, class and title, and look again every 50 ms until the time is up.
 * Screenshots go from the screen DC into a 32-bit bitmap, then as BGRX bytes through libpng into a
 * file. A Process owns its handle and passes it on by moving; closing the handle does not end the
 * program, which takes Kill.
 */
#include "uidriver.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace uidriver {

// "/tmp/a.png" becomes "Z:\tmp\a.png". The step through unsigned char keeps bytes above 0x7F from
// being sign-extended into values like 0xFFE9.
std::wstring WinePath(const std::string& unixPath) {
  std::wstring out = L"Z:";
  for (char c : unixPath) out += c == '/' ? L'\\' : static_cast<wchar_t>(static_cast<unsigned char>(c));
  return out;
}

// An unset or empty variable falls back to a folder relative to the current directory.
// CreateDirectoryW makes just the last folder of the path, so its parent must exist; one that is
// already there is left as it is.
std::wstring ScreenshotDir() {
  const char* dir = std::getenv("ZENTREL_SCREENSHOT_DIR");
  std::wstring path = dir && *dir ? WinePath(dir) : L"screenshots";
  CreateDirectoryW(path.c_str(), nullptr);
  return path + L"\\";
}

// The source is emptied so that only one of the two objects closes the handle.
Process::Process(Process&& other) noexcept : handle_(other.handle_), id_(other.id_) {
  other.handle_ = nullptr;
  other.id_ = 0;
}

Process& Process::operator=(Process&& other) noexcept {
  // Without this check a self-assignment would close the handle it is about to keep.
  if (this != &other) {
    if (handle_) CloseHandle(handle_);
    handle_ = other.handle_;
    id_ = other.id_;
    other.handle_ = nullptr;
    other.id_ = 0;
  }
  return *this;
}

Process::~Process() {
  if (handle_) CloseHandle(handle_);
}

// Also false for an empty Process; the exit code is written only once the process has ended.
bool Process::WaitExit(DWORD timeoutMs, DWORD* exitCode) {
  if (!handle_ || WaitForSingleObject(handle_, timeoutMs) != WAIT_OBJECT_0) return false;
  if (exitCode) GetExitCodeProcess(handle_, exitCode);
  return true;
}

void Process::Kill() {
  // A wait of 0 ms only asks whether the process still runs. TerminateProcess returns before the
  // process is gone, hence the second wait of up to 5 seconds. The handle stays open for the
  // destructor.
  if (handle_ && WaitForSingleObject(handle_, 0) == WAIT_TIMEOUT) {
    TerminateProcess(handle_, 99);
    WaitForSingleObject(handle_, 5000);
  }
}

Process Launch(const std::wstring& exe, const std::wstring& args, const std::wstring& workDir) {
  // The quotes keep a path with spaces together as the child's argv[0].
  std::wstring commandLine = L"\"" + exe + L"\"";
  if (!args.empty()) commandLine += L" " + args;
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info = {};
  // CreateProcessW may write into the command line, so it gets the string's own buffer and not a
  // constant.
  if (!CreateProcessW(exe.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                      workDir.empty() ? nullptr : workDir.c_str(), &startup, &info))
    return Process();
  // Only the process handle is kept; the thread's would otherwise stay open in the test program.
  CloseHandle(info.hThread);
  return Process(info.hProcess, info.dwProcessId);
}

namespace {

// The filter and the result of one EnumWindows pass; a null string or a process id of 0 leaves
// that test out.
struct Search {
  const wchar_t* className;
  const wchar_t* title;
  DWORD processId;
  std::vector<HWND> found;
};

// Returns TRUE on a mismatch too, since FALSE would stop the enumeration. The title comes last
// because Text sends messages and waits for the window's answer, so windows already ruled out by
// process or class are not asked.
BOOL CALLBACK CollectMatching(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<Search*>(param);
  if (search->processId) {
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search->processId) return TRUE;
  }
  if (search->className && ClassName(window) != search->className) return TRUE;
  if (search->title && Text(window) != search->title) return TRUE;
  search->found.push_back(window);
  return TRUE;
}

BOOL CALLBACK CollectChild(HWND window, LPARAM param) {
  reinterpret_cast<std::vector<HWND>*>(param)->push_back(window);
  return TRUE;
}

}  // namespace

std::vector<HWND> FindWindows(const wchar_t* className, const wchar_t* title, DWORD processId) {
  Search search{className, title, processId, {}};
  EnumWindows(CollectMatching, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

namespace {

// Polls for the first visible matching window that also passes the check.
HWND WaitForVisible(const wchar_t* className, const wchar_t* title, DWORD timeoutMs, DWORD processId,
                    bool (*check)(HWND)) {
  const DWORD start = GetTickCount();
  for (;;) {
    for (HWND window : FindWindows(className, title, processId))
      if (IsWindowVisible(window) && check(window)) return window;
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is
    // 0x20, or 32 ms. As the test follows the search, a timeout of 0 still looks once.
    if (GetTickCount() - start >= timeoutMs) return nullptr;
    Sleep(50);
  }
}

}  // namespace

HWND WaitForWindow(const wchar_t* className, const wchar_t* title, DWORD timeoutMs, DWORD processId) {
  return WaitForVisible(className, title, timeoutMs, processId, [](HWND) { return true; });
}

// Hidden windows count here, unlike in WaitForWindow: a window that was hidden but not destroyed
// keeps this waiting.
bool WaitForNoWindow(const wchar_t* className, const wchar_t* title, DWORD timeoutMs, DWORD processId) {
  const DWORD start = GetTickCount();
  while (!FindWindows(className, title, processId).empty()) {
    if (GetTickCount() - start >= timeoutMs) return false;
    Sleep(50);
  }
  return true;
}

std::wstring Text(HWND window) {
  // WM_GETTEXT rather than GetWindowText, which does not read controls of other processes.
  const LRESULT length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
  // The size passed with WM_GETTEXT includes the terminating null, but the count it returns does
  // not, so the resize cuts off the null and whatever was not filled.
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  const LRESULT copied = SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(&text[0]));
  text.resize(static_cast<size_t>(copied));
  return text;
}

std::wstring ClassName(HWND window) {
  wchar_t name[256] = {};
  GetClassNameW(window, name, 256);
  return name;
}

HWND Item(HWND dialog, int id) {
  return GetDlgItem(dialog, id);
}

std::wstring ItemText(HWND dialog, int id) {
  HWND item = GetDlgItem(dialog, id);
  return item ? Text(item) : std::wstring();
}

// EnumChildWindows descends into children of children, so nested controls are in the list as well.
std::vector<HWND> Children(HWND window) {
  std::vector<HWND> children;
  EnumChildWindows(window, CollectChild, reinterpret_cast<LPARAM>(&children));
  return children;
}

void Click(HWND dialog, int id) {
  // A missing control makes this do nothing, so the caller notices only by the effect that fails
  // to come.
  if (HWND button = GetDlgItem(dialog, id)) PostMessageW(button, BM_CLICK, 0, 0);
}

void PostKey(HWND window, UINT vk) {
  PostMessageW(window, WM_KEYDOWN, vk, 1);
  // Bits 30 and 31 say that the key was down and is now going up; the low 1 is the repeat count.
  PostMessageW(window, WM_KEYUP, vk, 0xC0000001);
}

void PostMouseMove(HWND window, int x, int y) {
  PostMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
}

void PostMouseClick(HWND window, int x, int y) {
  // Coordinates are relative to the client area. wParam tells which buttons are held, so it is
  // MK_LBUTTON on the way down and 0 once released.
  PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  PostMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

void SendKey(UINT vk) {
  INPUT input[2] = {};
  input[0].type = input[1].type = INPUT_KEYBOARD;
  input[0].ki.wVk = input[1].ki.wVk = static_cast<WORD>(vk);
  input[1].ki.dwFlags = KEYEVENTF_KEYUP;
  // Press and release go in one call so that no other input can get between them.
  SendInput(2, input, sizeof(INPUT));
}

void SendMouseMoveBy(int dx, int dy) {
  INPUT input = {};
  input.type = INPUT_MOUSE;
  input.mi.dx = dx;
  input.mi.dy = dy;
  // Without MOUSEEVENTF_ABSOLUTE the values are a distance from the current position, not a place
  // on the screen.
  input.mi.dwFlags = MOUSEEVENTF_MOVE;
  SendInput(1, &input, sizeof(INPUT));
}

void SendMouseClick() {
  INPUT input[2] = {};
  input[0].type = input[1].type = INPUT_MOUSE;
  input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(2, input, sizeof(INPUT));
}

HWND WaitForMessageBox(const wchar_t* caption, DWORD timeoutMs, DWORD processId) {
  // Only a box with the message static counts: a dialog of the program under the same caption (a
  // question box) may still be on the screen for a moment after the click that answered it.
  return WaitForVisible(L"#32770", caption, timeoutMs, processId,
                        [](HWND box) { return GetDlgItem(box, 0xFFFF) != nullptr; });
}

std::wstring MessageBoxText(HWND box) {
  // The message of a standard box is its static control 0xFFFF.
  return ItemText(box, 0xFFFF);
}

namespace {

// Lets a unique_ptr give back a DC from GetDC; the window must be the one passed to GetDC, null
// for the screen.
struct DcRelease {
  HWND window;
  void operator()(HDC dc) const { ReleaseDC(window, dc); }
};

}  // namespace

bool WritePng(const std::wstring& path, const BYTE* bgrx, int width, int height) {
  FILE* file = _wfopen(path.c_str(), L"wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = false;
  // libpng reports an error by jumping back here with a nonzero result, which skips the block: ok
  // stays false, and the structures and the file are still released below.
  if (info && !setjmp(png_jmpbuf(png))) {
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<BYTE> row(static_cast<size_t>(width) * 3);
    for (int y = 0; y < height; ++y) {
      const BYTE* src = bgrx + static_cast<size_t>(y) * width * 4;
      for (int x = 0; x < width; ++x) {
        // Swaps BGRX to RGB and drops the fourth byte.
        row[x * 3 + 0] = src[x * 4 + 2];
        row[x * 3 + 1] = src[x * 4 + 1];
        row[x * 3 + 2] = src[x * 4 + 0];
      }
      png_write_row(png, row.data());
    }
    png_write_end(png, info);
    ok = true;
  }
  png_destroy_write_struct(&png, info ? &info : nullptr);
  fclose(file);
  return ok;
}

// Copies from the screen and not from the window itself, so anything lying over the window is in
// the picture. The vector stays empty on a failed step, which is what SaveScreenshot checks.
Capture CaptureScreen(HWND window) {
  Capture capture;
  RECT area = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  if (window && !GetWindowRect(window, &area)) return capture;
  const int width = area.right - area.left, height = area.bottom - area.top;
  if (width <= 0 || height <= 0) return capture;

  std::unique_ptr<std::remove_pointer_t<HDC>, DcRelease> screen(GetDC(nullptr), DcRelease{nullptr});
  HDC memory = CreateCompatibleDC(screen.get());
  BITMAPINFO format = {};
  format.bmiHeader.biSize = sizeof format.bmiHeader;
  format.bmiHeader.biWidth = width;
  // A negative height makes a top-down bitmap, so the bytes start with the top row. At 32 bits a
  // pixel the rows need no padding and can be copied in one piece.
  format.bmiHeader.biHeight = -height;
  format.bmiHeader.biPlanes = 1;
  format.bmiHeader.biBitCount = 32;
  format.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(memory, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap) {
    HGDIOBJ old = SelectObject(memory, bitmap);
    if (BitBlt(memory, 0, 0, width, height, screen.get(), area.left, area.top, SRCCOPY)) {
      // GDI may batch its drawing; the flush makes sure the copy has reached the bits before they
      // are read directly.
      GdiFlush();
      const BYTE* first = static_cast<const BYTE*>(bits);
      capture.bgrx.assign(first, first + static_cast<size_t>(width) * height * 4);
      capture.width = width;
      capture.height = height;
    }
    // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
    SelectObject(memory, old);
    DeleteObject(bitmap);
  }
  DeleteDC(memory);
  return capture;
}

bool SaveScreenshot(const std::wstring& pngPath, HWND window) {
  const Capture capture = CaptureScreen(window);
  return !capture.bgrx.empty() && WritePng(pngPath, capture.bgrx.data(), capture.width, capture.height);
}

COLORREF ScreenPixel(int x, int y) {
  HDC screen = GetDC(nullptr);
  const COLORREF bgr = GetPixel(screen, x, y);
  ReleaseDC(nullptr, screen);
  // GetPixel gives 0xBBGGRR; swapping the ends turns 0x60C020 into 0x20C060.
  return RGB(GetBValue(bgr), GetGValue(bgr), GetRValue(bgr));
}

std::vector<COLORREF> ResourceBitmap(const std::wstring& program, int id, int* width, int* height) {
  std::vector<COLORREF> pixels;
  // Loaded as data only, so none of the program's code runs and its resources can still be read.
  HMODULE module = LoadLibraryExW(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!module) return pixels;
  HBITMAP bitmap =
      static_cast<HBITMAP>(LoadImageW(module, MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  BITMAP info = {};
  if (bitmap && GetObjectW(bitmap, sizeof info, &info)) {
    *width = info.bmWidth;
    *height = info.bmHeight;
    BITMAPINFO format = {};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = info.bmWidth;
    format.bmiHeader.biHeight = -info.bmHeight;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    std::vector<DWORD> bgrx(static_cast<size_t>(info.bmWidth) * info.bmHeight);
    HDC screen = GetDC(nullptr);
    GetDIBits(screen, bitmap, 0, info.bmHeight, bgrx.data(), &format, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    // The bytes B, G, R, X read as a little-endian DWORD are 0xXXRRGGBB; the mask clears the
    // unused top byte.
    for (DWORD p : bgrx) pixels.push_back(p & 0xFFFFFF);
  }
  if (bitmap) DeleteObject(bitmap);
  FreeLibrary(module);
  return pixels;
}

}  // namespace uidriver
