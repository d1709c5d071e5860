// Runs against the Direct3D 8 of the machine (Wine's on a virtual display lists the desktop mode).
#include <windows.h>

#include <gtest/gtest.h>

#include "display_setup.h"

// Needs a working hardware device. No log is set, so the steps are not written anywhere, but a
// failing CreateD3D opens its message box and the run waits until someone closes it.
TEST(DisplaySetup, EnumeratesUsableModesSortedAndChoosesTheFirst) {
  DisplaySetup setup;
  ASSERT_EQ(0, setup.CreateD3D());
  ASSERT_GE(setup.adapterCount, 1);
  const AdapterModes& modes = setup.Current().modes;
  ASSERT_FALSE(modes.modes.empty());
  for (size_t i = 0; i < modes.modes.size(); ++i) {
    EXPECT_GE(modes.modes[i].width, kMinModeWidth);
    EXPECT_GE(modes.modes[i].height, kMinModeHeight);
    if (i > 0) {
      EXPECT_FALSE(CompareDisplayModes(modes.modes[i], modes.modes[i - 1]));
    }
  }
  EXPECT_EQ(0, modes.chosenMode);
  EXPECT_EQ(1, modes.multisampleSupported[0]);  // no multisampling is always possible
  EXPECT_EQ(modes.modes[0].width, setup.chosenMode.width);
  EXPECT_EQ(ChooseDepthFormat(modes), setup.chosenMode.depthFormat);
  EXPECT_STREQ(L"HAL", setup.Current().deviceName);

  // The desktop's own mode is among the choices.
  D3DDISPLAYMODE desktop;
  ASSERT_EQ(D3D_OK, setup.direct3D->GetAdapterDisplayMode(0, &desktop));
  // BitClass reduces the desktop format to 32 or 16, so another format of the same class may be
  // picked; that is why only the size is compared afterwards.
  setup.SelectDisplayMode(desktop.Width, desktop.Height, BitClass(desktop.Format), 0);
  EXPECT_EQ(static_cast<int>(desktop.Width), setup.chosenMode.width);
  EXPECT_EQ(static_cast<int>(desktop.Height), setup.chosenMode.height);
  setup.ReleaseD3D();
}

// Asks D3DErrorText directly, because ShowD3DError would open a box. E_FAIL has no text of its own
// and takes the default.
TEST(ShowD3DError, TextsByCode) {
  EXPECT_STREQ("Could not find any compatible Direct3D\ndevices.", D3DErrorText(kErrorNoCompatibleDevices));
  EXPECT_STREQ("Not enough video memory.", D3DErrorText(D3DERR_OUTOFVIDEOMEMORY));
  EXPECT_STREQ("Generic application error.", D3DErrorText(E_FAIL));
}
