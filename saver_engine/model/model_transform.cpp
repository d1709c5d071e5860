// Placement, bounds and bone animation with processor skinning.
#include <cmath>

#include "emd_model.h"

namespace {

// Places the model, measures it, and moves its vertices with its bones. Placement keeps scale,
// rotation and position apart and combines them into world, so a change to one part must end in
// UpdateWorldMatrix, and a change of bounds or scale needs UpdateScaleMatrix before that.
// AnimateModel advances the time, PoseBones turns keys into bone matrices, and SkinMesh writes the
// result into the vertex buffers. A zero vector there stands for "no skinned result" and leaves
// the buffer's value alone.
bool IsZero(const D3DXVECTOR3& v) {
  return v.x == 0 && v.y == 0 && v.z == 0;
}

// Keys i and j = i + 1 around time and the fraction between them. The key is found from the key
// step (key i lies at i x step), or by the key times when the step is not positive. Times before
// the first key or past the last hold that key, and two keys at one time give fraction 0, so a
// file whose keys do not cover its length never reads past its last key nor divides by zero.
template <typename Key>
bool FindKeySpan(const std::vector<Key>& keys, float time, int keyStep, size_t* i, size_t* j, float* f) {
  // The outputs are not written in this case, so callers set them beforehand.
  if (keys.empty()) return false;
  const size_t last = keys.size() - 1;
  double k = 0;
  if (keyStep > 0) {
    // Time 25 with key step 10 gives key 2.
    k = std::trunc(static_cast<double>(time) / keyStep);
  } else {
    while (k < last && keys[static_cast<size_t>(k) + 1].time <= time) ++k;
  }
  // Written as a negation so that NaN also becomes 0 before the cast to size_t.
  if (!(k >= 0)) k = 0;
  if (last == 0) {
    *i = *j = 0;
    *f = 0;
    return true;
  }
  // Leaves room for j: with 5 keys i is at most 3, and a later time gets fraction 1, which is key
  // 4.
  if (k > last - 1) k = static_cast<double>(last - 1);
  *i = static_cast<size_t>(k);
  *j = *i + 1;
  // Taken in double because the difference of two 32-bit times may not fit in 32 bits.
  const double span = static_cast<double>(keys[*j].time) - keys[*i].time;
  double fraction = span != 0 ? (time - static_cast<double>(keys[*i].time)) / span : 0;
  if (!(fraction >= 0)) fraction = 0;
  if (fraction > 1) fraction = 1;
  *f = static_cast<float>(fraction);
  return true;
}

}  // namespace

void EmdModel::SetModelPosition(float x, float y, float z) {
  position = D3DXVECTOR3(x, y, z);
  UpdateWorldMatrix();
}

void EmdModel::MoveModel(float dx, float dy, float dz) {
  position += D3DXVECTOR3(dx, dy, dz);
  UpdateWorldMatrix();
}

void EmdModel::SetModelAngles(float ax, float ay, float az) {
  angles = D3DXVECTOR3(ax, ay, az);
  // Replaces the whole rotation, including turns accumulated by TurnModel.
  SetRotationFromAngles();
  UpdateWorldMatrix();
}

void EmdModel::SetRotationFromAngles() {
  const float ax = angles.x * kRadiansPerDegree, ay = angles.y * kRadiansPerDegree,
              az = angles.z * kRadiansPerDegree;
  const float cx = std::cos(ax), sx = std::sin(ax), cy = std::cos(ay), sy = std::sin(ay);
  const float cz = std::cos(az), sz = std::sin(az);
  // These are the transposes of the D3DX rotation matrices, so a positive angle turns the opposite
  // way to RotateModelX, Y or Z. At 90 degrees this one takes (0, 1, 0) to (0, 0, -1), where
  // D3DXMatrixRotationX gives (0, 0, 1).
  const D3DXMATRIX x(1, 0, 0, 0, 0, cx, -sx, 0, 0, sx, cx, 0, 0, 0, 0, 1);
  const D3DXMATRIX y(cy, 0, sy, 0, 0, 1, 0, 0, -sy, 0, cy, 0, 0, 0, 0, 1);
  const D3DXMATRIX z(cz, -sz, 0, 0, sz, cz, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
  // Vectors are rows, so the leftmost factor acts first: order 0 turns about x, then y, then z.
  // Any other order value keeps the previous rotation.
  switch (eulerOrder) {
    case 0:
      rotation = x * y * z;
      break;
    case 1:
      rotation = x * z * y;
      break;
    case 2:
      rotation = y * x * z;
      break;
    case 3:
      rotation = y * z * x;
      break;
    case 4:
      rotation = z * x * y;
      break;
    case 5:
      rotation = z * y * x;
      break;
    default:
      break;
  }
}

void EmdModel::SetRotationMatrix(D3DXMATRIX matrix) {
  // Position is added separately in UpdateWorldMatrix, so a translation left in here would shift
  // the model a second time. The matrix is a copy, so the caller's stays unchanged.
  matrix._41 = matrix._42 = matrix._43 = 0;
  rotation = matrix;
  UpdateWorldMatrix();
}

void EmdModel::TurnModel(const D3DXMATRIX& turn) {
  // Multiplying on the right applies the turn after the existing rotation, about the fixed axes
  // rather than the model's own. The angles field does not follow.
  rotation *= turn;
  UpdateWorldMatrix();
}

void EmdModel::RotateModelX(float degrees) {
  D3DXMATRIX turn;
  TurnModel(*D3DXMatrixRotationX(&turn, degrees * kRadiansPerDegree));
}

void EmdModel::RotateModelY(float degrees) {
  D3DXMATRIX turn;
  TurnModel(*D3DXMatrixRotationY(&turn, degrees * kRadiansPerDegree));
}

void EmdModel::RotateModelZ(float degrees) {
  D3DXMATRIX turn;
  TurnModel(*D3DXMatrixRotationZ(&turn, degrees * kRadiansPerDegree));
}

void EmdModel::SetModelScale(float sx, float sy, float sz) {
  scale = D3DXVECTOR3(sx, sy, sz);
  // Must precede the world update, which reads scaleAndCentre.
  UpdateScaleMatrix();
  UpdateWorldMatrix();
}

float EmdModel::ScaleModelTo(float size, float extent) {
  // The extent is that of the unscaled box and must not be zero. Size 10 for extent 4 gives 2.5 on
  // all three axes, and repeated calls do not compound.
  const float s = size / extent;
  SetModelScale(s, s, s);
  return s;
}

float EmdModel::ScaleModelToWidth(float size) {
  return ScaleModelTo(size, boxMax.x - boxMin.x);
}
float EmdModel::ScaleModelToHeight(float size) {
  return ScaleModelTo(size, boxMax.y - boxMin.y);
}
float EmdModel::ScaleModelToDepth(float size) {
  return ScaleModelTo(size, boxMax.z - boxMin.z);
}

void EmdModel::UpdateScaleMatrix() {
  const D3DXVECTOR3 half = (boxMax - boxMin) * 0.5f;
  const D3DXVECTOR3 centre = boxMin + half;
  scaleAndCentre = Identity();
  scaleAndCentre._11 = scale.x;
  scaleAndCentre._22 = scale.y;
  scaleAndCentre._33 = scale.z;
  // The translation acts after the scale, so the centre is scaled too. For a box from 2 to 6 with
  // scale 3 this is -12, and x = 6 lands on 18 - 12 = 6, the scaled half extent.
  scaleAndCentre._41 = -centre.x * scale.x;
  scaleAndCentre._42 = -centre.y * scale.y;
  scaleAndCentre._43 = -centre.z * scale.z;
  scaledBoxMax = D3DXVECTOR3(half.x * scale.x, half.y * scale.y, half.z * scale.z);
  scaledBoxMin = -scaledBoxMax;
  const float unscaled = D3DXVec3Length(&half);
  // A model of one point has no diagonal to compare; its ratio stays the neutral 1.
  radiusRatio = unscaled > 0 ? D3DXVec3Length(&scaledBoxMax) / unscaled : 1.0f;
}

void EmdModel::UpdateWorldMatrix() {
  // The box centre is at the origin when the rotation acts, so the model turns about its centre
  // and position says where that centre goes.
  world = scaleAndCentre * rotation;
  world._41 += position.x;
  world._42 += position.y;
  world._43 += position.z;
}

// Works on the loaded vertices, not the skinned ones, and leaves the scale and world matrices
// alone; they must be rebuilt for a new box to count.
int32_t EmdModel::ComputeModelBounds() {
  if (meshes.empty()) return kModelFail;
  bool first = true;
  for (ModelMesh& mesh : meshes) {
    if (mesh.vertices.empty()) continue;
    const EmdVertex& v0 = mesh.vertices[0];
    mesh.boxMax = mesh.boxMin = D3DXVECTOR3(v0.x, v0.y, v0.z);
    for (const EmdVertex& v : mesh.vertices) {
      if (v.x > mesh.boxMax.x) mesh.boxMax.x = v.x;
      if (v.y > mesh.boxMax.y) mesh.boxMax.y = v.y;
      if (v.z > mesh.boxMax.z) mesh.boxMax.z = v.z;
      if (v.x < mesh.boxMin.x) mesh.boxMin.x = v.x;
      if (v.y < mesh.boxMin.y) mesh.boxMin.y = v.y;
      if (v.z < mesh.boxMin.z) mesh.boxMin.z = v.z;
    }
    if (first) {
      // Starts the model box as a single point of the first non-empty mesh; the axis loop then
      // widens it. Starting from zero would pull the origin into the box.
      boxMax = boxMin = mesh.boxMin;
      first = false;
    }
    for (int axis = 0; axis < 3; ++axis) {
      if (mesh.boxMax[axis] > boxMax[axis]) boxMax[axis] = mesh.boxMax[axis];
      if (mesh.boxMin[axis] < boxMin[axis]) boxMin[axis] = mesh.boxMin[axis];
    }
    mesh.centre = mesh.boxMin + (mesh.boxMax - mesh.boxMin) * 0.5f;
    const D3DXVECTOR3 toCorner = mesh.boxMax - mesh.centre;
    // Half the diagonal, so the sphere encloses the whole box: a box of 4 x 4 x 2 gives 3.
    mesh.radius = D3DXVec3Length(&toCorner);
  }
  return kModelOk;
}

void EmdModel::AnimateModel(SceneContext& context, float dt) {
  if (animated != 1 || boneCount <= 0) return;
  float time = animationTime + dt;
  // Without a positive length there is nothing to wrap at: the model holds its first pose.
  if (!std::isfinite(time) || animationLength <= 0) {
    time = 0;
  } else if (time > animationLength) {
    // The remainder in one step; a whole number of lengths lands on the length, which stays.
    time = std::fmod(time, static_cast<float>(animationLength));
    // With length 100, time 250 becomes 50 and 200 becomes 100. Times below zero are not wrapped.
    if (time == 0) time = static_cast<float>(animationLength);
  }
  animationTime = time;
  // Skinning reads the bone matrices, so all bones are posed first.
  PoseBones();
  for (ModelMesh& mesh : meshes) SkinMesh(context.buffers, mesh);
}

void EmdModel::PoseBones() {
  // The parent is not consulted and SkinMesh uses each matrix directly, so keys must already be in
  // model space.
  for (ModelBone& bone : bones) {
    size_t pi = 0, pj = 0, ri = 0, rj = 0;
    float f = 0, rf = 0;
    const bool havePositions = FindKeySpan(bone.positionKeys, animationTime, keyStep, &pi, &pj, &f);
    bool haveRotations;
    // Equal key counts are taken to mean equal times, which saves the second search; the position
    // keys' times then decide for both.
    if (havePositions && bone.rotationKeys.size() == bone.positionKeys.size()) {
      ri = pi;
      rj = pj;
      rf = f;
      haveRotations = true;
    } else {
      haveRotations = FindKeySpan(bone.rotationKeys, animationTime, keyStep, &ri, &rj, &rf);
    }
    // A bone without keys keeps the transform it had.
    if (!havePositions && !haveRotations) continue;
    D3DXQUATERNION q(0, 0, 0, 1);
    if (haveRotations)
      D3DXQuaternionSlerp(&q, &bone.rotationKeys[ri].rotation, &bone.rotationKeys[rj].rotation, rf);
    // Overwrites the whole matrix, so the translation has to be filled in afterwards.
    D3DXMatrixRotationQuaternion(&bone.transform, &q);
    if (havePositions) {
      const PositionKey& a = bone.positionKeys[pi];
      const PositionKey& b = bone.positionKeys[pj];
      bone.transform._41 = a.x + (b.x - a.x) * f;
      bone.transform._42 = a.y + (b.y - a.y) * f;
      bone.transform._43 = a.z + (b.z - a.z) * f;
    }
  }
}

void EmdModel::SkinMesh(BufferPool& buffers, ModelMesh& mesh) {
  ModelVertex* out = static_cast<ModelVertex*>(buffers.LockPooledVertexBuffer(mesh.vertexBuffer));
  if (!out) return;
  const PooledVertexBuffer* record = buffers.VertexRecord(mesh.vertexBuffer);
  // A buffer too small for the mesh is left unchanged, but it must still be unlocked. The 64-bit
  // product cannot wrap.
  if (record->bytes < static_cast<uint64_t>(mesh.bufferVertexCount) * sizeof(ModelVertex)) {
    buffers.UnlockPooledVertexBuffer(mesh.vertexBuffer);
    return;
  }
  // Counts corners across all vertices, in the same order as WriteMeshVertices lays out the
  // records.
  size_t k = 0;
  for (EmdVertex& v : mesh.vertices) {
    D3DXVECTOR3 p(0, 0, 0);
    for (const BoneInfluence& influence : v.influences) {
      const D3DXVECTOR3 local(influence.x, influence.y, influence.z);
      D3DXVECTOR3 moved;
      // Applies the bone's translation as well as its rotation; the weighted results add up to the
      // final position.
      D3DXVec3TransformCoord(&moved, &local, &bones[influence.bone].transform);
      p += moved * influence.weight;
    }
    for (EmdNormal& n : v.normals) {
      if (n.influences.empty()) {
        n.skinned = D3DXVECTOR3(0, 0, 0);
      } else {
        // A normal follows its first influence alone, with the weight ignored. TransformNormal
        // leaves out the translation, which would bend a direction.
        const BoneInfluence& first = n.influences[0];
        const D3DXVECTOR3 local(first.x, first.y, first.z);
        D3DXVec3TransformNormal(&n.skinned, &local, &bones[first.bone].transform);
      }
      // (-1, 0, 0) x skinned normal
      n.extra = D3DXVECTOR3(0, n.skinned.z, -n.skinned.y);
    }
    for (const ModelCorner& corner : v.corners) {
      ModelVertex& mv = out[k++];
      // A vertex without influences sums to zero and keeps the position already in the buffer.
      if (!IsZero(p)) {
        mv.x = p.x;
        mv.y = p.y;
        mv.z = p.z;
      }
      const EmdNormal& n = v.normals[corner.normal];
      // The extra direction derives from the skinned normal, so the two are written or kept
      // together.
      if (!IsZero(n.skinned)) {
        mv.nx = n.skinned.x;
        mv.ny = n.skinned.y;
        mv.nz = n.skinned.z;
        mv.dx = n.extra.x;
        mv.dy = n.extra.y;
        mv.dz = n.extra.z;
      }
    }
  }
  buffers.UnlockPooledVertexBuffer(mesh.vertexBuffer);
}
