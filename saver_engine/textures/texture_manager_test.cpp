#include "texture_manager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

// Natively a texture is a record of how the recording device made it.
struct IDirect3DTexture8 {
  int size;
  uint32_t format;
};
struct IDirect3DSurface8 {
  int width, height;
};

namespace {

class RecordingDevice : public TextureDevice {
 public:
  int MaxTextureWidth() override { return maxWidth; }
  bool CanMakeTexture(uint32_t backBuffer, uint32_t format) override {
    calls.push_back("Check " + Format(format) + " on " + std::to_string(backBuffer));
    for (uint32_t f : supported)
      if (f == format) return true;
    return false;
  }
  int32_t CreateTextureFromImage(const void*, size_t, int size, uint32_t format,
                                 IDirect3DTexture8** out) override {
    calls.push_back("FromImage " + std::to_string(size) + " " + Format(format));
    if (failures > 0) {
      --failures;
      return failure;
    }
    textures.push_back(std::make_unique<IDirect3DTexture8>(IDirect3DTexture8{size, format}));
    *out = textures.back().get();
    return 0;
  }
  int32_t CreateBlank(int width, int height, int kind, uint32_t format, IDirect3DTexture8** texture,
                      IDirect3DSurface8** depth) override {
    calls.push_back("Blank " + std::to_string(width) + "x" + std::to_string(height) + " kind " +
                    std::to_string(kind) + " " + Format(format));
    if (failures > 0) {
      --failures;
      return failure;
    }
    if (kind == kTextureDepthSurface) {
      surfaces.push_back(std::make_unique<IDirect3DSurface8>(IDirect3DSurface8{width, height}));
      *depth = surfaces.back().get();
    } else {
      textures.push_back(std::make_unique<IDirect3DTexture8>(IDirect3DTexture8{width, format}));
      *texture = textures.back().get();
    }
    return 0;
  }
  void SetTexture(int stage, IDirect3DTexture8* texture) override { bound.push_back({stage, texture}); }
  void ReleaseTexture(IDirect3DTexture8*) override { calls.push_back("ReleaseTexture"); }
  void ReleaseSurface(IDirect3DSurface8*) override { calls.push_back("ReleaseSurface"); }
  void ShowWarning(const char* text) override { warnings.push_back(text); }

  static std::string Format(uint32_t format) {
    if (format > 0xFFFF) return std::string(reinterpret_cast<const char*>(&format), 4);
    return std::to_string(format);
  }

  int maxWidth = 2048;
  std::vector<uint32_t> supported;
  int failures = 0;
  int32_t failure = static_cast<int32_t>(0x8876086C);  // D3DERR_INVALIDCALL
  std::vector<std::string> calls;
  std::vector<std::string> warnings;
  struct Bind {
    int stage;
    IDirect3DTexture8* texture;
  };
  std::vector<Bind> bound;
  std::vector<std::unique_ptr<IDirect3DTexture8>> textures;
  std::vector<std::unique_ptr<IDirect3DSurface8>> surfaces;
};

const char kImage[] = "image bytes";

class TextureManagerTest : public ::testing::Test {
 protected:
  void Start(std::vector<uint32_t> supported) {
    device.supported = std::move(supported);
    manager->Init(&device, 22);
    device.calls.clear();
  }
  TextureRef Load(const char* name, const char* folder = "Texture\\", bool reuse = false) {
    return manager->LoadTextureFromMemory(kImage, sizeof kImage, name, folder, reuse);
  }
  RecordingDevice device;
  // A thousand slots of two names each: keep the table off the stack.
  std::unique_ptr<TextureManager> manager = std::make_unique<TextureManager>();
};

TEST_F(TextureManagerTest, InitProbesFallbackThenCompressedFormatsInOrder) {
  device.supported = {kTexFormatDxt1, kTexFormatDxt5};
  manager->Init(&device, 22);
  EXPECT_EQ((std::vector<std::string>{"Check 25 on 22", "Check DXT3 on 22", "Check DXT2 on 22",
                                      "Check DXT1 on 22"}),
            device.calls);
  EXPECT_TRUE(manager->compressionSupported());
  EXPECT_EQ(kTexFormatDxt1, manager->compressedFormat());
  EXPECT_EQ(kTexFormatR5G6B5, manager->fallbackFormat());
}

TEST_F(TextureManagerTest, FallbackIsA1R5G5B5WhenTheDeviceMakesIt) {
  Start({kTexFormatA1R5G5B5});
  EXPECT_EQ(kTexFormatA1R5G5B5, manager->fallbackFormat());
  EXPECT_FALSE(manager->compressionSupported());
}

TEST_F(TextureManagerTest, AlphaNamesStayUncompressed) {
  Start({kTexFormatDxt3});
  struct Case {
    const char* name;
    const char* format;
  } cases[] = {{"grass.JPG", "DXT3"}, {"sky.tga", "0"},     {"leaf.TGA", "0"}, {"flowers", "0"},
               {"GLASS", "0"},        {"rock.bmp", "DXT3"}, {"x", "DXT3"}};
  for (const Case& c : cases) {
    device.calls.clear();
    Load(c.name);
    EXPECT_EQ(std::string("FromImage 0 ") + c.format, device.calls.at(0)) << c.name;
  }
}

TEST_F(TextureManagerTest, WithoutCompressionTheFileFormatIsKept) {
  Start({});
  Load("grass.JPG");
  EXPECT_EQ((std::vector<std::string>{"FromImage 0 0"}), device.calls);
  Start({kTexFormatDxt1});
  manager->compressionWanted = 0;
  Load("grass.JPG");
  EXPECT_EQ((std::vector<std::string>{"FromImage 0 0"}), device.calls);
}

TEST_F(TextureManagerTest, ReuseReturnsTheSameSlotAndMakesOneTexture) {
  Start({});
  TextureRef a = Load("stone.JPG", "Texture\\", true);
  TextureRef b = Load("stone.JPG", "Texture\\", true);
  TextureRef other = Load("stone.JPG", "Other\\", true);
  TextureRef caseDiffers = Load("Stone.JPG", "Texture\\", true);
  EXPECT_EQ(0, a.slot);
  EXPECT_EQ(0, b.slot);
  EXPECT_EQ(1, other.slot);
  EXPECT_EQ(2, caseDiffers.slot);
  EXPECT_EQ(3u, device.textures.size());
  TextureRef again = Load("stone.JPG", "Texture\\", false);
  EXPECT_EQ(3, again.slot);
  EXPECT_STREQ("stone.JPG", again.name);
  EXPECT_STREQ("Texture\\", again.folder);
}

TEST_F(TextureManagerTest, FailureRetriesSmallerInTheFallbackFormat) {
  Start({kTexFormatDxt3, kTexFormatA1R5G5B5});
  device.maxWidth = 128;
  manager->Init(&device, 22);
  device.calls.clear();
  device.failures = 1;
  TextureRef ref = Load("big.JPG");
  EXPECT_EQ((std::vector<std::string>{"FromImage 0 DXT3", "FromImage 128 25"}), device.calls);
  EXPECT_EQ(1, manager->Slot(ref.slot)->loaded);
  EXPECT_EQ(128, manager->GetTexture(ref.slot)->size);
  EXPECT_TRUE(device.warnings.empty());
}

TEST_F(TextureManagerTest, TwoFailuresWarnOnceAndKeepAnEmptySlot) {
  Start({});
  struct Case {
    int32_t error;
    const char* text;
  } cases[] = {
      {static_cast<int32_t>(0x8876017C),
       "Not enought video memory to load sun.JPG. There why some objects will be white color."},
      {static_cast<int32_t>(0x8876086C),
       "Texture sun.JPG not loaded. There why some objects will be white color."},
  };
  for (const Case& c : cases) {
    device.warnings.clear();
    device.failures = 2;
    device.failure = c.error;
    TextureRef ref = Load("sun.JPG");
    ASSERT_GE(ref.slot, 0);
    EXPECT_EQ(0, manager->Slot(ref.slot)->loaded);
    EXPECT_EQ(nullptr, manager->GetTexture(ref.slot));
    EXPECT_EQ(std::vector<std::string>{c.text}, device.warnings);
    // Binding a failed load binds no texture.
    device.bound.clear();
    manager->BindTexture(0, ref);
    ASSERT_EQ(1u, device.bound.size());
    EXPECT_EQ(nullptr, device.bound[0].texture);
  }
}

TEST_F(TextureManagerTest, QuietShowsNoBox) {
  Start({});
  manager->quiet = 1;
  device.failures = 2;
  Load("sun.JPG");
  EXPECT_TRUE(device.warnings.empty());
}

TEST_F(TextureManagerTest, BindBySlotWithinStagesAndSlotsInUse) {
  Start({});
  TextureRef ref = Load("a.JPG");
  TextureRef none;
  TextureRef outside;
  outside.slot = 1;
  TextureRef negative;
  negative.slot = -2;
  manager->BindTexture(3, ref);
  manager->BindTexture(7, ref);
  manager->BindTexture(8, ref);
  manager->BindTexture(-1, ref);
  manager->BindTexture(1, none);
  manager->BindTexture(0, outside);
  manager->BindTexture(0, negative);
  ASSERT_EQ(3u, device.bound.size());
  EXPECT_EQ(3, device.bound[0].stage);
  EXPECT_EQ(manager->GetTexture(0), device.bound[0].texture);
  EXPECT_EQ(7, device.bound[1].stage);
  EXPECT_EQ(1, device.bound[2].stage);
  EXPECT_EQ(nullptr, device.bound[2].texture);
}

TEST_F(TextureManagerTest, FullTableHandsOutNoSlotAndWarns) {
  Start({});
  manager->quiet = 1;
  for (int i = 0; i < kTextureSlotCount; ++i) ASSERT_EQ(i, Load("t.JPG").slot);
  manager->quiet = 0;
  device.calls.clear();
  TextureRef ref = Load("last.JPG");
  EXPECT_EQ(-1, ref.slot);
  EXPECT_STREQ("last.JPG", ref.name);
  EXPECT_TRUE(device.calls.empty());
  EXPECT_EQ(1u, device.warnings.size());
  EXPECT_EQ(kTextureSlotCount, manager->slotCount());
  // Reuse still finds names already in the table.
  EXPECT_EQ(0, Load("t.JPG", "Texture\\", true).slot);
  EXPECT_EQ(-1, manager->CreateBlankTexture(64, 64, kTextureManaged, false).slot);
}

TEST_F(TextureManagerTest, LongNamesAreCutToTheField) {
  Start({});
  const std::string longName(300, 'n');
  const std::string longFolder(200, 'f');
  TextureRef ref = Load(longName.c_str(), longFolder.c_str());
  EXPECT_EQ(std::string(127, 'n'), ref.name);
  EXPECT_EQ(std::string(127, 'f'), ref.folder);
  EXPECT_EQ(std::string(127, 'n'), manager->Slot(ref.slot)->name);
  EXPECT_EQ(ref.slot, Load(longName.c_str(), longFolder.c_str(), true).slot);
  Load(nullptr, nullptr);
  EXPECT_STREQ("", manager->Slot(1)->name);
}

TEST_F(TextureManagerTest, NoDeviceGivesAnEmptyReferenceWithTheName) {
  TextureRef ref = manager->LoadTextureFromMemory(kImage, sizeof kImage, "a.JPG", "Texture\\", false);
  EXPECT_EQ(-1, ref.slot);
  EXPECT_STREQ("a.JPG", ref.name);
  EXPECT_EQ(0, manager->slotCount());
  manager->BindTexture(0, ref);
  EXPECT_TRUE(device.bound.empty());
}

TEST_F(TextureManagerTest, ReleaseAllReleasesLoadedObjectsAndKeepsTheTable) {
  Start({});
  Load("a.JPG");
  device.failures = 2;
  manager->quiet = 1;
  Load("b.JPG");
  manager->CreateBlankTexture(64, 64, kTextureDepthSurface, false);
  device.calls.clear();
  manager->ReleaseAllTextures();
  EXPECT_EQ((std::vector<std::string>{"ReleaseTexture", "ReleaseSurface"}), device.calls);
  EXPECT_EQ(3, manager->slotCount());
  EXPECT_STREQ("b.JPG", manager->Slot(1)->name);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(0, manager->Slot(i)->loaded);
  device.calls.clear();
  manager->ReleaseAllTextures();
  EXPECT_TRUE(device.calls.empty());
}

TEST_F(TextureManagerTest, BlankTexturesOfEachKind) {
  Start({});
  TextureRef managed = manager->CreateBlankTexture(256, 128, kTextureManaged, false);
  TextureRef target = manager->CreateBlankTexture(512, 512, kTextureRenderTarget, false);
  TextureRef depth = manager->CreateBlankTexture(512, 512, kTextureDepthSurface, false);
  EXPECT_EQ((std::vector<std::string>{"Blank 256x128 kind 0 22", "Blank 512x512 kind 1 22",
                                      "Blank 512x512 kind 2 80"}),
            device.calls);
  EXPECT_EQ(0, managed.slot);
  EXPECT_EQ(2, depth.slot);
  EXPECT_EQ(1, manager->Slot(target.slot)->loaded);
  EXPECT_EQ(0, manager->Slot(target.slot)->fromMemory);
  EXPECT_NE(nullptr, manager->Slot(depth.slot)->depthSurface);
}

TEST_F(TextureManagerTest, BlankReuseMatchesKindAndSizeAndDepthMayBeLarger) {
  Start({});
  manager->CreateBlankTexture(256, 256, kTextureRenderTarget, false);
  manager->CreateBlankTexture(512, 512, kTextureDepthSurface, false);
  EXPECT_EQ(0, manager->CreateBlankTexture(256, 256, kTextureRenderTarget, true).slot);
  EXPECT_EQ(2, manager->CreateBlankTexture(128, 128, kTextureRenderTarget, true).slot);
  EXPECT_EQ(1, manager->CreateBlankTexture(256, 300, kTextureDepthSurface, true).slot);
  EXPECT_EQ(3, manager->CreateBlankTexture(1024, 512, kTextureDepthSurface, true).slot);
  EXPECT_EQ(-1, manager->CreateBlankTexture(16, 16, 3, false).slot);
}

TEST_F(TextureManagerTest, BlankRetryIsASmallSquare) {
  Start({});
  device.failures = 1;
  TextureRef ref = manager->CreateBlankTexture(1024, 512, kTextureManaged, false);
  EXPECT_EQ((std::vector<std::string>{"Blank 1024x512 kind 0 22", "Blank 128x128 kind 0 22"}), device.calls);
  EXPECT_EQ(1, manager->Slot(ref.slot)->loaded);
}

TEST_F(TextureManagerTest, DefaultPoolObjectsAreRemadeAfterAReset) {
  Start({});
  Load("a.JPG");
  manager->CreateBlankTexture(256, 256, kTextureRenderTarget, false);
  manager->CreateBlankTexture(256, 256, kTextureDepthSurface, false);
  device.calls.clear();
  manager->ReleaseDefaultPoolTextures();
  EXPECT_EQ((std::vector<std::string>{"ReleaseTexture", "ReleaseSurface"}), device.calls);
  EXPECT_EQ(1, manager->Slot(0)->loaded);
  device.calls.clear();
  manager->RecreateDefaultPoolTextures();
  EXPECT_EQ((std::vector<std::string>{"Blank 256x256 kind 1 22", "Blank 256x256 kind 2 80"}), device.calls);
  EXPECT_EQ(1, manager->Slot(1)->loaded);
  EXPECT_EQ(1, manager->Slot(2)->loaded);
}

TEST_F(TextureManagerTest, ReleaseOneSlotRefusesSlotsOutsideTheTable) {
  Start({});
  Load("a.JPG");
  manager->ReleaseTexture(-1);
  manager->ReleaseTexture(1);
  manager->ReleaseTexture(1000);
  EXPECT_TRUE(device.calls.size() == 1);
  manager->ReleaseTexture(0);
  EXPECT_EQ("ReleaseTexture", device.calls.back());
  EXPECT_EQ(nullptr, manager->GetTexture(0));
  EXPECT_EQ(nullptr, manager->GetTexture(5000));
}

TEST(TextureNames, AlphaRuleLooksAtTheLastCharacter) {
  EXPECT_TRUE(TextureNameHasAlpha("a.tga"));
  EXPECT_TRUE(TextureNameHasAlpha("LEAVES"));
  EXPECT_FALSE(TextureNameHasAlpha("a.JPG"));
  EXPECT_FALSE(TextureNameHasAlpha(""));
  EXPECT_FALSE(TextureNameHasAlpha(nullptr));
}

}  // namespace
