/*
 * Runs the texture table against a recording device and compares the text log of device calls, so
 * the tests pin which objects are made, in what order, size and format, rather than pixels. Start
 * gives the device its accepted formats, runs Init and empties the log, so later comparisons see
 * just the step under test. Failures are queued by count in device.failures, and warning texts are
 * caught in a vector. Slots are appended from 0 in a fresh table for each test, which is where the
 * expected slot numbers come from.
 */
#include "texture_manager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "media_archive.h"
#include "rar_writer.h"
#include "recording_render_device.h"

namespace {

// Not picture data: the loads succeed with it, so nothing here depends on decoding. sizeof counts
// the terminator too, so 12 bytes are passed.
const char kImage[] = "image bytes";

class TextureManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    manager->showWarning = [this](const char* text) { warnings.push_back(text); };
  }
  // The formats must be in place before Init, which probes them; clearing the log afterwards drops
  // those probes. A second Start in one test keeps the table and the device's objects, so
  // numbering goes on from t1 to t2.
  void Start(std::vector<uint32_t> supported) {
    device.textureFormats = std::move(supported);
    manager->Init(&device, 22);
    device.log.clear();
  }
  // With reuse off by default, loading the same name again takes a new slot.
  TextureRef Load(const char* name, const char* folder = "Texture\\", bool reuse = false) {
    return manager->LoadTextureFromMemory(kImage, sizeof kImage, name, folder, reuse);
  }
  // Declared before manager and so destroyed after it: the table keeps a pointer to this device
  // and holds objects made by it.
  RecordingRenderDevice device;
  std::vector<std::string> warnings;
  // A thousand slots of two names each: keep the table off the stack.
  std::unique_ptr<TextureManager> manager = std::make_unique<TextureManager>();
};

TEST_F(TextureManagerTest, InitProbesFallbackThenCompressedFormatsInOrder) {
  device.textureFormats = {kFormatDxt1, kFormatDxt5};
  manager->Init(&device, 22);
  // The device also accepts DXT5, yet Init does not ask for it. DXT3 and DXT2 are refused, which
  // leaves DXT1, and the refusal of 25 keeps the fall-back at its initial R5G6B5.
  EXPECT_EQ((std::vector<std::string>{"CanMakeTexture 25 on 22", "CanMakeTexture DXT3 on 22",
                                      "CanMakeTexture DXT2 on 22", "CanMakeTexture DXT1 on 22"}),
            device.log);
  EXPECT_TRUE(manager->compressionSupported());
  EXPECT_EQ(kFormatDxt1, manager->compressedFormat());
  EXPECT_EQ(kFormatR5G6B5, manager->fallbackFormat());
}

TEST_F(TextureManagerTest, FallbackIsA1R5G5B5WhenTheDeviceMakesIt) {
  Start({kFormatA1R5G5B5});
  EXPECT_EQ(kFormatA1R5G5B5, manager->fallbackFormat());
  // A1R5G5B5 changes the fall-back alone; it does not count as a compressed format.
  EXPECT_FALSE(manager->compressionSupported());
}

TEST_F(TextureManagerTest, AlphaNamesStayUncompressed) {
  Start({kFormatDxt3});
  struct Case {
    const char* name;
    // The logged format argument: "0" asks for no particular format. "flowers" and "GLASS" get it
    // without any extension, because just the last letter counts.
    const char* format;
  } cases[] = {{"grass.JPG", "DXT3"}, {"sky.tga", "0"},     {"leaf.TGA", "0"}, {"flowers", "0"},
               {"GLASS", "0"},        {"rock.bmp", "DXT3"}, {"x", "DXT3"}};
  for (const Case& c : cases) {
    device.log.clear();
    Load(c.name);
    // The new texture is already in device.textures when this string is built, so its size is the
    // number of this load: t1 for the first case, t2 for the second.
    EXPECT_EQ(std::string("CreateTextureFromImage 0 ") + c.format + " -> t" +
                  std::to_string(device.textures.size()),
              device.log.at(0))
        << c.name;
  }
}

TEST_F(TextureManagerTest, WithoutCompressionTheFileFormatIsKept) {
  Start({});
  Load("grass.JPG");
  EXPECT_EQ((std::vector<std::string>{"CreateTextureFromImage 0 0 -> t1"}), device.log);
  Start({kFormatDxt1});
  // Set after Init and still obeyed, so the wish is looked at when a texture is loaded; DXT1
  // remains supported but is not used.
  manager->compressionWanted = 0;
  Load("grass.JPG");
  EXPECT_EQ((std::vector<std::string>{"CreateTextureFromImage 0 0 -> t2"}), device.log);
}

TEST_F(TextureManagerTest, ReuseReturnsTheSameSlotAndMakesOneTexture) {
  Start({});
  // Reuse matches name and folder together and minds the case of letters. Four loads with reuse
  // therefore give slots 0, 0, 1 and 2 and three device textures.
  TextureRef a = Load("stone.JPG", "Texture\\", true);
  TextureRef b = Load("stone.JPG", "Texture\\", true);
  TextureRef other = Load("stone.JPG", "Other\\", true);
  TextureRef caseDiffers = Load("Stone.JPG", "Texture\\", true);
  EXPECT_EQ(0, a.slot);
  EXPECT_EQ(0, b.slot);
  EXPECT_EQ(1, other.slot);
  EXPECT_EQ(2, caseDiffers.slot);
  EXPECT_EQ(3u, device.textures.size());
  // Without reuse the table is not searched: the same name and folder get slot 3 and a texture of
  // their own.
  TextureRef again = Load("stone.JPG", "Texture\\", false);
  EXPECT_EQ(3, again.slot);
  EXPECT_STREQ("stone.JPG", again.name);
  EXPECT_STREQ("Texture\\", again.folder);
}

TEST_F(TextureManagerTest, ArchivePicturesLoadByFolderAndName) {
  Start({});
  RarWriter writer;
  writer.AddFile("Texture\\Terra\\soil.jpg", {'s', 'o', 'i', 'l'});
  const MediaArchive media{{writer.Bytes().data(), static_cast<uint32_t>(writer.Bytes().size()), 0}, nullptr};
  TextureRef soil;
  // The entry was stored with backslashes and is asked for with forward slashes, so the lookup
  // must treat them alike. The reference keeps the folder as the caller wrote it.
  ASSERT_TRUE(manager->LoadTextureFromArchive(media, "Texture/Terra/", "soil.jpg", &soil));
  EXPECT_EQ(0, soil.slot);
  EXPECT_STREQ("soil.jpg", soil.name);
  EXPECT_STREQ("Texture/Terra/", soil.folder);
  ASSERT_EQ(1u, device.textures.size());
  EXPECT_EQ("soil", device.textures[0]->image);
  // A picture the archive lacks leaves the reference as it was.
  TextureRef kept = soil;
  EXPECT_FALSE(manager->LoadTextureFromArchive(media, "Texture/Terra/", "rock.jpg", &kept));
  EXPECT_EQ(0, kept.slot);
  EXPECT_STREQ("soil.jpg", kept.name);
  EXPECT_EQ(1u, device.textures.size());
}

TEST_F(TextureManagerTest, FailureRetriesSmallerInTheFallbackFormat) {
  Start({kFormatDxt3, kFormatA1R5G5B5});
  device.maxTextureWidth = 128;
  // Init runs again with the width limit in place, and the log is emptied again to drop the
  // repeated probes.
  manager->Init(&device, 22);
  device.log.clear();
  // One queued failure uses up the full-size DXT3 attempt; the retry at 128 in the fall-back
  // format 25 then succeeds, so no warning is due.
  device.failures = 1;
  TextureRef ref = Load("big.JPG");
  EXPECT_EQ((std::vector<std::string>{"CreateTextureFromImage 0 DXT3 failed",
                                      "CreateTextureFromImage 128 25 -> t1"}),
            device.log);
  EXPECT_EQ(1, manager->Slot(ref.slot)->loaded);
  EXPECT_EQ(128, manager->GetTexture(ref.slot)->width);
  EXPECT_TRUE(warnings.empty());
}

TEST_F(TextureManagerTest, TwoFailuresWarnOnceAndKeepAnEmptySlot) {
  Start({});
  struct Case {
    // These codes have the top bit set and do not fit int32_t as literals, so the braces need the
    // cast.
    int32_t error;
    const char* text;
  } cases[] = {
      {static_cast<int32_t>(0x8876017C),
       "Not enought video memory to load sun.JPG. There why some objects will be white color."},
      {static_cast<int32_t>(0x8876086C),
       "Texture sun.JPG not loaded. There why some objects will be white color."},
  };
  for (const Case& c : cases) {
    warnings.clear();
    // Both the first attempt and the retry must fail before a warning appears. The error code then
    // selects the text, and the vector comparison proves there was one box, not two.
    device.failures = 2;
    device.failure = c.error;
    TextureRef ref = Load("sun.JPG");
    // A failed load still takes a slot, and the Slot lookups below need a valid index.
    ASSERT_GE(ref.slot, 0);
    EXPECT_EQ(0, manager->Slot(ref.slot)->loaded);
    EXPECT_EQ(nullptr, manager->GetTexture(ref.slot));
    EXPECT_EQ(std::vector<std::string>{c.text}, warnings);
    // Binding a failed load binds no texture.
    device.log.clear();
    manager->BindTexture(0, ref);
    EXPECT_EQ(std::vector<std::string>{"SetTexture 0 t-"}, device.log);
  }
}

TEST_F(TextureManagerTest, QuietShowsNoBox) {
  Start({});
  manager->quiet = 1;
  device.failures = 2;
  Load("sun.JPG");
  EXPECT_TRUE(warnings.empty());
}

TEST_F(TextureManagerTest, BindBySlotWithinStagesAndSlotsInUse) {
  Start({});
  TextureRef ref = Load("a.JPG");
  TextureRef none;
  TextureRef outside;
  // One slot is in use, so index 1 is the first one past the end.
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
  // Three of the seven calls get through. Stages 0 to 7 are accepted, 8 and -1 are dropped; slot
  // -1 unbinds the stage, whereas -2 and the unused slot 1 leave the device untouched.
  EXPECT_EQ((std::vector<std::string>{"SetTexture 3 t1", "SetTexture 7 t1", "SetTexture 1 t-"}),
            device.Calls("SetTexture"));
  EXPECT_EQ(manager->GetTexture(0), device.boundTextures[7]);
}

TEST_F(TextureManagerTest, FullTableHandsOutNoSlotAndWarns) {
  Start({});
  manager->quiet = 1;
  for (int i = 0; i < kTextureSlotCount; ++i) ASSERT_EQ(i, Load("t.JPG").slot);
  manager->quiet = 0;
  device.log.clear();
  TextureRef ref = Load("last.JPG");
  EXPECT_EQ(-1, ref.slot);
  EXPECT_STREQ("last.JPG", ref.name);
  // The slot is sought before the device is called, so a full table creates no texture that nobody
  // would own.
  EXPECT_TRUE(device.log.empty());
  EXPECT_EQ(1u, warnings.size());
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
  // The field has 128 bytes, one of them for the terminator, which leaves 127 characters.
  EXPECT_EQ(std::string(127, 'n'), ref.name);
  EXPECT_EQ(std::string(127, 'f'), ref.folder);
  EXPECT_EQ(std::string(127, 'n'), manager->Slot(ref.slot)->name);
  // Reuse has to compare the name as cut: 300 letters asked for must match the 127 stored, or long
  // names would load again each time.
  EXPECT_EQ(ref.slot, Load(longName.c_str(), longFolder.c_str(), true).slot);
  // Null texts are stored as empty ones. The reuse above took no slot, so this load lands in slot
  // 1.
  Load(nullptr, nullptr);
  EXPECT_STREQ("", manager->Slot(1)->name);
}

TEST_F(TextureManagerTest, NoDeviceGivesAnEmptyReferenceWithTheName) {
  // Start was not called, so the manager has no device. The load must return before taking a slot,
  // and BindTexture must not use the null pointer.
  TextureRef ref = manager->LoadTextureFromMemory(kImage, sizeof kImage, "a.JPG", "Texture\\", false);
  EXPECT_EQ(-1, ref.slot);
  EXPECT_STREQ("a.JPG", ref.name);
  EXPECT_EQ(0, manager->slotCount());
  manager->BindTexture(0, ref);
  EXPECT_TRUE(device.log.empty());
}

TEST_F(TextureManagerTest, ReleaseAllReleasesLoadedObjectsAndKeepsTheTable) {
  Start({});
  Load("a.JPG");
  device.failures = 2;
  manager->quiet = 1;
  Load("b.JPG");
  manager->CreateBlankTexture(64, 64, kTextureDepthSurface, false);
  device.log.clear();
  manager->ReleaseAllTextures();
  // The texture and the depth surface, each once; the failed slot held nothing.
  EXPECT_EQ(0, device.LiveObjects());
  EXPECT_EQ(2u, device.Calls("Release").size());
  // The count and names stay, so slot numbers held in existing references keep their meaning.
  EXPECT_EQ(3, manager->slotCount());
  EXPECT_STREQ("b.JPG", manager->Slot(1)->name);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(0, manager->Slot(i)->loaded);
  device.log.clear();
  // A second pass finds the slots empty and must not release an object twice.
  manager->ReleaseAllTextures();
  EXPECT_TRUE(device.log.empty());
}

TEST_F(TextureManagerTest, BlankTexturesOfEachKind) {
  Start({});
  TextureRef managed = manager->CreateBlankTexture(256, 128, kTextureManaged, false);
  TextureRef target = manager->CreateBlankTexture(512, 512, kTextureRenderTarget, false);
  TextureRef depth = manager->CreateBlankTexture(512, 512, kTextureDepthSurface, false);
  // Colour textures take the 22 given to Init. The render target differs in usage and pool, and
  // the depth surface goes through a call of its own, with its own s numbering.
  EXPECT_EQ((std::vector<std::string>{"CreateTexture 256x128 usage 0 22 pool 1 -> t1",
                                      "CreateTexture 512x512 usage 1 22 pool 0 -> t2",
                                      "CreateDepthSurface 512x512 80 -> s1"}),
            device.log);
  EXPECT_EQ(0, managed.slot);
  EXPECT_EQ(2, depth.slot);
  EXPECT_EQ(1, manager->Slot(target.slot)->loaded);
  EXPECT_EQ(0, manager->Slot(target.slot)->fromMemory);
  EXPECT_NE(nullptr, manager->Slot(depth.slot)->depthSurface.get());
}

TEST_F(TextureManagerTest, BlankReuseMatchesKindAndSizeAndDepthMayBeLarger) {
  Start({});
  manager->CreateBlankTexture(256, 256, kTextureRenderTarget, false);
  manager->CreateBlankTexture(512, 512, kTextureDepthSurface, false);
  // A render target is reused at exactly its size, so 128x128 does not get the 256x256 one. A
  // depth surface need only be large enough on both sides: 256x300 fits in 512x512, but 1024x512
  // is too wide and takes slot 3.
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
  // The retry gives up the 2:1 shape for 128x128 but keeps usage, format and pool, unlike an image
  // retry, which changes the format.
  EXPECT_EQ((std::vector<std::string>{"CreateTexture 1024x512 usage 0 22 pool 1 failed",
                                      "CreateTexture 128x128 usage 0 22 pool 1 -> t1"}),
            device.log);
  EXPECT_EQ(1, manager->Slot(ref.slot)->loaded);
}

TEST_F(TextureManagerTest, DefaultPoolObjectsAreRemadeAfterAReset) {
  Start({});
  Load("a.JPG");
  manager->CreateBlankTexture(256, 256, kTextureRenderTarget, false);
  manager->CreateBlankTexture(256, 256, kTextureDepthSurface, false);
  device.log.clear();
  // Direct3D 8 refuses a reset while default-pool objects exist, so this call belongs before the
  // reset and the recreation after it.
  manager->ReleaseDefaultPoolTextures();
  // The render target and the depth surface, each once; the managed texture stays.
  EXPECT_EQ(2u, device.Calls("Release").size());
  EXPECT_EQ(0, device.LiveDefaultPoolObjects());
  EXPECT_EQ(1, device.LiveObjects());
  EXPECT_EQ(1, manager->Slot(0)->loaded);
  device.log.clear();
  manager->RecreateDefaultPoolTextures();
  // Size, kind and format come from the slots. The objects are new, t3 and s2, but slots 1 and 2
  // stay the same, so references remain usable.
  EXPECT_EQ((std::vector<std::string>{"CreateTexture 256x256 usage 1 22 pool 0 -> t3",
                                      "CreateDepthSurface 256x256 80 -> s2"}),
            device.log);
  EXPECT_EQ(1, manager->Slot(1)->loaded);
  EXPECT_EQ(1, manager->Slot(2)->loaded);
}

TEST_F(TextureManagerTest, ReleaseOneSlotRefusesSlotsOutsideTheTable) {
  Start({});
  Load("a.JPG");
  manager->ReleaseTexture(-1);
  manager->ReleaseTexture(1);
  manager->ReleaseTexture(1000);
  // The single entry is the creation of a.JPG; the three refused releases added none.
  EXPECT_TRUE(device.log.size() == 1);
  manager->ReleaseTexture(0);
  EXPECT_EQ("Release t1", device.log.back());
  EXPECT_EQ(nullptr, manager->GetTexture(0));
  EXPECT_EQ(nullptr, manager->GetTexture(5000));
}

TEST(TextureNames, AlphaRuleLooksAtTheLastCharacter) {
  EXPECT_TRUE(TextureNameHasAlpha("a.tga"));
  EXPECT_TRUE(TextureNameHasAlpha("LEAVES"));
  EXPECT_FALSE(TextureNameHasAlpha("a.JPG"));
  // Empty and null names have no last character to look at and count as having no alpha.
  EXPECT_FALSE(TextureNameHasAlpha(""));
  EXPECT_FALSE(TextureNameHasAlpha(nullptr));
}

}  // namespace
