// TextureRef, TextureSlot, TextureDevice, TextureManager, TheTextureManager: the texture table.
#pragma once

#include <cstddef>
#include <cstdint>

struct IDirect3DTexture8;
struct IDirect3DSurface8;
#ifdef _WIN32
struct IDirect3D8;
struct IDirect3DDevice8;
struct HWND__;
#endif

constexpr int kTextureSlotCount = 1000;
constexpr int kTextureNameSize = 128;

// Direct3D 8 format codes, spelled here so that the table needs no <d3d8.h>.
constexpr uint32_t FourCC(char a, char b, char c, char d) {
  return static_cast<uint32_t>(static_cast<uint8_t>(a)) |
         static_cast<uint32_t>(static_cast<uint8_t>(b)) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(c)) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(d)) << 24;
}
constexpr uint32_t kTexFormatOfFile = 0;  // D3DFMT_UNKNOWN: keep the image's own format
constexpr uint32_t kTexFormatR5G6B5 = 23;
constexpr uint32_t kTexFormatA1R5G5B5 = 25;
constexpr uint32_t kTexFormatD16 = 80;
constexpr uint32_t kTexFormatDxt1 = FourCC('D', 'X', 'T', '1');
constexpr uint32_t kTexFormatDxt2 = FourCC('D', 'X', 'T', '2');
constexpr uint32_t kTexFormatDxt3 = FourCC('D', 'X', 'T', '3');
constexpr uint32_t kTexFormatDxt4 = FourCC('D', 'X', 'T', '4');
constexpr uint32_t kTexFormatDxt5 = FourCC('D', 'X', 'T', '5');
constexpr int32_t kTexOutOfVideoMemory = static_cast<int32_t>(0x8876017C);  // D3DERR_OUTOFVIDEOMEMORY
constexpr int32_t kTexTableFull = static_cast<int32_t>(0x8007000E);         // E_OUTOFMEMORY

// What scene parts keep for a texture; only `slot` is read by users (-1: no texture).
struct TextureRef {
  char name[kTextureNameSize] = {};
  char folder[kTextureNameSize] = {};
  int slot = -1;
};

enum TextureKind { kTextureManaged = 0, kTextureRenderTarget = 1, kTextureDepthSurface = 2 };

struct TextureSlot {
  IDirect3DTexture8* texture = nullptr;
  IDirect3DSurface8* depthSurface = nullptr;  // kind 2 only
  char name[kTextureNameSize] = {};
  char folder[kTextureNameSize] = {};
  uint8_t loaded = 0;
  uint8_t fromMemory = 0;
  int width = 0, height = 0;  // asked of CreateBlankTexture; 0 for images
  int kind = kTextureManaged;
  uint32_t format = 0;  // of a blank texture
};

// The device calls the table makes; the Windows build backs them with Direct3D 8 and D3DX,
// tests record them.
class TextureDevice {
 public:
  virtual ~TextureDevice() = default;
  virtual int MaxTextureWidth() = 0;
  // CheckDeviceFormat of a plain texture in `format` against the back-buffer format.
  virtual bool CanMakeTexture(uint32_t backBufferFormat, uint32_t format) = 0;
  // A managed texture with all mip levels from an image file in memory; size 0 keeps the image's
  // own size, otherwise the texture is size x size.
  virtual int32_t CreateTextureFromImage(const void* bytes, size_t byteCount, int size, uint32_t format,
                                         IDirect3DTexture8** out) = 0;
  // Kind 0: managed, one level; kind 1: render target in the default pool; kind 2: a D16 depth
  // surface without multisampling.
  virtual int32_t CreateBlank(int width, int height, int kind, uint32_t format, IDirect3DTexture8** texture,
                              IDirect3DSurface8** depthSurface) = 0;
  virtual void SetTexture(int stage, IDirect3DTexture8* texture) = 0;
  virtual void ReleaseTexture(IDirect3DTexture8* texture) = 0;
  virtual void ReleaseSurface(IDirect3DSurface8* surface) = 0;
  // A "Warning!" box to the warning window; the pointer is hidden again afterwards.
  virtual void ShowWarning(const char* text) = 0;
};

// Slots are only appended and never given back during a run; a load that fails leaves its slot
// empty (the object draws white) after one warning box. A full table hands out slot -1.
class TextureManager {
 public:
#ifdef _WIN32
  // Backs the table with the device (texture_device_d3d8.cpp); a null device does nothing.
  void InitTextureManager(IDirect3D8* d3d, IDirect3DDevice8* device, uint32_t backBufferFormat,
                          HWND__* window);
#endif
  // Backs the table with any device: picks the fall-back and the compressed formats.
  void Init(TextureDevice* device, uint32_t backBufferFormat);

  TextureRef LoadTextureFromMemory(const void* bytes, size_t byteCount, const char* name, const char* folder,
                                   bool reuse);
  TextureRef CreateBlankTexture(int width, int height, int kind, bool reuse);
  void BindTexture(int stage, const TextureRef& ref);
  void ReleaseTexture(int slot);
  void ReleaseAllTextures();
  // Render targets and depth surfaces die with a device reset; managed textures survive it.
  void ReleaseDefaultPoolTextures();
  void RecreateDefaultPoolTextures();
  IDirect3DTexture8* GetTexture(int slot) const;

  const TextureSlot* Slot(int slot) const;
  int slotCount() const {
    return slotCount_;
  }
  bool compressionSupported() const {
    return compressionSupported_ != 0;
  }
  uint32_t compressedFormat() const {
    return compressedFormat_;
  }
  uint32_t fallbackFormat() const {
    return fallbackFormat_;
  }

  uint8_t compressionWanted = 1;
  uint8_t quiet = 0;  // 1 suppresses the warning boxes

 private:
  int TakeSlot();
  int32_t MakeBlank(TextureSlot& slot);
  void WarnNotLoaded(const char* name, int32_t error);

  uint8_t compressionSupported_ = 0;
  uint32_t backBufferFormat_ = 0;
  uint32_t compressedFormat_ = 0;
  uint32_t fallbackFormat_ = kTexFormatR5G6B5;
  int maxTextureWidth_ = 0;
  int slotCount_ = 0;
  TextureSlot slots_[kTextureSlotCount];
  TextureDevice* device_ = nullptr;
};

// True for names whose last character is a, A, s or S: TGA files and images that keep alpha.
bool TextureNameHasAlpha(const char* name);

// Copies text into a fixed name field, cut to fit and always terminated.
void CopyTextureName(char (&field)[kTextureNameSize], const char* text);

extern TextureManager TheTextureManager;
