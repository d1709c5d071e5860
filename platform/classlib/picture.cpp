#include "picture.h"

#include <ole2.h>
#include <olectl.h>

namespace {

thread_local bool t_oleTried = false;
thread_local bool t_oleAvailable = false;

}  // namespace

bool AfxOleInitThread() {
  if (!t_oleTried) {
    t_oleTried = true;
    // COM stays initialised for the rest of the thread's life: pictures held by long-lived
    // objects are released as late as the program's static objects go, after any thread-exit hook.
    const HRESULT result = ::OleInitialize(nullptr);
    t_oleAvailable = SUCCEEDED(result) || result == RPC_E_CHANGED_MODE;
  }
  return t_oleAvailable;
}

CPicture::~CPicture() {
  Release();
}

void CPicture::Release() {
  if (m_picture) m_picture->Release();
  m_picture = nullptr;
  m_himetric = {0, 0};
}

bool CPicture::Load(const std::string& path) {
  Release();
  if (!AfxOleInitThread()) return false;
  const int length = ::MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, nullptr, 0);
  if (length <= 0) return false;
  std::wstring wide(static_cast<size_t>(length), L'\0');
  ::MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, &wide[0], length);
  void* picture = nullptr;
  if (FAILED(::OleLoadPicturePath(&wide[0], nullptr, 0, 0, IID_IPicture, &picture)) || !picture) return false;
  m_picture = static_cast<IPicture*>(picture);
  m_picture->get_Width(&m_himetric.cx);
  m_picture->get_Height(&m_himetric.cy);
  return true;
}

SIZE CPicture::PixelSize(HDC dc) const {
  return {::MulDiv(m_himetric.cx, ::GetDeviceCaps(dc, LOGPIXELSX), 2540),
          ::MulDiv(m_himetric.cy, ::GetDeviceCaps(dc, LOGPIXELSY), 2540)};
}

void CPicture::Render(HDC dc, const RECT& rect) const {
  if (!m_picture) return;
  // A screenshot shown at a third of its size keeps its detail only when shrunk by averaging.
  const int oldMode = ::SetStretchBltMode(dc, HALFTONE);
  POINT oldOrigin;
  ::SetBrushOrgEx(dc, 0, 0, &oldOrigin);
  // HIMETRIC runs upward: start at the bottom edge with a negative height to draw it upright.
  m_picture->Render(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, 0, m_himetric.cy,
                    m_himetric.cx, -m_himetric.cy, nullptr);
  ::SetBrushOrgEx(dc, oldOrigin.x, oldOrigin.y, nullptr);
  ::SetStretchBltMode(dc, oldMode);
}
