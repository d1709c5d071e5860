// clockgen: writes the clock scene's own media into a folder, under the names the scene extracts:
//   Models/0.emd ... 9.emd, SecArrow.emd, MinArrow.emd, HourArrow.emd, Rod.emd  the clock
//   Texture/numeral_brass.jpg, hand_red.jpg, hand_steel.jpg, rod_steel.jpg      their metals
//   Texture/spheremap2.bmp                                                      their reflection
//   Texture/SkyBox/<name>.jpg                                                   four sky sets
//
//   clockgen DIR
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "clock_models.h"
#include "file_bytes.h"
#include "image_files.h"
#include "model_writer.h"
#include "picture.h"
#include "sky_box.h"
#include "sky_pictures.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSkySide = 512;
constexpr int kSkyQuality = 92;

// Reports a failed write on stderr and returns false instead of stopping, so callers can carry on;
// Skies calls it from several threads at once.
bool Jpeg(const fs::path& path, const Rgb8& picture, int quality) {
  if (WriteJpeg(path.string(), picture.pixels, picture.width, picture.height, quality)) return true;
  std::fprintf(stderr, "clockgen: cannot write %s\n", path.string().c_str());
  return false;
}

// BmpBytes takes float pixels, so each byte is scaled back to 0 ... 1 (255 becomes 1.0) with full
// alpha; pixel 2 reads bytes 6, 7 and 8.
bool Bmp(const fs::path& path, const Rgb8& picture) {
  Picture out(picture.width, picture.height);
  for (size_t i = 0; i < out.pixels.size(); ++i)
    out.pixels[i] = Rgba{picture.pixels[3 * i] / 255.0f, picture.pixels[3 * i + 1] / 255.0f,
                         picture.pixels[3 * i + 2] / 255.0f, 1.0f};
  return WriteFileBytes(path.string(), BmpBytes(out));
}

bool Models(const fs::path& dir) {
  // Gathered with &= rather than &&, which would skip the remaining writes after the first
  // failure.
  bool ok = true;
  for (int digit = 0; digit < 10; ++digit)
    ok &= WriteFileBytes((dir / (std::to_string(digit) + ".emd")).string(), WriteEmd(DigitModel(digit)));
  ok &= WriteFileBytes((dir / "SecArrow.emd").string(), WriteEmd(HandModel(HandKind::kSecond)));
  ok &= WriteFileBytes((dir / "MinArrow.emd").string(), WriteEmd(HandModel(HandKind::kMinute)));
  ok &= WriteFileBytes((dir / "HourArrow.emd").string(), WriteEmd(HandModel(HandKind::kHour)));
  ok &= WriteFileBytes((dir / "Rod.emd").string(), WriteEmd(RodModel()));
  return ok;
}

bool Skies(const fs::path& dir) {
  // Twenty pictures of a million pixels each: one thread per picture, a few at a time.
  struct Job {
    int set, reference;
    // Written only by the job's own thread and read after the joins, so it needs no lock.
    bool ok = false;
  };
  // Filled completely before a thread starts: the threads hold references to its elements, which a
  // later push_back could move.
  std::vector<Job> jobs;
  for (int set = 0; set < kSkySetCount; ++set)
    for (int reference = 1; reference < kSkyFaceCount; ++reference) jobs.push_back({set, reference});
  // hardware_concurrency may return 0; the outer max then gives 1, without which the loop below
  // would never advance. 16 cores give 4, 2 give 2.
  const size_t parallel = std::max(1u, std::min(4u, std::thread::hardware_concurrency()));
  for (size_t first = 0; first < jobs.size(); first += parallel) {
    std::vector<std::thread> threads;
    for (size_t i = first; i < jobs.size() && i < first + parallel; ++i) {
      threads.emplace_back([&dir, &job = jobs[i]] {
        char name[kTextureNameSize];
        // Only the file name of the scene's path is kept, so the picture lands directly in dir.
        SkyPicturePath(job.set, job.reference, name);
        job.ok = Jpeg(dir / fs::path(name).filename(), SkyFacePicture(job.set, job.reference, kSkySide),
                      kSkyQuality);
      });
    }
    // Joined before `threads` goes out of scope, since destroying a joinable std::thread ends the
    // program.
    for (std::thread& t : threads) t.join();
  }
  bool ok = true;
  for (const Job& job : jobs) ok &= job.ok;
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: clockgen DIR\n");
    return 2;
  }
  const fs::path dir = argv[1];
  // Made first, parents included, because the writers below take their folders as given; existing
  // folders are accepted.
  fs::create_directories(dir / "Models");
  fs::create_directories(dir / "Texture" / "SkyBox");
  const fs::path textures = dir / "Texture";
  bool ok = Models(dir / "Models");
  ok &= Jpeg(textures / "numeral_brass.jpg", MetalPicture(Metal::kBrass, 128), 90);
  // HandModel samples this picture at u 0.2 on the spine and 0.8 at the rim, either side of its
  // dark-to-bright edge near 0.6.
  ok &= Jpeg(textures / "hand_steel.jpg", MetalPicture(Metal::kEdgedSteel, 128), 90);
  ok &= Jpeg(textures / "hand_red.jpg", MetalPicture(Metal::kRedEnamel, 128), 90);
  ok &= Jpeg(textures / "rod_steel.jpg", MetalPicture(Metal::kSteel, 128), 90);
  ok &= Bmp(textures / "spheremap2.bmp", SphereMapPicture(256));
  ok &= Skies(textures / "SkyBox");
  return ok ? 0 : 1;
}
