// community_dialog.h: CommunityLook, CommunityContext and CCommunityDialog: what the community
// pages' dialogs draw and post with, and the white child dialog they share.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "community_tasks.h"
#include "dialog.h"

// The shared fonts and the News & Polls pane's white brush and pen; none is owned here.
struct CommunityLook {
  HFONT verdana = nullptr;
  HFONT verdanaBold = nullptr;
  HFONT verdanaUnderline = nullptr;
  HBRUSH whiteBrush = nullptr;
  HPEN whitePen = nullptr;
};

// Everything the community dialogs need from the window that holds them: its look, the poster of
// their form posts, and whether that window has been painted once (until then focus changes are
// the window's own set-up, not the user's).
struct CommunityContext {
  CommunityLook look;
  FormPoster poster;
  std::function<bool()> isPainted = [] { return true; };
};

// A child dialog of a pane, white all over: its client area is painted with the pane's white brush
// and pen and its controls, but for edit fields and lists, draw black text on that white. Return
// and Escape inside it do nothing, so that they never close it.
class CCommunityDialog : public CDialog {
 public:
  CCommunityDialog(UINT templateId, const CommunityContext& context)
      : CDialog(templateId), m_context(context) {}

  void OnOK() override {}
  void OnCancel() override {}

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // A box of this dialog with the manager's caption.
  void Tell(const std::string& text, UINT icon) const;
  void SetItemFont(int id, HFONT font) const;
  std::string ItemText(int id) const;

  const CommunityContext& m_context;
};
