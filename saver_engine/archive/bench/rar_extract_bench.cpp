// rar_extract_bench: extraction throughput of RarExtract on stored and compressed entries of
// several MB, against memcpy and against unar extracting the same archives (a timed run, not a
// test). unar's figures include writing the file, into a RAM disk when there is one, but not its
// process start.
//
//   rar_extract_bench [unar program]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "memory_archive.h"
#include "rar_writer.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
// 16,777,216 bytes. MBps divides by this size, so only runs over the whole entry may be given to
// it.
constexpr size_t kSize = 16 << 20;
constexpr int kRuns = 7;

// Text, records and noise in blocks, so the compressor meets every kind of match.
Bytes MediaLike() {
  Bytes out;
  out.reserve(kSize);
  // The fixed seed makes the same bytes in every run of the program, so figures can be compared
  // between runs.
  uint32_t state = 1;
  // Steps the state modulo 2^32 and drops its low eight bits, since the lowest bits of such a
  // generator repeat quickly and % 8 would use just those. The first step gives 1015568748,
  // shifted 3967065; % 3 is 0, so the data begin with words.
  auto next = [&state] { return state = state * 1664525u + 1013904223u, state >> 8; };
  static const char* words[] = {"vertex ", "texture ", "bone ", "track ", "frame ", "0.25 ", "1.0\n", "key "};
  while (out.size() < kSize) {
    switch (next() % 3) {
      case 0:
        for (int i = 0; i < 2000; ++i)
          for (const char* w = words[next() % 8]; *w; ++w) out.push_back(static_cast<uint8_t>(*w));
        break;
      case 1:
        // Six bytes a record: a float, the low byte of the index and a zero. The index restarts at
        // 0, so every such block is the same 24,000 bytes and gives long matches.
        for (int i = 0; i < 4000; ++i) {
          float f = static_cast<float>(std::sin(i * 0.01)) * 50.0f;
          const uint8_t* b = reinterpret_cast<const uint8_t*>(&f);
          out.insert(out.end(), b, b + 4);
          out.push_back(static_cast<uint8_t>(i));
          out.push_back(0);
        }
        break;
      default:
        for (int i = 0; i < 3000; ++i) out.push_back(static_cast<uint8_t>(next()));
    }
  }
  // The size is tested only between blocks, so the last one may run past kSize; the excess is cut
  // off here.
  out.resize(kSize);
  return out;
}

// Keeps the fastest of kRuns runs, as other work on the machine can only make a run slower.
double BestSeconds(const std::function<void()>& run) {
  double best = 1e9;
  for (int i = 0; i < kRuns; ++i) {
    auto start = std::chrono::steady_clock::now();
    run();
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

double MBps(double seconds) { return kSize / seconds / 1e6; }

double TimeExtract(const Bytes& archive, const Bytes& expected) {
  // The archive only points into the caller's bytes, which must outlive the runs.
  MemoryArchive a;
  a.data = archive.data();
  a.size = static_cast<uint32_t>(archive.size());
  return BestSeconds([&] {
    uint8_t* data = nullptr;
    uint32_t size = 0;
    if (!RarExtract(&data, &size, "media.bin", &a, nullptr) || size != expected.size() ||
        std::memcmp(data, expected.data(), size) != 0) {
      std::fprintf(stderr, "extraction failed\n");
      std::exit(1);
    }
    std::free(data);
  });
}

double TimeUnar(const std::string& unar, const Bytes& archive) {
  const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
  // The process id in the name keeps benches running at the same time out of each other's files.
  const fs::path dir = base / ("rar_bench_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // The stream is a temporary, closed at the end of this statement, so the archive is fully
  // written before unar opens it.
  std::ofstream(dir / "a.rar", std::ios::binary)
      .write(reinterpret_cast<const char*>(archive.data()), static_cast<std::streamsize>(archive.size()));
  // With -f unar overwrites the file left by the previous run instead of asking; -D keeps it from
  // adding a folder of its own.
  const std::string command =
      unar + " -q -f -D -o '" + (dir / "out").string() + "' '" + (dir / "a.rar").string() + "' > /dev/null 2>&1";
  double seconds = BestSeconds([&] {
    if (std::system(command.c_str()) != 0) std::fprintf(stderr, "unar failed\n");
  });
  fs::remove_all(dir);
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string unar = argc > 1 ? argv[1] : "unar";
  const Bytes media = MediaLike();
  RarPackOptions packed;
  packed.compress = true;
  RarWriter storedWriter;
  RarWriter packedWriter(packed);
  storedWriter.AddFile("media.bin", media);
  packedWriter.AddFile("media.bin", media);
  std::printf("entry %zu bytes; compressed to %zu (%.1f%%)\n", media.size(), packedWriter.Bytes().size(),
              100.0 * packedWriter.Bytes().size() / media.size());

  // The baseline copies into a fresh heap buffer, as an extraction must.
  const double memcpySeconds = BestSeconds([&] {
    auto* copy = static_cast<uint8_t*>(std::malloc(media.size()));
    std::memcpy(copy, media.data(), media.size());
    // Reading a byte of the copy keeps the compiler from dropping the memcpy as unused.
    if (copy[12345] != media[12345]) std::exit(1);
    std::free(copy);
  });
  const double stored = TimeExtract(storedWriter.Bytes(), media);
  const double compressed = TimeExtract(packedWriter.Bytes(), media);
  // unar's start-up, timed on a one-byte archive, is taken off its figures.
  RarWriter tinyWriter;
  tinyWriter.AddFile("media.bin", {1});
  const double unarStart = TimeUnar(unar, tinyWriter.Bytes());
  const double unarStored = TimeUnar(unar, storedWriter.Bytes()) - unarStart;
  const double unarCompressed = TimeUnar(unar, packedWriter.Bytes()) - unarStart;
  std::printf("unar start-up          %8.1f ms (taken off below)\n", unarStart * 1e3);

  std::printf("malloc+memcpy          %8.1f MB/s\n", MBps(memcpySeconds));
  // The ratio is unar's time over RarExtract's, so 80 ms against 40 ms prints 2.00x, and above 1
  // RarExtract is faster. The last figure is the share of memcpy's speed reached: 4 ms against 8
  // ms prints 0.50.
  std::printf("stored     RarExtract  %8.1f MB/s   unar %8.1f MB/s   ratio %.2fx   (%.2f of memcpy)\n", MBps(stored),
              MBps(unarStored), unarStored / stored, memcpySeconds / stored);
  std::printf("compressed RarExtract  %8.1f MB/s   unar %8.1f MB/s   ratio %.2fx\n", MBps(compressed),
              MBps(unarCompressed), unarCompressed / compressed);
  return 0;
}
