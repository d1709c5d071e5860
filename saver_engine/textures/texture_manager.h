// TextureRef, TextureSlot, TextureManager: the texture table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "device_ptr.h"
#include "render_device.h"

struct MediaArchive;

constexpr int kTextureSlotCount = 1000;
constexpr int kTextureNameSize = 128;

// What scene parts keep for a texture; only `slot` is read by users (-1: no texture).
struct TextureRef {
  char name[kTextureNameSize] = {};
  char folder[kTextureNameSize] = {};
  int slot = -1;
};

enum TextureKind { kTextureManaged = 0, kTextureRenderTarget = 1, kTextureDepthSurface = 2 };

struct TextureSlot {
  DevicePtr<IDirect3DTexture8> texture;
  DevicePtr<IDirect3DSurface8> depthSurface;  // kind 2 only
  char name[kTextureNameSize] = {};
  char folder[kTextureNameSize] = {};
  uint8_t loaded = 0;
  uint8_t fromMemory = 0;
  int width = 0, height = 0;  // asked of CreateBlankTexture; 0 for images
  int kind = kTextureManaged;
  uint32_t format = 0;  // of a blank texture
};

// Slots are only appended and never given back during a run; a load that fails leaves its slot
// empty (the object draws white) after one warning box. A full table hands out slot -1.
class TextureManager {
 public:
  // Backs the table with the device and picks the fall-back and the compressed formats; a null
  // device does nothing.
  void Init(RenderDevice* device, uint32_t backBufferFormat);

  TextureRef LoadTextureFromMemory(const void* bytes, size_t byteCount, const char* name, const char* folder,
                                   bool reuse);
  // The picture folder + name of the archive, loaded as LoadTextureFromMemory loads it (under that
  // name and folder, in a slot of its own) into *texture; false, with *texture as it was, when the
  // archive lacks it.
  bool LoadTextureFromArchive(const MediaArchive& media, const char* folder, const char* name,
                              TextureRef* texture);
  TextureRef CreateBlankTexture(int width, int height, int kind, bool reuse);
  void BindTexture(int stage, const TextureRef& ref);
  void ReleaseTexture(int slot);
  void ReleaseAllTextures();
  // Render targets and depth surfaces die with a device reset; managed textures survive it.
  void ReleaseDefaultPoolTextures();
  void RecreateDefaultPoolTextures();
  IDirect3DTexture8* GetTexture(int slot) const;

  const TextureSlot* Slot(int slot) const;
  int slotCount() const { return slotCount_; }
  bool compressionSupported() const { return compressionSupported_ != 0; }
  uint32_t compressedFormat() const { return compressedFormat_; }
  uint32_t fallbackFormat() const { return fallbackFormat_; }

  uint8_t compressionWanted = 1;
  uint8_t quiet = 0;  // 1 suppresses the warning boxes
  // Shows a "Warning!" box; the Windows build puts it over the saver window.
  std::function<void(const char* text)> showWarning;

 private:
  int TakeSlot();
  int32_t CreateBlank(TextureSlot& slot, int width, int height);
  int32_t MakeBlank(TextureSlot& slot);
  void WarnNotLoaded(const char* name, int32_t error);

  uint8_t compressionSupported_ = 0;
  uint32_t backBufferFormat_ = 0;
  uint32_t compressedFormat_ = 0;
  uint32_t fallbackFormat_ = kFormatR5G6B5;
  int maxTextureWidth_ = 0;
  int slotCount_ = 0;
  TextureSlot slots_[kTextureSlotCount];
  RenderDevice* device_ = nullptr;
};

// True for names whose last character is a, A, s or S: TGA files and images that keep alpha.
bool TextureNameHasAlpha(const char* name);

// Copies text into a fixed name field, cut to fit and always terminated.
void CopyTextureName(char (&field)[kTextureNameSize], const char* text);
