/*
 * Converts between the world and the viewport for picking: ScreenBoxOf projects a point to a box
 * of pixels, and EyeRay goes the other way, from a viewport point to a ray in the world.
 */
#include "viewport_pick.h"

D3DXMATRIX WorldViewProjection(RenderDevice& device) {
  const D3DXMATRIX world = device.GetTransform(TransformType::World);
  const D3DXMATRIX view = device.GetTransform(TransformType::View);
  const D3DXMATRIX projection = device.GetTransform(TransformType::Projection);
  return world * view * projection;
}

bool ScreenBoxOf(const D3DXMATRIX& m, const ViewportRecord& viewport, const D3DXVECTOR3& p, float halfSize,
                 ViewportBox* out) {
  D3DXVECTOR4 clip;
  D3DXVec3Transform(&clip, &p, &m);
  // A w of zero or less, or NaN, ends here before the divisions below, and out stays untouched.
  if (!(clip.w > 0)) return false;
  const float w = static_cast<float>(viewport.width), h = static_cast<float>(viewport.height);
  const float x0 = static_cast<float>(viewport.x), y0 = static_cast<float>(viewport.y);
  auto pixelX = [&](float cx) { return x0 + (cx / clip.w + 1) * 0.5f * w; };
  auto pixelY = [&](float cy) { return y0 + (1 - cy / clip.w) * 0.5f * h; };
  // halfSize is added before the division by w, so the box shrinks with distance: halfSize 1 in an
  // 800-wide viewport reaches 40 pixels each way at w 10 and 20 at w 20.
  out->left = pixelX(clip.x - halfSize);
  out->right = pixelX(clip.x + halfSize);
  out->top = pixelY(clip.y + halfSize);
  out->bottom = pixelY(clip.y - halfSize);
  out->depth = clip.w;
  return true;
}

bool EyeRay(RenderDevice& device, float fx, float fy, D3DXVECTOR3* origin, D3DXVECTOR3* direction) {
  const D3DXMATRIX view = device.GetTransform(TransformType::View);
  const D3DXMATRIX viewProjection = view * device.GetTransform(TransformType::Projection);
  D3DXMATRIX inverseView, inverse;
  if (!D3DXMatrixInverse(&inverseView, nullptr, &view) ||
      !D3DXMatrixInverse(&inverse, nullptr, &viewProjection))
    return false;
  *origin = D3DXVECTOR3(inverseView._41, inverseView._42, inverseView._43);
  // The viewport's centre (0.5, 0.5) becomes (0, 0) on the far plane, z = 1; the direction runs to
  // that plane and is not normalised.
  const D3DXVECTOR3 ndc(fx * 2 - 1, 1 - fy * 2, 1);
  D3DXVECTOR3 farPoint;
  D3DXVec3TransformCoord(&farPoint, &ndc, &inverse);
  *direction = farPoint - *origin;
  return true;
}
