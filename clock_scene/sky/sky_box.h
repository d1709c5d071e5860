// SkyTextureSet, SkyBox, SkyBoxVertices, SkyPassStates, SkyBlendStates, kSkyFaceReference, kSkyPictureNames,
// SkyPicturePath: the sky of the clock landscape, a box of six pictures around the camera in four sets that
// the scene cross-fades by the hour.
#pragma once

#include <cstddef>
#include <cstdint>

#include "buffer_pool.h"
#include "scene_piece.h"
#include "texture_manager.h"

struct MediaArchive;

constexpr int kSkySetCount = 4;
constexpr int kSkyFaceCount = 6;
constexpr int kSkyBoxVertexCount = 36;
// The picture reference each face of the box draws with: references are numbered floor (0),
// ceiling (1), z = +1000 (2), x = -1000 (3), x = +1000 (4), z = -1000 (5).
constexpr int kSkyFaceReference[kSkyFaceCount] = {2, 5, 3, 4, 1, 0};

// The archive name of each set's pictures, by reference ("Texture/SkyBox/" + name + ".jpg"): set 0
// morning, 1 day, 2 dusk, 3 night. No set has a floor picture; its reference stays unloaded.
extern const char* const kSkyPictureNames[kSkySetCount][kSkyFaceCount];
void SkyPicturePath(int set, int reference, char (&path)[kTextureNameSize]);

struct SkyTextureSet {
  TextureRef references[kSkyFaceCount];
};

// The 36 vertices of the box, six per face as a triangle list, white and opaque; the texture
// coordinates stay 0.0025 inside each picture so that no face samples its neighbour's edge.
void SkyBoxVertices(LitVertex out[kSkyBoxVertexCount]);

// The leading set's states: unlit, no depth test, no fog, no blending. They are the first pass's,
// and the rest of the picture draws over it.
void SkyPassStates(RenderDevice& device);
// The next set's: blended over the leading one by its own alpha.
void SkyBlendStates(RenderDevice& device);

// The box moves with the camera, so it never comes nearer; only turning the camera turns it.
class SkyBox : public ScenePiece {
 public:
  // The box's pooled buffer; managed, so a device reset keeps it.
  void CreateDeviceObjects(SceneContext& context) override;
  // The sky's pass: the leading set, then the next one over it by `blend`. Leaves blending on,
  // source alpha over inverse source alpha, and the depth test off.
  void Render(SceneContext& context) override;
  void BuildSkyBox(SceneContext& context);
  // Each set's pictures by the names in its references (archive paths, empty folders); a picture
  // the archive lacks leaves its face untextured.
  void LoadSkyTextures(SceneContext& context, const MediaArchive& media);
  // One set, with the caller's lighting, depth and blend states; an index outside the sets in
  // use draws nothing.
  void DrawSkyBox(SceneContext& context, int set);
  // The opacity of every vertex, 0 ... 255 (values beyond are held to that range).
  void SetSkyAlpha(SceneContext& context, int alpha);
  // A sky list (an int32 set count, then six zero-ended names per set in face order): 0, or -1
  // with the sets untouched when the count is above four or a name does not fit or is cut off.
  int ReadSkyList(const uint8_t* bytes, size_t size);

  ItemHandle box = -1;
  int setCount = 0;
  SkyTextureSet sets[kSkySetCount];
  // What the pass shows, as the time of day has it: the leading set, the one faded in over it, and
  // how far (0 ... 255).
  int leadingSet = 0, nextSet = 0;
  int blend = 0;
};
