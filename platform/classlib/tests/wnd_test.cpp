/*
 * Exercises CWnd on real windows: creation, subclassing, reflection, pre-translation and the
 * message-pumping wait. RecordingWnd and CountingWnd override the virtual hooks to note what
 * reaches them, then pass window messages on to the base so that the normal routing still runs.
 * The tests compare those records with the state of the handle map. The wait test adds a second
 * thread, which posts messages in step with their dispatch on the test's own thread.
 */
#include "wnd.h"
#include "app.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Records the messages its window sees and the notifications reflected to it.
class RecordingWnd : public CWnd {
 public:
  std::vector<UINT> messages;
  std::vector<UINT> reflected;
  BOOL handlePreTranslate = FALSE;
  int preTranslated = 0;
  bool destroyed = false;

  BOOL PreTranslateMessage(MSG*) override {
    ++preTranslated;
    return handlePreTranslate;
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Recorded before the base runs, so a message is noted even if handling it changes the
    // object's state.
    messages.push_back(message);
    return CWnd::WindowProc(message, wParam, lParam);
  }
  BOOL OnChildNotify(UINT message, WPARAM, LPARAM, LRESULT* result) override {
    reflected.push_back(message);
    *result = 77;
    // TRUE with 77 in the result lets a test tell this answer from the parent's default one.
    return TRUE;
  }
  void PostNcDestroy() override { destroyed = true; }
};

bool Saw(const std::vector<UINT>& messages, UINT message) {
  for (UINT m : messages)
    if (m == message) return true;
  return false;
}

TEST(CWndTest, CreatedWindowRoutesEveryMessageFromTheFirstAndLeavesTheMapAtDestruction) {
  RecordingWnd window;
  ASSERT_TRUE(window.CreateEx(0, "STATIC", "x", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
  EXPECT_TRUE(Saw(window.messages, WM_NCCREATE));
  EXPECT_TRUE(Saw(window.messages, WM_CREATE));
  EXPECT_EQ(&window, CWnd::FromHandlePermanent(window.m_hWnd));
  // Destruction clears m_hWnd, so the handle is kept here for the last lookup in the map.
  HWND handle = window.m_hWnd;
  EXPECT_TRUE(window.DestroyWindow());
  EXPECT_TRUE(Saw(window.messages, WM_NCDESTROY));
  EXPECT_TRUE(window.destroyed);
  EXPECT_EQ(nullptr, window.m_hWnd);
  EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(handle));
}

TEST(CWndTest, SubclassRoutesAndUnsubclassRestoresTheProcedure) {
  HWND raw = CreateWindowExA(0, "STATIC", "y", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(nullptr, raw);
  const LONG_PTR original = GetWindowLongPtrA(raw, GWLP_WNDPROC);
  RecordingWnd window;
  ASSERT_TRUE(window.SubclassWindow(raw));
  // The temporary is refused by Attach because the window is already in the map. It holds no
  // handle, so its destructor leaves the window alone.
  EXPECT_FALSE(RecordingWnd().SubclassWindow(raw));  // one object per window
  window.SendMessage(WM_USER + 5);
  EXPECT_TRUE(Saw(window.messages, WM_USER + 5));
  EXPECT_EQ(raw, window.UnsubclassWindow());
  EXPECT_EQ(original, GetWindowLongPtrA(raw, GWLP_WNDPROC));
  // After the unsubclassing the object no longer owns the window, so the test destroys it.
  DestroyWindow(raw);
}

TEST(CWndTest, ParentReflectsNotificationsToTheChildObject) {
  RecordingWnd parent, child;
  ASSERT_TRUE(parent.CreateEx(0, "STATIC", "p", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
  ASSERT_TRUE(child.CreateEx(0, "BUTTON", "c", WS_CHILD, 0, 0, 20, 20, parent.m_hWnd,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(42))));
  // The parent's WindowProc takes the child's handle from lParam, finds the child object in the
  // map and returns the 77 its OnChildNotify set.
  const LRESULT result =
      parent.SendMessage(WM_COMMAND, MAKEWPARAM(42, BN_CLICKED), reinterpret_cast<LPARAM>(child.m_hWnd));
  EXPECT_EQ(77, result);
  ASSERT_EQ(1u, child.reflected.size());
  EXPECT_EQ(static_cast<UINT>(WM_COMMAND), child.reflected[0]);
  // Destroying a parent destroys its child windows, and the child object learns of it through its
  // own WM_NCDESTROY.
  parent.DestroyWindow();
  EXPECT_TRUE(child.destroyed);
}

TEST(CWndTest, PreTranslateWalksFromTheWindowUpAndStopsAtTheFirstTaker) {
  RecordingWnd parent, child;
  ASSERT_TRUE(parent.CreateEx(0, "STATIC", "p", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
  ASSERT_TRUE(child.CreateEx(0, "STATIC", "c", WS_CHILD, 0, 0, 20, 20, parent.m_hWnd, nullptr));
  MSG message = {};
  message.hwnd = child.m_hWnd;
  message.message = WM_KEYDOWN;
  // With no stop window and no taker, both windows are asked once.
  EXPECT_FALSE(AfxWalkPreTranslate(nullptr, &message));
  EXPECT_EQ(1, child.preTranslated);
  EXPECT_EQ(1, parent.preTranslated);
  parent.handlePreTranslate = TRUE;
  // The child declines and the parent takes it, so both counts become 2.
  EXPECT_TRUE(AfxWalkPreTranslate(nullptr, &message));
  child.handlePreTranslate = TRUE;
  // The child takes it first: its count becomes 3 while the parent's stays at 2.
  EXPECT_TRUE(AfxWalkPreTranslate(nullptr, &message));
  EXPECT_EQ(3, child.preTranslated);
  EXPECT_EQ(2, parent.preTranslated);
  // The walk ends at the stop window even when more windows lie above it.
  child.handlePreTranslate = FALSE;
  EXPECT_FALSE(AfxWalkPreTranslate(child.m_hWnd, &message));
  EXPECT_EQ(2, parent.preTranslated);
  parent.DestroyWindow();
}

}  // namespace

namespace {

// Counts the messages its window gets, and signals `counted` at each.
class CountingWnd : public CWnd {
 public:
  int seen = 0;
  // An auto-reset event: one signal releases one wait, which keeps the posting thread in step with
  // the dispatched messages.
  HANDLE counted = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  ~CountingWnd() override { CloseHandle(counted); }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_APP) {
      ++seen;
      SetEvent(counted);
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

struct PostTarget {
  CountingWnd* window;
  HANDLE done;
};

// Posts each message once the one before was dispatched and signals after the last, so that every
// message comes while the wait runs, however the threads are scheduled. A wait that does not
// dispatch leaves the posts unanswered until their time runs out.
DWORD WINAPI PostThenSignal(void* argument) {
  const auto* target = static_cast<PostTarget*>(argument);
  for (int i = 0; i < 3; ++i) {
    PostMessageA(target->window->m_hWnd, WM_APP, 0, 0);
    // On a timeout the loop ends but `done` is still signalled below, so the waiting test fails on
    // its count instead of hanging.
    if (WaitForSingleObject(target->window->counted, 10000) != WAIT_OBJECT_0) break;
  }
  SetEvent(target->done);
  return 0;
}

TEST(AfxWaitWithMessagesTest, DispatchesTheThreadsMessagesUntilTheObjectIsSignalled) {
  CountingWnd window;
  ASSERT_TRUE(window.CreateEx(0, "STATIC", "w", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  // Manual reset, so the event is still signalled for the check that follows the wait.
  HANDLE done = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  PostTarget target{&window, done};
  HANDLE thread = CreateThread(nullptr, 0, PostThenSignal, &target, 0, nullptr);
  AfxWaitWithMessages(done);
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(done, 0));
  EXPECT_EQ(3, window.seen);
  // The thread reads `target` and `window` from this stack frame and signals `done` before it
  // ends, so it must finish before the handles are closed and the frame goes.
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  CloseHandle(done);
  window.DestroyWindow();
}

}  // namespace
