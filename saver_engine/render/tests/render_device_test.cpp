// The scoped render states, the owning pointers of device objects, and the recording device that
// every pure drawing test relies on.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "device_ptr.h"
#include "recording_render_device.h"
#include "vertex_records.h"

namespace {

// The shortest shader there is: an empty declaration, and vs.1.1 at once ended.
const uint32_t kDeclaration[] = {kVsdEnd};
const uint32_t kFunction[] = {0xFFFE0101u, 0x0000FFFFu};

// The scope reads both states when it is made and writes them back when it ends. The log therefore
// holds four writes: the two made inside the block, then AlphaBlendEnable back to 0 and ZEnable
// back to 1, last named first. Since the whole log is compared, the test also shows that reading a
// state leaves no entry.
TEST(ScopedRenderStates, WritesBackWhatItReadInReverseOrder) {
  RecordingRenderDevice device;
  device.SetRenderState(RenderState::ZEnable, 1);
  device.SetRenderState(RenderState::AlphaBlendEnable, 0);
  // The two set-up writes are dropped from the log here, otherwise the comparison below would see
  // six entries and not four.
  device.log.clear();
  {
    ScopedRenderStates saved(device, RenderState::ZEnable, RenderState::AlphaBlendEnable);
    device.SetRenderState(RenderState::ZEnable, 0);
    device.SetRenderState(RenderState::AlphaBlendEnable, 1);
  }
  EXPECT_EQ((std::vector<std::string>{"SetRenderState ZEnable 0", "SetRenderState AlphaBlendEnable 1",
                                      "SetRenderState AlphaBlendEnable 0", "SetRenderState ZEnable 1"}),
            device.log);
}

// The lambda leaves through its return with Lighting still at 0, so the 1 found afterwards can
// only come from the destructor of the scoped object.
TEST(ScopedRenderStates, RestoresOnAnEarlyReturn) {
  RecordingRenderDevice device;
  device.SetRenderState(RenderState::Lighting, 1);
  const auto drawUntilFailure = [&device] {
    ScopedRenderStates saved(device, RenderState::Lighting);
    device.SetRenderState(RenderState::Lighting, 0);
    return;
  };
  drawUntilFailure();
  EXPECT_EQ(1u, device.RenderStateOf(RenderState::Lighting));
}

// The codes are sums of Direct3D flag bits: 0x144 is 0x004 (transformed position) + 0x040
// (diffuse) + 0x100 (one texture set). 0x152 has 0x002 + 0x010 for position and normal instead of
// 0x004, and 0x252 has 0x200 for two texture sets. The strides count 4-byte members: 7 make 28, 9
// make 36 and 14 make 56.
TEST(VertexRecords, FormatCodesAreTheDirect3DOnes) {
  EXPECT_EQ(0x144u, kFvfScreenVertex);
  EXPECT_EQ(0x152u, kFvfLitVertex);
  EXPECT_EQ(0x252u, kFvfModelVertex);
  EXPECT_EQ(28, VertexStride(kFvfScreenVertex));
  EXPECT_EQ(36, VertexStride(kFvfLitVertex));
  EXPECT_EQ(56, VertexStride(kFvfModelVertex));
  // Position with one texture set is a valid Direct3D format but none of the three known layouts,
  // so its stride is 0.
  EXPECT_EQ(0, VertexStride(kFvfXyz | kFvfTex1));
}

// Each kind of object has its own letter and its own count from 1, hence t1, s1 and v1 side by
// side. The depth surface counts as a default-pool object although its creation call names no
// pool, so two of the three objects are in that pool. After both are released only the managed
// buffer is left.
TEST(RecordingRenderDevice, NamesObjectsInOrderAndSeesLeaksAndDefaultPoolObjects) {
  RecordingRenderDevice device;
  IDirect3DTexture8* target = nullptr;
  IDirect3DSurface8* depth = nullptr;
  IDirect3DVertexBuffer8* buffer = nullptr;
  ASSERT_EQ(kD3dOk, device.CreateTexture(256, 256, kUsageRenderTarget, kFormatX8R8G8B8, kPoolDefault, &target));
  ASSERT_EQ(kD3dOk, device.CreateDepthSurface(256, 256, kFormatD16, &depth));
  // 112 bytes is one screen quad: four ScreenVertex records of 28 bytes.
  ASSERT_EQ(kD3dOk, device.CreateVertexBuffer(112, kUsageWriteOnly, kFvfScreenVertex, kPoolManaged, &buffer));
  EXPECT_EQ(3, device.LiveObjects());
  EXPECT_EQ(2, device.LiveDefaultPoolObjects());
  device.Release(target);
  device.Release(depth);
  EXPECT_EQ(1, device.LiveObjects());
  EXPECT_EQ(0, device.LiveDefaultPoolObjects());
  // The expected text is exact: usage, texture format and pool are logged as decimal numbers, the
  // vertex format in hexadecimal, and the name given to the new object follows the arrow.
  EXPECT_EQ((std::vector<std::string>{"CreateTexture 256x256 usage 1 22 pool 0 -> t1",
                                      "CreateDepthSurface 256x256 80 -> s1",
                                      "CreateVertexBuffer 112 usage 8 fvf 0x144 pool 1 -> v1", "Release t1",
                                      "Release s1"}),
            device.log);
}

// The messages of the test failures that `call` reports.
std::vector<std::string> FailuresOf(const std::function<void()>& call) {
  ::testing::TestPartResultArray results;
  {
    // While this reporter lives, failures raised on this thread go into `results` and do not fail
    // the running test. The inner block ends it before the messages are read, so that the caller's
    // own expectations count as usual again.
    const ::testing::ScopedFakeTestPartResultReporter reporter(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
    call();
  }
  std::vector<std::string> messages;
  for (int i = 0; i < results.size(); ++i) messages.push_back(results.GetTestPartResult(i).message());
  return messages;
}

// Every case runs its call twice on the same objects. The first run has them alive and must report
// nothing; then whatever is still alive is let go, and the second run must report exactly one
// failure that names the call and the object.
TEST(RecordingRenderDevice, FailsTheTestThatUsesAnObjectAfterItsLastRelease) {
  struct Case {
    // The text expected in the failure message, directly before a colon. The names end in 1
    // because each case gets a new device and makes one object of each kind.
    const char* call;
    std::function<void(RecordingRenderDevice&, IDirect3DTexture8*, IDirect3DSurface8*, IDirect3DVertexBuffer8*,
                       IDirect3DIndexBuffer8*, uint32_t)>
        use;
  };
  // The lambdas share one signature, so the loop can hand all five objects to each of them; a case
  // names only the parameter it uses.
  const Case cases[] = {
      {"Release t1", [](auto& d, auto* t, auto*, auto*, auto*, auto) { d.Release(t); }},
      {"Release s1", [](auto& d, auto*, auto* s, auto*, auto*, auto) { d.Release(s); }},
      {"Release v1", [](auto& d, auto*, auto*, auto* v, auto*, auto) { d.Release(v); }},
      {"Release i1", [](auto& d, auto*, auto*, auto*, auto* i, auto) { d.Release(i); }},
      {"SetTexture t1", [](auto& d, auto* t, auto*, auto*, auto*, auto) { d.SetTexture(0, t); }},
      {"GetSurfaceLevel t1",
       [](auto& d, auto* t, auto*, auto*, auto*, auto) {
         // On a live texture the call hands out a reference, which must be released again or the
         // live count checked below would not reach 0. On a dead texture the Release that follows
         // must add no second failure, as exactly one is expected.
         IDirect3DSurface8* level = nullptr;
         d.GetSurfaceLevel(t, 0, &level);
         d.Release(level);
       }},
      {"SetRenderTarget depth s1",
       [](auto& d, auto*, auto* s, auto*, auto*, auto) {
         // The device holds the depth surface it is set to, so the former one is fetched first and
         // set again afterwards; without that, s1 would stay alive after the release in the loop.
         // The fetched reference counts as a live object too and is released last.
         IDirect3DSurface8* kept = nullptr;
         d.GetDepthStencilSurface(&kept);
         d.SetRenderTarget(nullptr, s);
         d.SetRenderTarget(nullptr, kept);
         d.Release(kept);
       }},
      {"Lock v1", [](auto& d, auto*, auto*, auto* v, auto*, auto) { d.Lock(v); }},
      {"Unlock v1", [](auto& d, auto*, auto*, auto* v, auto*, auto) { d.Unlock(v); }},
      {"SetStreamSource v1", [](auto& d, auto*, auto*, auto* v, auto*, auto) { d.SetStreamSource(0, v, 36); }},
      {"Lock i1", [](auto& d, auto*, auto*, auto*, auto* i, auto) { d.Lock(i); }},
      {"SetIndices i1", [](auto& d, auto*, auto*, auto*, auto* i, auto) { d.SetIndices(i, 0); }},
      {"SetVertexShader 0x10001", [](auto& d, auto*, auto*, auto*, auto*, auto h) { d.SetVertexShader(h); }},
      {"DeleteVertexShader 0x10001", [](auto& d, auto*, auto*, auto*, auto*, auto h) { d.DeleteVertexShader(h); }},
  };
  for (const Case& c : cases) {
    // A new device for each case starts the numbering again and keeps the references of one case
    // out of the next.
    RecordingRenderDevice device;
    IDirect3DTexture8* texture = nullptr;
    IDirect3DSurface8* surface = nullptr;
    IDirect3DVertexBuffer8* vertices = nullptr;
    IDirect3DIndexBuffer8* indices = nullptr;
    uint32_t shader = 0;
    device.CreateTexture(8, 8, 0, kFormatX8R8G8B8, kPoolManaged, &texture);
    device.CreateDepthSurface(8, 8, kFormatD16, &surface);
    device.CreateVertexBuffer(36, 0, kFvfLitVertex, kPoolManaged, &vertices);
    device.CreateIndexBuffer(6, 0, kPoolManaged, &indices);
    device.CreateVertexShader(kDeclaration, kFunction, &shader);
    // While the objects live the call is fine; a Release or Delete there is their last.
    EXPECT_TRUE(FailuresOf([&] { c.use(device, texture, surface, vertices, indices, shader); }).empty()) << c.call;
    // The Release and Delete cases have already let go of their object in the first run, and a
    // second release here would itself fail the test. The flag can still be read because the
    // recording device keeps the record of a released object.
    if (!texture->released) device.Release(texture);
    if (!surface->released) device.Release(surface);
    if (!vertices->released) device.Release(vertices);
    if (!indices->released) device.Release(indices);
    // Shaders are plain handles without a `released` flag, so the device's own entry is asked;
    // index 0 is the only shader made in this case.
    if (!device.vertexShaders[0].deleted) device.DeleteVertexShader(shader);
    // Zero proves that the first run gave back each reference it took. If one were left, the
    // second run could meet a live object and rightly report nothing.
    ASSERT_EQ(0, device.LiveObjects()) << c.call;
    const std::vector<std::string> failures =
        FailuresOf([&] { c.use(device, texture, surface, vertices, indices, shader); });
    // The count must be checked with an ASSERT, since the next line reads the first element.
    ASSERT_EQ(1u, failures.size()) << c.call;
    // The colon closes the name, so that "Release t1" cannot match a message about t10.
    EXPECT_NE(std::string::npos, failures[0].find(std::string(c.call) + ":")) << failures[0];
  }
}

// The two assertions are checked when the test is compiled. The second would also break if
// VertexShader had an implicit conversion to bool, because a bool converts on to an integer.
TEST(DevicePtr, GivesItsPointerOnlyByAnExplicitCall) {
  static_assert(!std::is_convertible_v<DevicePtr<IDirect3DVertexBuffer8>, IDirect3DVertexBuffer8*>);
  static_assert(!std::is_convertible_v<VertexShader, uint32_t>);
  DevicePtr<IDirect3DVertexBuffer8> empty;
  EXPECT_FALSE(empty);
}

// `failures` counts the creations still to fail: with 1, the first call fails and the same call
// succeeds right after. `failLocks` is a switch apart from it and makes Lock give null even for a
// live buffer.
TEST(RecordingRenderDevice, InjectedFailuresLeaveNullAndTheError) {
  RecordingRenderDevice device;
  device.failures = 1;
  // The pointer starts as a non-null dummy, so finding null afterwards proves that the failed
  // creation wrote it. It is never dereferenced.
  IDirect3DVertexBuffer8* buffer = reinterpret_cast<IDirect3DVertexBuffer8*>(1);
  EXPECT_EQ(kErrOutOfVideoMemory, device.CreateVertexBuffer(36, 0, kFvfLitVertex, kPoolManaged, &buffer));
  EXPECT_EQ(nullptr, buffer);
  EXPECT_EQ(kD3dOk, device.CreateVertexBuffer(36, 0, kFvfLitVertex, kPoolManaged, &buffer));
  device.failLocks = true;
  EXPECT_EQ(nullptr, device.Lock(buffer));
}

// This follows the usual course of drawing into a texture: fetch the current target and depth
// surface, set others, then set the first pair again and release the fetched references.
TEST(RecordingRenderDevice, RenderTargetsSwapAndComeBack) {
  RecordingRenderDevice device;
  IDirect3DTexture8* snapshot = nullptr;
  IDirect3DSurface8 *level = nullptr, *depth = nullptr, *keptTarget = nullptr, *keptDepth = nullptr;
  device.CreateTexture(512, 512, kUsageRenderTarget, kFormatX8R8G8B8, kPoolDefault, &snapshot);
  device.CreateDepthSurface(512, 512, kFormatD16, &depth);
  device.GetRenderTarget(&keptTarget);
  device.GetDepthStencilSurface(&keptDepth);
  // A surface level is an object with a number of its own. The depth surface was made first and is
  // s1, so the level is s2, and its width is the 512 of its texture.
  device.GetSurfaceLevel(snapshot, 0, &level);
  device.SetRenderTarget(level, depth);
  EXPECT_EQ(level, device.renderTarget);
  EXPECT_EQ(512, level->width);
  device.SetRenderTarget(keptTarget, keptDepth);
  // Five references were taken in all: two by creation and three by the Get calls. These three
  // releases give back the latter, so the two live objects counted at the end are the texture and
  // the depth surface made above.
  device.Release(keptTarget);
  device.Release(keptDepth);
  device.Release(level);
  // The surface is still the current target after its fetched reference is gone, since the
  // device's own hold on it is separate.
  EXPECT_EQ(keptTarget, device.renderTarget);
  EXPECT_EQ((std::vector<std::string>{"SetRenderTarget s2 s1", "SetRenderTarget back depth"}),
            device.Calls("SetRenderTarget"));
  // The back buffer and the automatic depth buffer outlive the references handed out for them.
  EXPECT_EQ(2, device.LiveObjects());
}

// Live objects are counted by reference here: each Get call adds one that must be released, while
// the device's own hold on its current surfaces decides how long a surface lives after its creator
// has let go.
TEST(RecordingRenderDevice, CountsTheReferencesThatGetCallsAndTheRenderTargetHold) {
  RecordingRenderDevice device;
  IDirect3DSurface8 *target = nullptr, *depth = nullptr, *kept = nullptr;
  device.CreateDepthSurface(64, 64, kFormatD16, &depth);
  device.GetRenderTarget(&target);
  device.GetDepthStencilSurface(&kept);
  EXPECT_EQ(3, device.LiveObjects());  // the surface made and two references handed out
  device.SetRenderTarget(target, depth);
  device.Release(depth);
  // The device holds the depth surface it draws into, and lets it go when it draws elsewhere.
  EXPECT_FALSE(depth->released);
  // Setting another depth surface drops the device's hold on the old one. The test's own reference
  // is already gone, so this was the last.
  device.SetRenderTarget(target, kept);
  EXPECT_TRUE(depth->released);
  device.Release(target);
  device.Release(kept);
  EXPECT_EQ(0, device.LiveObjects());
  // A shader has no reference count, yet it counts as one live object until DeleteVertexShader is
  // called with its handle.
  uint32_t shader = 0;
  device.CreateVertexShader(kDeclaration, kFunction, &shader);
  EXPECT_EQ(1, device.LiveObjects());
  device.DeleteVertexShader(shader);
  EXPECT_EQ(0, device.LiveObjects());
}

// Put takes the device together with the address to fill, which is how the pointer knows later
// through whom to release. The end of the block is the only release, so the log must show exactly
// one.
TEST(DevicePtr, ReleasesItsReferenceThroughItsDeviceWhenItGoes) {
  RecordingRenderDevice device;
  {
    DevicePtr<IDirect3DVertexBuffer8> buffer;
    ASSERT_EQ(kD3dOk, device.CreateVertexBuffer(36, 0, kFvfLitVertex, kPoolManaged, buffer.Put(device)));
    EXPECT_EQ(1, device.LiveObjects());
    EXPECT_EQ(36u, buffer->data.size());
  }
  EXPECT_EQ(0, device.LiveObjects());
  EXPECT_EQ(std::vector<std::string>{"Release v1"}, device.Calls("Release"));
}

// Put empties the pointer before the creation call runs, so the old object is gone whether or not
// the new one is made.
TEST(DevicePtr, PutOnAHeldPointerReleasesWhatItHeldFirst) {
  RecordingRenderDevice device;
  DevicePtr<IDirect3DTexture8> texture;
  device.CreateTexture(8, 8, 0, kFormatX8R8G8B8, kPoolManaged, texture.Put(device));
  // The raw pointer is kept to look at the first texture after its release; the recording device
  // still holds its record then.
  IDirect3DTexture8* first = texture.get();
  device.CreateTexture(8, 8, 0, kFormatX8R8G8B8, kPoolManaged, texture.Put(device));
  EXPECT_TRUE(first->released);
  EXPECT_EQ(2, texture->id);
  EXPECT_EQ(1, device.LiveObjects());
  // A creation that fails leaves it empty.
  device.failures = 1;
  // Putting the pointer up for filling has already released texture 2 when the creation fails, so
  // nothing is held and no object is alive.
  device.CreateTexture(8, 8, 0, kFormatX8R8G8B8, kPoolManaged, texture.Put(device));
  EXPECT_EQ(nullptr, texture.get());
  EXPECT_EQ(0, device.LiveObjects());
}

// One reference passes from the raw pointer through three owners and back. None of these steps may
// release it, so the only entry in the log is the release made by hand at the end.
TEST(DevicePtr, AttachDetachAndMoveHandTheReferenceOverOnce) {
  RecordingRenderDevice device;
  IDirect3DSurface8* raw = nullptr;
  device.CreateDepthSurface(16, 16, kFormatD16, &raw);
  DevicePtr<IDirect3DSurface8> owner;
  owner.Attach(device, raw);
  DevicePtr<IDirect3DSurface8> moved(std::move(owner));
  // Reading the moved-from owner is intended: it must be null, or its destructor would release the
  // surface a second time.
  EXPECT_EQ(nullptr, owner.get());
  EXPECT_EQ(raw, moved.get());
  DevicePtr<IDirect3DSurface8> assigned;
  assigned = std::move(moved);
  EXPECT_EQ(raw, assigned.Detach());
  // Detach has given up the reference without releasing it, so Release finds nothing to do and the
  // surface stays alive.
  assigned.Release();
  EXPECT_FALSE(raw->released);
  device.Release(raw);
  EXPECT_EQ((std::vector<std::string>{"Release s1"}), device.Calls("Release"));
}

// The order in the log tells when each release happens: s1 goes at the second Attach, s2 only when
// the owner leaves the block.
TEST(DevicePtr, AttachOverAHeldObjectReleasesItOnceAndKeepsTheNewOne) {
  RecordingRenderDevice device;
  IDirect3DSurface8 *first = nullptr, *second = nullptr;
  device.CreateDepthSurface(16, 16, kFormatD16, &first);
  device.CreateDepthSurface(16, 16, kFormatD16, &second);
  {
    DevicePtr<IDirect3DSurface8> owner;
    owner.Attach(device, first);
    owner.Attach(device, second);
    EXPECT_TRUE(first->released);
    EXPECT_FALSE(second->released);
    EXPECT_EQ(second, owner.get());
  }
  EXPECT_EQ((std::vector<std::string>{"Release s1", "Release s2"}), device.Calls("Release"));
  EXPECT_EQ(0, device.LiveObjects());
}

// Two shaders are made and three chances to delete are given: Release, Release again, and the
// destructor. The second Release finds nothing, so two deletions are logged. Attaching after a
// Release shows that the object can be used again.
TEST(VertexShader, IsDeletedThroughItsDeviceOnceWhenReleasedOrGone) {
  RecordingRenderDevice device;
  uint32_t handle = 0;
  {
    VertexShader shader;
    device.CreateVertexShader(kDeclaration, kFunction, &handle);
    shader.Attach(device, handle);
    EXPECT_EQ(handle, shader.get());
    shader.Release();
    shader.Release();
    device.CreateVertexShader(kDeclaration, kFunction, &handle);
    shader.Attach(device, handle);
  }
  EXPECT_EQ(2u, device.Calls("DeleteVertexShader").size());
  EXPECT_EQ(0, device.LiveObjects());
}

}  // namespace
