// Feeds arbitrary bytes to the archive reader as a media archive: every listed name and a fixed
// one are extracted (the first without a password, the others with the seeds' password), and
// every extracted byte is read. What an extraction gives is as long as the header of the first
// listed entry of that name says; a name the listing lacks is never extracted.
#include <cstdint>
#include <cstdlib>

#include "memory_archive.h"

namespace {
// A compressed entry may claim about 2000 bytes per packed byte, and a damaged stream can
// really produce that much before it runs dry: small inputs keep each run in milliseconds.
constexpr size_t kMaxInput = 4096;

// Names compare as the reader compares them: without regard to letter case, '\', '/' and '_' alike.
char Folded(char c) {
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  return c == '\\' || c == '/' ? '_' : c;
}

bool SameName(const char* a, const char* b) {
  for (;; ++a, ++b) {
    if (Folded(*a) != Folded(*b)) return false;
    if (!*a) return true;
  }
}

// The first listed entry that the name finds, or null.
const RarEntry* FirstNamed(const RarEntry* first, const char* name) {
  for (const RarEntry* e = first; e; e = e->next)
    if (SameName(e->name, name)) return e;
  return nullptr;
}

void Extract(MemoryArchive& archive, const RarEntry* listing, const char* name, const char* password) {
  uint8_t* data = nullptr;
  uint32_t size = 0;
  if (RarExtract(&data, &size, name, &archive, password)) {
    const RarEntry* entry = FirstNamed(listing, name);
    if (!entry || size != entry->unpackedSize) std::abort();
    volatile uint8_t sum = 0;
    for (uint32_t i = 0; i < size; ++i) sum = static_cast<uint8_t>(sum + data[i]);
    std::free(data);
  } else if (data || size) {
    std::abort();
  }
}
}  // namespace

// Every extraction takes a fresh 1 MB window; ASan poisons and quarantines each one, which ran
// the fuzzer at under 100 inputs a second. A smaller quarantine still catches recent frees.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=16"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t length) {
  if (length > kMaxInput) return 0;
  MemoryArchive archive;
  archive.data = bytes;
  archive.size = static_cast<uint32_t>(length);

  RarEntry* first = nullptr;
  int count = RarList(&archive, &first);
  int seen = 0;
  for (RarEntry* e = first; e; e = e->next, ++seen)
    Extract(archive, first, e->name, seen == 0 ? nullptr : "password");
  if (seen != count) std::abort();
  Extract(archive, first, "Texture\\moon.tga", "QV");
  RarFreeList(first);
  return 0;
}
