/*
 * Keeps textures in a fixed table of slots and hands out references that name a slot by index.
 * Loading and blank creation both take or reuse a slot, try the wanted size or format, then fall
 * back to a smaller one before warning. Init has to run first, since the device and the formats it
 * picks drive the later calls. Around a device reset, default-pool slots are released and then
 * rebuilt from the size, kind and format left in the slot.
 */
#include "texture_manager.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "media_archive.h"

// Only the last character counts, in either case, so a name ending in ".tga" also qualifies. Such
// textures are loaded without the compressed format.
bool TextureNameHasAlpha(const char* name) {
  const size_t length = name ? std::strlen(name) : 0;
  if (length == 0) return false;
  const char last = name[length - 1];
  return last == 'a' || last == 'A' || last == 's' || last == 'S';
}

void CopyTextureName(char (&field)[kTextureNameSize], const char* text) {
  // Leaves room for the terminator: longer text is cut to kTextureNameSize - 1 characters and null
  // gives an empty name. Bytes after the terminator keep their old contents, so compare names as
  // strings and not as memory.
  size_t length = text ? strnlen(text, kTextureNameSize - 1) : 0;
  if (length) std::memcpy(field, text, length);
  field[length] = '\0';
}

void TextureManager::Init(RenderDevice* device, uint32_t backBufferFormat) {
  if (!device) return;
  device_ = device;
  backBufferFormat_ = backBufferFormat;
  maxTextureWidth_ = device->MaxTextureWidth();
  fallbackFormat_ =
      device->CanMakeTexture(backBufferFormat, kFormatA1R5G5B5) ? kFormatA1R5G5B5 : kFormatR5G6B5;
  compressionSupported_ = 0;
  compressedFormat_ = 0;
  // The order is the preference: the first format the device accepts wins. When it accepts none,
  // compression stays off.
  for (uint32_t format : {kFormatDxt3, kFormatDxt2, kFormatDxt1, kFormatDxt4, kFormatDxt5}) {
    if (device->CanMakeTexture(backBufferFormat, format)) {
      compressedFormat_ = format;
      compressionSupported_ = 1;
      break;
    }
  }
}

// Indexes are handed out in rising order, and releasing a texture does not give its slot back, so
// existing references keep pointing at the same entry. A full table gives -1.
int TextureManager::TakeSlot() {
  if (slotCount_ >= kTextureSlotCount) return -1;
  slots_[slotCount_] = TextureSlot();
  return slotCount_++;
}

void TextureManager::WarnNotLoaded(const char* name, int32_t error) {
  if (quiet) return;
  const std::string shown = name ? name : "";
  const std::string text =
      error == kErrOutOfVideoMemory
          ? "Not enought video memory to load " + shown + ". There why some objects will be white color."
          : "Texture " + shown + " not loaded. There why some objects will be white color.";
  if (showWarning) showWarning(text.c_str());
}

TextureRef TextureManager::LoadTextureFromMemory(const void* bytes, size_t byteCount, const char* name,
                                                 const char* folder, bool reuse) {
  TextureRef result;
  CopyTextureName(result.name, name);
  // Without a device the caller still gets the name back, but no slot is taken.
  if (!device_) return result;
  CopyTextureName(result.folder, folder);

  // Both sides were cut to the same field size, so an overlong name still matches itself. Folder
  // and name must both agree, with case.
  if (reuse) {
    for (int i = 0; i < slotCount_; ++i) {
      if (std::strcmp(slots_[i].name, result.name) == 0 &&
          std::strcmp(slots_[i].folder, result.folder) == 0) {
        result.slot = i;
        return result;
      }
    }
  }

  const int index = TakeSlot();
  if (index < 0) {
    WarnNotLoaded(result.name, kErrOutOfMemory);
    return result;
  }
  TextureSlot& slot = slots_[index];
  std::memcpy(slot.name, result.name, sizeof slot.name);
  std::memcpy(slot.folder, result.folder, sizeof slot.folder);
  slot.fromMemory = 1;

  // Compression needs device support, the user's wish and a name not marked for alpha; otherwise
  // the format is left open.
  const uint32_t format = compressionSupported_ && compressionWanted && !TextureNameHasAlpha(result.name)
                              ? compressedFormat_
                              : kFormatUnknown;
  int32_t error = device_->CreateTextureFromImage(bytes, byteCount, 0, format, slot.texture.Put(*device_));
  if (error < 0 || !slot.texture) {
    // Too large or in a format the device cannot take: a small uncompressed copy still beats white.
    const int size = std::min(256, maxTextureWidth_);
    error =
        device_->CreateTextureFromImage(bytes, byteCount, size, fallbackFormat_, slot.texture.Put(*device_));
  }
  if (error >= 0 && slot.texture) {
    slot.loaded = 1;
  } else {
    slot.texture.Release();
    slot.loaded = 0;
    WarnNotLoaded(result.name, error);
  }
  // The slot stays taken even when both tries failed, so the reference is still set; the slot's
  // loaded flag tells the difference.
  result.slot = index;
  return result;
}

bool TextureManager::LoadTextureFromArchive(const MediaArchive& media, const char* folder, const char* name,
                                            TextureRef* texture) {
  // Folder and name are joined as they are, so the folder must bring its own separator.
  const MediaFile file = media.Read((std::string(folder) + name).c_str());
  if (!file) return false;
  *texture = LoadTextureFromMemory(file.data(), file.size(), name, folder, false);
  // True means that the file was read, not that a texture came out of it. A file that cannot be
  // read leaves the caller's reference untouched.
  return true;
}

int32_t TextureManager::CreateBlank(TextureSlot& slot, int width, int height) {
  switch (slot.kind) {
    case kTextureManaged:
      return device_->CreateTexture(width, height, 0, slot.format, kPoolManaged, slot.texture.Put(*device_));
    case kTextureRenderTarget:
      return device_->CreateTexture(width, height, kUsageRenderTarget, slot.format, kPoolDefault,
                                    slot.texture.Put(*device_));
    default:
      return device_->CreateDepthSurface(width, height, kFormatD16, slot.depthSurface.Put(*device_));
  }
}

int32_t TextureManager::MakeBlank(TextureSlot& slot) {
  int32_t error = CreateBlank(slot, slot.width, slot.height);
  if (error < 0 || (!slot.texture && !slot.depthSurface)) {
    slot.texture.Release();
    slot.depthSurface.Release();
    // Only this attempt uses the small size. The slot keeps the requested width and height, so a
    // later rebuild tries the full size again.
    const int size = std::min(128, maxTextureWidth_);
    error = CreateBlank(slot, size, size);
  }
  if (error >= 0 && (slot.texture || slot.depthSurface)) {
    slot.loaded = 1;
    return 0;
  }
  slot.texture.Release();
  slot.depthSurface.Release();
  slot.loaded = 0;
  WarnNotLoaded("", error);
  return error;
}

TextureRef TextureManager::CreateBlankTexture(int width, int height, int kind, bool reuse) {
  TextureRef result;
  if (!device_ || kind < kTextureManaged || kind > kTextureDepthSurface || width <= 0 || height <= 0)
    return result;

  int index = -1;
  if (reuse) {
    for (int i = 0; i < slotCount_ && index < 0; ++i) {
      const TextureSlot& slot = slots_[i];
      if (slot.kind != kind) continue;
      // A larger depth surface can serve a smaller target, so 1024 by 1024 fits a request for 512
      // by 512. Textures must match exactly.
      const bool fits = kind == kTextureDepthSurface ? slot.width >= width && slot.height >= height
                                                     : slot.width == width && slot.height == height;
      if (!fits) continue;
      if (slot.loaded) {
        result.slot = i;
        return result;
      }
      // A fitting slot whose texture was released is filled again, which saves a table entry.
      // Setting index also ends the search.
      index = i;
    }
  }
  if (index < 0) index = TakeSlot();
  if (index < 0) {
    WarnNotLoaded("", kErrOutOfMemory);
    return result;
  }
  TextureSlot& slot = slots_[index];
  slot.name[0] = '\0';
  slot.folder[0] = '\0';
  slot.fromMemory = 0;
  slot.width = width;
  slot.height = height;
  slot.kind = kind;
  // Render targets and blank textures follow the back buffer's format. All these fields must be
  // set before MakeBlank, which reads them.
  slot.format = kind == kTextureDepthSurface ? kFormatD16 : backBufferFormat_;
  MakeBlank(slot);
  result.slot = index;
  return result;
}

void TextureManager::BindTexture(int stage, const TextureRef& ref) {
  if (!device_) return;
  // Slot -1 means no texture and clears the stage. Other references outside the table, or stages
  // outside 0 to 7, leave the current binding alone.
  if (ref.slot == -1) {
    device_->SetTexture(stage, nullptr);
  } else if (ref.slot >= 0 && ref.slot < slotCount_ && stage >= 0 && stage < 8) {
    device_->SetTexture(stage, slots_[ref.slot].texture.get());
  }
}

// Frees the device objects but keeps the slot's size, kind and format, which
// RecreateDefaultPoolTextures needs. A second call finds loaded at 0 and does nothing.
void TextureManager::ReleaseTexture(int index) {
  if (!device_ || index < 0 || index >= slotCount_) return;
  TextureSlot& slot = slots_[index];
  if (!slot.loaded) return;
  slot.texture.Release();
  slot.depthSurface.Release();
  slot.loaded = 0;
}

void TextureManager::ReleaseAllTextures() {
  for (int i = 0; i < slotCount_; ++i) ReleaseTexture(i);
}

// Call before resetting the device: Direct3D 8 refuses a reset while default-pool resources exist.
// Managed textures stay loaded.
void TextureManager::ReleaseDefaultPoolTextures() {
  for (int i = 0; i < slotCount_; ++i) {
    if (slots_[i].kind != kTextureManaged) ReleaseTexture(i);
  }
}

void TextureManager::RecreateDefaultPoolTextures() {
  if (!device_) return;
  for (int i = 0; i < slotCount_; ++i) {
    TextureSlot& slot = slots_[i];
    // Skips slots that are still loaded, so a repeated call does not replace live objects. The
    // width test leaves out slots that never got a blank's size.
    if (slot.kind != kTextureManaged && !slot.loaded && slot.width > 0) MakeBlank(slot);
  }
}

// The pointer is borrowed from the slot, so a caller that keeps it past the slot's release needs
// its own reference.
IDirect3DTexture8* TextureManager::GetTexture(int index) const {
  return index >= 0 && index < slotCount_ ? slots_[index].texture.get() : nullptr;
}

const TextureSlot* TextureManager::Slot(int index) const {
  return index >= 0 && index < slotCount_ ? &slots_[index] : nullptr;
}
