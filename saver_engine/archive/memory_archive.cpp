#include "memory_archive.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "byte_reader.h"
#include "rar_cipher20.h"
#include "rar_crc32.h"
#include "rar_unpack20.h"

namespace {

constexpr uint8_t kMarker[7] = {0x52, 0x61, 0x72, 0x21, 0x1A, 0x07, 0x00};
constexpr uint8_t kMarkerUnique[7] = {'U', 'n', 'i', 'q', 'u', 'E', '!'};
constexpr uint32_t kMainHeaderSize = 13;
constexpr uint32_t kFileHeaderSize = 32;
constexpr size_t kMaxName = 259;
constexpr size_t kMaxPassword = RarCipher20::kMaxPassword;

constexpr uint8_t kTypeFile = 0x74;
constexpr uint8_t kTypeSubBlock = 0x77;
constexpr uint16_t kMainSolid = 0x0008;
constexpr uint16_t kFileEncrypted = 0x0004;
constexpr uint16_t kFileContinuesSolid = 0x0010;
constexpr uint16_t kBlockHasData = 0x8000;
constexpr uint8_t kMethodStored = 0x30;
constexpr uint8_t kFirstUnpackVersion = 13;
constexpr uint8_t kLastUnpackVersion = 20;

// Every RAR 2.0 symbol takes at least one bit and yields at most 260 bytes: a compressed entry
// claiming more than this per packed byte cannot be genuine, and is refused before allocating.
constexpr uint64_t kMaxBytesPerPackedByte = 8 * 260;

struct FileHeader {
  uint8_t type;
  uint16_t flags;
  uint16_t headerSize;
  uint32_t packedSize;
  uint32_t unpackedSize;
  uint8_t hostSystem;
  uint32_t fileCrc;
  uint32_t fileTime;
  uint8_t unpackVersion;
  uint8_t method;
  uint16_t nameSize;
  uint32_t attributes;
};

struct RarReader {
  MemoryArchive* archive;
  char requested[kMaxName + 1];
  char password[kMaxPassword + 1];

  uint16_t mainFlags;
  uint16_t mainHeaderSize;
  FileHeader file;
  char fileName[kMaxName + 1];
  uint32_t fileNameLength;
  uint32_t blockStart;
  uint64_t nextBlockStart;

  uint8_t* output;
  uint32_t outputSize;
  bool outputCrcKnown;      // taken while copying a stored entry
  uint32_t outputCrc;
  uint32_t packedLeft;
  int cryptVersion;
  RarCipher20 cipher;
  RarUnpack20State* unpack;  // with its window, made when the first packed entry needs it
};

uint32_t RarReadBytes(MemoryArchive& a, void* destination, uint32_t n) {
  if (n == 0 || a.position > a.size || n > a.size - a.position) return 0;
  std::memcpy(destination, a.data + a.position, n);
  a.position += n;
  return n;
}

void SetPosition(MemoryArchive& a, uint64_t position) {
  a.position = position > a.size ? a.size : static_cast<uint32_t>(position);
}

// Decodes the fixed fields shared by all blocks (the first 11 bytes) and those of a file header.
void RarReadHeader(const uint8_t* raw, FileHeader& h) {
  h.type = raw[2];
  h.flags = LoadLe16(raw + 3);
  h.headerSize = LoadLe16(raw + 5);
  h.packedSize = LoadLe32(raw + 7);
  h.unpackedSize = LoadLe32(raw + 11);
  h.hostSystem = raw[15];
  h.fileCrc = LoadLe32(raw + 16);
  h.fileTime = LoadLe32(raw + 20);
  h.unpackVersion = raw[24];
  h.method = raw[25];
  h.nameSize = LoadLe16(raw + 26);
  h.attributes = LoadLe32(raw + 28);
}

bool RarIsArchive(RarReader& r) {
  MemoryArchive& a = *r.archive;
  uint8_t marker[7];
  if (!a.data || RarReadBytes(a, marker, 7) != 7) return false;
  if (std::memcmp(marker, kMarker, 7) != 0 && std::memcmp(marker, kMarkerUnique, 7) != 0) return false;
  uint8_t main[kMainHeaderSize];
  if (RarReadBytes(a, main, kMainHeaderSize) != kMainHeaderSize) return false;
  r.mainFlags = LoadLe16(main + 3);
  r.mainHeaderSize = LoadLe16(main + 5);
  // A longer main header carries extra data (an archive comment); the blocks start after it.
  SetPosition(a, uint64_t{a.position} + r.mainHeaderSize - kMainHeaderSize);
  return true;
}

// Walks to the next file header or sub-block. Returns 32 plus the name length for a file header;
// 0 or less when the blocks run out or are damaged, or when a sub-block was met (r.file.type).
int RarNextBlock(RarReader& r) {
  MemoryArchive& a = *r.archive;
  const FileHeader lastFile = r.file;
  uint8_t raw[kFileHeaderSize];
  uint32_t got;
  for (;;) {
    r.blockStart = a.position;
    got = RarReadBytes(a, raw, kFileHeaderSize);
    if (!got) break;
    RarReadHeader(raw, r.file);
    if (r.file.headerSize < 7) return 0;
    r.nextBlockStart = uint64_t{r.blockStart} + r.file.headerSize;
    if (r.file.flags & kBlockHasData) r.nextBlockStart += r.file.packedSize;
    if (r.file.type == kTypeFile || r.file.type == kTypeSubBlock) break;
    SetPosition(a, r.nextBlockStart);
  }
  if (got && r.file.type == kTypeFile) {
    // The fixed fields would otherwise overlap the entry's data.
    if (r.file.headerSize < kFileHeaderSize) return 0;
    uint32_t n = r.file.nameSize < kMaxName ? r.file.nameSize : kMaxName;
    if (n && RarReadBytes(a, r.fileName, n) != n) return 0;
    r.fileName[n] = '\0';
    r.fileNameLength = n;
    return static_cast<int>(kFileHeaderSize + n);
  }
  const uint8_t seenType = r.file.type;
  r.file = lastFile;
  r.file.type = got ? seenType : 0;
  a.position = r.blockStart;
  return static_cast<int>(got);
}

char RarUpperCase(char c) {
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  if (c == '\\' || c == '/') return '_';
  return c;
}

bool RarCompareNames(const char* a, const char* b) {
  for (;; ++a, ++b) {
    if (RarUpperCase(*a) != RarUpperCase(*b)) return false;
    if (!*a) return true;
  }
}

uint32_t RarReadPacked(void* context, uint8_t* buffer, uint32_t n) {
  RarReader& r = *static_cast<RarReader*>(context);
  if (n > r.packedLeft) n = r.packedLeft;
  if (n == 0) return 0;
  uint32_t got = RarReadBytes(*r.archive, buffer, n);
  r.packedLeft -= got;
  if (r.cryptVersion >= 20) {
    // Blocks are whole; a damaged last block is completed with zeros inside the caller's room.
    uint32_t whole = (got + RarCipher20::kBlockSize - 1) & ~uint32_t{RarCipher20::kBlockSize - 1};
    std::memset(buffer + got, 0, whole - got);
    for (uint32_t i = 0; i < whole; i += RarCipher20::kBlockSize) r.cipher.DecryptBlock(buffer + i);
  }
  return got;
}

void RarCopyStored(RarReader& r) {
  const uint32_t want = r.file.unpackedSize;
  MemoryArchive& a = *r.archive;
  if (r.cryptVersion < 20) {
    // One pass from the resource memory: the copy and its check value together.
    if (want > r.packedLeft || a.position > a.size || want > a.size - a.position) return;
    r.outputCrc = ~Crc32Copy(0xFFFFFFFFu, r.output, a.data + a.position, want);
    r.outputCrcKnown = true;
    a.position += want;
    r.packedLeft -= want;
    r.outputSize = want;
    return;
  }
  // The packed data run to the end of the last cipher block: decrypt through one block, so the
  // padding never lands past the end of the output.
  uint8_t block[RarCipher20::kBlockSize];
  uint32_t done = 0;
  while (done < want) {
    uint32_t got = RarReadPacked(&r, block, RarCipher20::kBlockSize);
    uint32_t take = got < want - done ? got : want - done;
    std::memcpy(r.output + done, block, take);
    done += take;
    if (got < RarCipher20::kBlockSize) break;
  }
  std::memset(block, 0, sizeof block);
  r.outputSize = done;
}

bool EnsureUnpackState(RarReader& r) {
  if (r.unpack) return true;
  auto* st = static_cast<RarUnpack20State*>(std::calloc(1, sizeof(RarUnpack20State)));
  auto* window = static_cast<uint8_t*>(std::calloc(1, rar20::kWindowSize));
  if (!st || !window) {
    std::free(st);
    std::free(window);
    return false;
  }
  st->window = window;
  r.unpack = st;
  return true;
}

void FreeUnpackState(RarReader& r) {
  if (!r.unpack) return;
  std::free(r.unpack->window);
  std::free(r.unpack);
  r.unpack = nullptr;
}

// Sizes that the entry's data cannot hold: refused before anything is allocated for them.
bool SizesPlausible(const FileHeader& h) {
  if (h.method == kMethodStored) return h.unpackedSize <= h.packedSize;
  return h.unpackedSize <= h.packedSize * kMaxBytesPerPackedByte;
}

// Decodes the current entry: into the output when it is the wanted one, else only into the
// window of a solid stream. False when the search must stop.
bool RarProcessEntry(RarReader& r, bool wanted) {
  MemoryArchive& a = *r.archive;
  const FileHeader& h = r.file;
  if (h.unpackVersion < kFirstUnpackVersion || h.unpackVersion > kLastUnpackVersion) return false;
  uint64_t dataStart = uint64_t{r.blockStart} + h.headerSize;
  if (dataStart > a.size || h.packedSize > a.size - dataStart) return false;
  if (wanted) {
    if (!SizesPlausible(h)) return false;
    // Not cleared: only a completely written output goes on to the CRC check.
    r.output = static_cast<uint8_t*>(std::malloc(h.unpackedSize ? h.unpackedSize : 1));
    r.outputSize = 0;
    if (!r.output) return false;
  }
  r.cryptVersion = (r.password[0] && (h.flags & kFileEncrypted)) ? h.unpackVersion : 0;
  if (r.cryptVersion) r.cipher.SetKeys(r.password);
  a.position = static_cast<uint32_t>(dataStart);
  r.packedLeft = h.packedSize;

  if (h.method == kMethodStored) {
    if (wanted) RarCopyStored(r);
  } else {
    if (!EnsureUnpackState(r)) return false;
    RarUnpackJob job{RarReadPacked, &r, (h.flags & kFileContinuesSolid) != 0, h.unpackedSize,
                     wanted ? r.output : nullptr, &r.outputSize};
    RarUnpack20(*r.unpack, job);
  }
  return true;
}

int RarSearchFile(RarReader& r) {
  r.archive->position = 0;
  if (!RarIsArchive(r)) return 0;
  const bool solid = (r.mainFlags & kMainSolid) != 0;
  for (;;) {
    if (RarNextBlock(r) <= 0 || r.file.type == kTypeSubBlock) return 0;
    const bool wanted = RarCompareNames(r.fileName, r.requested);
    if (solid || wanted) {
      if (!RarProcessEntry(r, wanted)) return 0;
      if (wanted) {
        // A stream that broke off leaves its output short: what is missing must not be checked.
        if (r.outputSize != r.file.unpackedSize) return 0;
        const uint32_t crc = r.outputCrcKnown ? r.outputCrc : Crc32(r.output, r.outputSize);
        return crc == r.file.fileCrc ? 1 : 0;
      }
    }
    SetPosition(*r.archive, r.nextBlockStart);
  }
}

}  // namespace

int RarExtract(uint8_t** buffer, uint32_t* size, const char* name, MemoryArchive* archive,
               const char* password) {
  if (!buffer || !size) return 0;
  *buffer = nullptr;
  *size = 0;
  if (!name || !archive) return 0;
  const size_t nameLength = strnlen(name, kMaxName + 1);
  if (nameLength > kMaxName) return 0;

  RarReader* r = new (std::nothrow) RarReader{};
  if (!r) return 0;
  r->archive = archive;
  std::memcpy(r->requested, name, nameLength);
  if (password) std::memcpy(r->password, password, strnlen(password, kMaxPassword));

  int result = RarSearchFile(*r);

  FreeUnpackState(*r);
  r->cipher.Wipe();
  volatile char* secret = r->password;
  for (size_t i = 0; i < sizeof r->password; ++i) secret[i] = 0;
  if (result) {
    *buffer = r->output;
    *size = r->outputSize;
  } else {
    std::free(r->output);
  }
  delete r;
  return result;
}

int RarList(MemoryArchive* archive, RarEntry** first) {
  if (!first) return 0;
  *first = nullptr;
  if (!archive) return 0;
  RarReader* r = new (std::nothrow) RarReader{};
  if (!r) return 0;
  r->archive = archive;
  archive->position = 0;
  int count = 0;
  if (RarIsArchive(*r)) {
    RarEntry** tail = first;
    while (RarNextBlock(*r) > 0 && r->file.type != kTypeSubBlock) {
      auto* node = static_cast<RarEntry*>(std::calloc(1, sizeof(RarEntry)));
      char* copy = static_cast<char*>(std::malloc(r->fileNameLength + 1));
      if (!node || !copy) {
        std::free(node);
        std::free(copy);
        break;
      }
      std::memcpy(copy, r->fileName, r->fileNameLength + 1);
      const FileHeader& h = r->file;
      *node = RarEntry{copy,           h.nameSize,    h.packedSize,    h.unpackedSize, h.hostSystem, h.fileCrc,
                       h.fileTime,     h.unpackVersion, h.method,      h.attributes,   nullptr};
      *tail = node;
      tail = &node->next;
      ++count;
      SetPosition(*archive, r->nextBlockStart);
    }
  }
  delete r;
  return count;
}

void RarFreeList(RarEntry* first) {
  while (first) {
    RarEntry* next = first->next;
    std::free(first->name);
    std::free(first);
    first = next;
  }
}
