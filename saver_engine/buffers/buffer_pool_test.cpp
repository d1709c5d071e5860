/*
 * Exercises the buffer pool through a recording device, so that each test can compare both the
 * returned codes and the exact device calls. A caller passes a handle by pointer: one that names
 * no record in use receives the next record, while one already in use has its buffer rebuilt in
 * place. The other calls take that handle by value, and the tests pin down that stale or foreign
 * handles yield null or an error and no device call. Several tests clear the log after creating
 * buffers, so the later comparison covers just the calls under test.
 */
#include "buffer_pool.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "recording_render_device.h"

namespace {

class BufferPoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The origin is away from zero so that a quad which forgets to add the viewport offset shows
    // up in the corner checks.
    device.viewport = ViewportRecord{10, 20, 800, 600, 0, 1};
    pool->Init(&device);
  }
  // Declared before the pool, and so destroyed after it: the pool has been given this object's
  // address and may still hold its buffers when the fixture goes away.
  RecordingRenderDevice device;
  // The pool holds 20000 records; keep it off the stack.
  std::unique_ptr<BufferPool> pool = std::make_unique<BufferPool>();
};

TEST_F(BufferPoolTest, NewHandleTakesNextRecordAndSameHandleRebuildsIt) {
  ItemHandle a = -1, b = -1;
  ASSERT_EQ(0, pool->CreatePooledVertexBuffer(&a, kFvfLitVertex, 10));
  ASSERT_EQ(0, pool->CreatePooledVertexBuffer(&b, kFvfScreenVertex, 4));
  EXPECT_EQ(0, a);
  EXPECT_EQ(1, b);
  EXPECT_EQ(2, pool->vertexBufferCount());
  // 10 vertices of 36 bytes each.
  EXPECT_EQ(360u, pool->VertexRecord(a)->bytes);

  // Handle 0 is in use, so the count stays at 2 and the record takes on the new format and stride.
  // The log shows the old buffer v1 released before v3 is created, 3 x 56 = 168 bytes.
  ASSERT_EQ(0, pool->CreatePooledVertexBuffer(&a, kFvfModelVertex, 3));
  EXPECT_EQ(0, a);
  EXPECT_EQ(2, pool->vertexBufferCount());
  EXPECT_EQ(56, pool->VertexRecord(a)->stride);
  EXPECT_EQ(static_cast<uint32_t>(kFvfModelVertex), pool->VertexRecord(a)->format);
  EXPECT_EQ((std::vector<std::string>{"CreateVertexBuffer 360 usage 0 fvf 0x152 pool 1 -> v1",
                                      "CreateVertexBuffer 112 usage 0 fvf 0x144 pool 1 -> v2", "Release v1",
                                      "CreateVertexBuffer 168 usage 0 fvf 0x252 pool 1 -> v3"}),
            device.log);
}

TEST_F(BufferPoolTest, HandleOutsideRecordsInUseTakesANewRecord) {
  // The count grows from 0 to 3 during the loop, so none of these starting values ever names a
  // record in use; 5, for example, is tried when only record 0 exists. Each must be replaced by
  // the old count.
  for (ItemHandle start : {-7, 5, 10000, 2147483647}) {
    ItemHandle handle = start;
    const int before = pool->vertexBufferCount();
    ASSERT_EQ(0, pool->CreatePooledVertexBuffer(&handle, kFvfLitVertex, 1)) << start;
    EXPECT_EQ(before, handle) << start;
  }
}

TEST_F(BufferPoolTest, UnknownFormatAndBadCountsAreRefusedWithoutARecord) {
  ItemHandle handle = -1;
  EXPECT_EQ(kErrInvalidArg, pool->CreatePooledVertexBuffer(&handle, 0x112, 4));
  EXPECT_EQ(kErrInvalidArg, pool->CreatePooledVertexBuffer(&handle, kFvfLitVertex, 0));
  EXPECT_EQ(kErrInvalidArg, pool->CreatePooledVertexBuffer(&handle, kFvfLitVertex, -3));
  // At 56 bytes a vertex this count needs far more than 32 bits can hold, so a size that wrapped
  // round would look small and acceptable.
  EXPECT_EQ(kErrInvalidArg, pool->CreatePooledVertexBuffer(&handle, kFvfModelVertex, 0x7FFFFFFF));
  EXPECT_EQ(kErrInvalidArg, pool->CreatePooledIndexBuffer(&handle, 0));
  EXPECT_EQ(-1, handle);
  EXPECT_EQ(0, pool->vertexBufferCount());
  EXPECT_TRUE(device.log.empty());
}

TEST_F(BufferPoolTest, FailedCreationLeavesAnInvalidRecordThatEveryCallSkips) {
  // The device refuses one creation; the rebuild at the end of the test succeeds without this
  // being set again.
  device.failures = 1;
  ItemHandle handle = -1;
  EXPECT_EQ(static_cast<int32_t>(0x8876017C), pool->CreatePooledVertexBuffer(&handle, kFvfScreenVertex, 4));
  // Unlike a refused argument, a failure in the device comes after the record was taken, so the
  // handle is already 0 and can be used to try again.
  ASSERT_EQ(0, handle);
  EXPECT_EQ(0, pool->VertexRecord(handle)->valid);
  EXPECT_EQ(nullptr, pool->VertexRecord(handle)->buffer.get());
  device.log.clear();

  EXPECT_EQ(nullptr, pool->LockPooledVertexBuffer(handle));
  pool->UnlockPooledVertexBuffer(handle);
  pool->BindPooledVertexBuffer(0, handle);
  const uint8_t bytes[4] = {};
  EXPECT_EQ(kErrInvalidArg, pool->FillPooledVertexBuffer(handle, bytes, 4));
  EXPECT_EQ(kErrInvalidArg, pool->BuildScreenQuad(handle, 0, 0, 1, 1, 0xFFFFFFFF, 0, 0, 1, 1));
  EXPECT_TRUE(device.log.empty());

  // A later rebuild of the same handle can still succeed.
  EXPECT_EQ(0, pool->CreatePooledVertexBuffer(&handle, kFvfScreenVertex, 4));
  EXPECT_EQ(0, handle);
  EXPECT_EQ(1, pool->VertexRecord(handle)->valid);
}

TEST_F(BufferPoolTest, HandlesOutsideTheTableAreRefusedNeverIndexed) {
  ItemHandle vb = -1, ib = -1;
  ASSERT_EQ(0, pool->CreatePooledVertexBuffer(&vb, kFvfLitVertex, 2));
  ASSERT_EQ(0, pool->CreatePooledIndexBuffer(&ib, 6));
  device.log.clear();
  const uint8_t bytes[8] = {};
  // Only handle 0 exists in each table. 1 is therefore the first one past the records in use, and
  // the larger values check that the limit is the count in use, not just the table size.
  for (ItemHandle bad : {-1, -2, 1, 9999, 10000, 2147483647}) {
    EXPECT_EQ(nullptr, pool->LockPooledVertexBuffer(bad));
    EXPECT_EQ(nullptr, pool->LockPooledIndexBuffer(bad));
    pool->UnlockPooledVertexBuffer(bad);
    pool->UnlockPooledIndexBuffer(bad);
    pool->BindPooledVertexBuffer(0, bad);
    pool->BindPooledIndexBuffer(bad);
    EXPECT_EQ(kErrInvalidArg, pool->FillPooledVertexBuffer(bad, bytes, 8));
    EXPECT_EQ(kErrInvalidArg, pool->FillPooledIndexBuffer(bad, bytes, 8));
    EXPECT_EQ(nullptr, pool->VertexRecord(bad));
  }
  EXPECT_TRUE(device.log.empty());
}

TEST_F(BufferPoolTest, FullTablesReturnAnErrorAndKeepTheHandle) {
  for (int i = 0; i < kPooledBufferCount; ++i) {
    ItemHandle vb = -1, ib = -1;
    ASSERT_EQ(0, pool->CreatePooledVertexBuffer(&vb, kFvfLitVertex, 1));
    ASSERT_EQ(0, pool->CreatePooledIndexBuffer(&ib, 3));
    // Also shows that vertex and index buffers are numbered separately: both tables fill in step.
    ASSERT_EQ(i, ib);
  }
  ItemHandle vb = -1, ib = -1;
  EXPECT_EQ(kErrOutOfMemory, pool->CreatePooledVertexBuffer(&vb, kFvfLitVertex, 1));
  EXPECT_EQ(kErrOutOfMemory, pool->CreatePooledIndexBuffer(&ib, 3));
  EXPECT_EQ(-1, vb);
  EXPECT_EQ(-1, ib);
  EXPECT_EQ(kPooledBufferCount, pool->vertexBufferCount());
  // The records in use can still be rebuilt.
  vb = kPooledBufferCount - 1;
  EXPECT_EQ(0, pool->CreatePooledVertexBuffer(&vb, kFvfScreenVertex, 4));
}

TEST_F(BufferPoolTest, FillCopiesAndRefusesMoreThanTheBufferHolds) {
  ItemHandle vb = -1, ib = -1;
  ASSERT_EQ(0, pool->CreatePooledVertexBuffer(&vb, kFvfLitVertex, 1));
  ASSERT_EQ(0, pool->CreatePooledIndexBuffer(&ib, 3));
  LitVertex vertex(1, 2, 3, 0, 1, 0, 0.5f, 0.25f, 0xFF102030);
  EXPECT_EQ(0, pool->FillPooledVertexBuffer(vb, &vertex, sizeof vertex));
  const auto* stored = static_cast<const LitVertex*>(pool->LockPooledVertexBuffer(vb));
  EXPECT_EQ(3.0f, stored->z);
  EXPECT_EQ(0xFF102030u, stored->diffuse);
  EXPECT_EQ(0.25f, stored->v);
  const uint16_t indices[4] = {0, 1, 2, 3};
  // Three 16-bit indices take 6 bytes, so 8 is refused while the first 6 bytes of the same array
  // are accepted.
  EXPECT_EQ(kErrInvalidArg, pool->FillPooledIndexBuffer(ib, indices, 8));
  EXPECT_EQ(0, pool->FillPooledIndexBuffer(ib, indices, 6));
  // One byte more than the single vertex in the buffer. The source is no longer either, so the
  // refusal has to come before any copying.
  EXPECT_EQ(kErrInvalidArg, pool->FillPooledVertexBuffer(vb, &vertex, sizeof vertex + 1));
}

TEST_F(BufferPoolTest, BindSetsFormatThenStreamAndIndices) {
  ItemHandle vb = -1, ib = -1;
  ASSERT_EQ(0, pool->CreatePooledVertexBuffer(&vb, kFvfModelVertex, 3));
  ASSERT_EQ(0, pool->CreatePooledIndexBuffer(&ib, 3));
  device.log.clear();
  pool->BindPooledVertexBuffer(1, vb);
  pool->BindPooledIndexBuffer(ib);
  // Comparing the whole log fixes the order and rules out extra calls. The stride of 56 comes from
  // the record, as the caller passes only a stream number and a handle.
  EXPECT_EQ((std::vector<std::string>{"SetVertexShader 0x252", "SetStreamSource 1 v1 56", "SetIndices i1 0"}),
            device.log);
}

TEST_F(BufferPoolTest, IndexBuffersInARowGetConsecutiveHandles) {
  // 7 is outside the empty table, so both starting values are replaced, by 0 and then 1.
  ItemHandle a = 7, b = 7;
  ASSERT_EQ(0, pool->CreatePooledIndexBuffer(&a, 3));
  ASSERT_EQ(0, pool->CreatePooledIndexBuffer(&b, 3));
  EXPECT_EQ(0, a);
  EXPECT_EQ(1, b);
}

TEST_F(BufferPoolTest, ScreenQuadCornersFollowTheStripOrder) {
  ItemHandle quad = -1;
  ASSERT_EQ(0, pool->CreatePooledVertexBuffer(&quad, kFvfScreenVertex, 4));
  auto* v = static_cast<ScreenVertex*>(pool->LockPooledVertexBuffer(quad));
  // BuildScreenQuad is expected to write position, texture coordinates and colour but leave z and
  // rhw alone, so these are given known values first. The pointer stays in use afterwards to read
  // the result in place.
  for (int i = 0; i < 4; ++i) v[i] = ScreenVertex(0, 0, 0.99f, 1.0f, 0, 0, 0xFFFFFFFF);
  ASSERT_EQ(0, pool->BuildScreenQuad(quad, 0.25f, 0.5f, 0.5f, 0.25f, 0xFF00FF00, 0.1f, 0.2f, 0.9f, 0.8f));
  // Left is 10 + 0.25 x 800 = 210 and right is 10 + (0.25 + 0.5) x 800 = 610; top is 20 + 0.5 x
  // 600 = 320 and bottom is 20 + (0.5 + 0.25) x 600 = 470. The strip runs bottom left, top left,
  // bottom right, top right.
  struct Corner {
    float x, y, u, v;
  };
  // Viewport at (10, 20), 800 x 600.
  const Corner want[4] = {
      {210, 470, 0.1f, 0.8f}, {210, 320, 0.1f, 0.2f}, {610, 470, 0.9f, 0.8f}, {610, 320, 0.9f, 0.2f}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(want[i].x, v[i].x) << i;
    EXPECT_FLOAT_EQ(want[i].y, v[i].y) << i;
    EXPECT_FLOAT_EQ(want[i].u, v[i].u) << i;
    EXPECT_FLOAT_EQ(want[i].v, v[i].v) << i;
    EXPECT_EQ(0xFF00FF00u, v[i].diffuse) << i;
    EXPECT_FLOAT_EQ(0.99f, v[i].z) << i;
    EXPECT_FLOAT_EQ(1.0f, v[i].rhw) << i;
  }
}

TEST_F(BufferPoolTest, FullViewportQuadStartsAtTheBottomLeft) {
  device.viewport = ViewportRecord{0, 0, 1024, 768, 0, 1};
  // SetUp has already run Init with the offset viewport, so it is run again after the change and
  // before any buffer exists.
  pool->Init(&device);
  ItemHandle quad = -1;
  ASSERT_EQ(0, pool->CreatePooledVertexBuffer(&quad, kFvfScreenVertex, 4));
  ASSERT_EQ(0, pool->BuildScreenQuad(quad, 0, 0, 1, 1, 0xFFFFFFFF, 0, 0, 1, 1));
  const auto* v = static_cast<const ScreenVertex*>(pool->LockPooledVertexBuffer(quad));
  EXPECT_EQ(0.0f, v[0].x);
  EXPECT_EQ(768.0f, v[0].y);
  EXPECT_EQ(0.0f, v[1].y);
  EXPECT_EQ(1024.0f, v[3].x);
  EXPECT_EQ(1.0f, v[0].v);
}

TEST_F(BufferPoolTest, ScreenQuadRefusesBuffersThatAreNotFourScreenVertices) {
  // Each buffer breaks one condition only: four lit vertices have room enough but the wrong
  // format, and three screen vertices have the right format but 84 of the 112 bytes needed.
  ItemHandle lit = -1, small = -1;
  ASSERT_EQ(0, pool->CreatePooledVertexBuffer(&lit, kFvfLitVertex, 4));
  ASSERT_EQ(0, pool->CreatePooledVertexBuffer(&small, kFvfScreenVertex, 3));
  EXPECT_EQ(kErrInvalidArg, pool->BuildScreenQuad(lit, 0, 0, 1, 1, 0, 0, 0, 1, 1));
  EXPECT_EQ(kErrInvalidArg, pool->BuildScreenQuad(small, 0, 0, 1, 1, 0, 0, 0, 1, 1));
}

TEST_F(BufferPoolTest, ReleasingEveryBufferLeavesTheRecordsInvalidAndNothingAlive) {
  ItemHandle vertices = -1, indices = -1;
  ASSERT_EQ(0, pool->CreatePooledVertexBuffer(&vertices, kFvfLitVertex, 4));
  ASSERT_EQ(0, pool->CreatePooledIndexBuffer(&indices, 6));
  pool->ReleaseAllBuffers();
  EXPECT_EQ(0, device.LiveObjects());
  // Releasing drops the buffers, not the records: the count stays, so handles kept by callers
  // still name their own record and are not given to someone else.
  EXPECT_EQ(1, pool->vertexBufferCount());
  EXPECT_EQ(0, pool->VertexRecord(vertices)->valid);
  EXPECT_EQ(nullptr, pool->LockPooledVertexBuffer(vertices));
  EXPECT_EQ(nullptr, pool->LockPooledIndexBuffer(indices));
  // A handle kept past the release rebuilds its record.
  ASSERT_EQ(0, pool->CreatePooledVertexBuffer(&vertices, kFvfLitVertex, 4));
  EXPECT_EQ(0, vertices);
  // Only the vertex buffer was rebuilt; the index buffer stays released until its own handle is
  // created again.
  EXPECT_EQ(1, device.LiveObjects());
}

// Stands outside the fixture because SetUp would give the pool a device. The handle stays -1, so
// the missing device is noticed before a record is taken.
TEST(BufferPoolWithoutDevice, EverythingIsRefused) {
  auto pool = std::make_unique<BufferPool>();
  pool->Init(nullptr);
  ItemHandle handle = -1;
  EXPECT_EQ(kErrFail, pool->CreatePooledVertexBuffer(&handle, kFvfLitVertex, 1));
  EXPECT_EQ(-1, handle);
  EXPECT_EQ(nullptr, pool->LockPooledVertexBuffer(0));
}

}  // namespace
