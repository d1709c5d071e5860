// zentrel.scr run full screen for a few hundred milliseconds of frames and ended by a key, as a user
// ends it; device_release_test.sh runs this under Wine's Direct3D 8 trace and reads what the
// program's shutdown did with its device.
#include <windows.h>

#include <gtest/gtest.h>

#include "uidriver.h"
#include "zentrel_launch.h"

namespace {

constexpr const wchar_t* kSaverClass = L"Zentrel 3D SS";

TEST(DeviceRelease, AFullScreenRunEndedByAKey) {
  ResetSettingsKey();
  RunningZentrel saver(L"/s");
  HWND window = uidriver::WaitForWindow(kSaverClass, kSaverClass, 20000, saver.process.Id());
  ASSERT_NE(nullptr, window);
  // Frames enough for the camera to have moved and the scene to have drawn every pass.
  ASSERT_TRUE(WaitUntil([&] { return FramesPresented(window) >= 10; }, 30000));
  uidriver::PostKey(window, 'A');
  EXPECT_TRUE(saver.EndsCleanly(20000));
}

}  // namespace
