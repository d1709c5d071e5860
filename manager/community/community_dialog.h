// community_dialog.h: CommunityLook, CommunityContext and CCommunityDialog: what the community
// pages' dialogs draw, post and keep with, and the white child dialog they share.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "community_tasks.h"
#include "configuration.h"
#include "dialog.h"
#include "gdi.h"
#include "screensavers.h"

// The shared fonts and the News & Polls pane's white brush and pen; none is owned here.
struct CommunityLook {
  CFont* verdana = nullptr;
  CFont* verdanaBold = nullptr;
  CFont* verdanaUnderline = nullptr;
  HBRUSH whiteBrush = nullptr;
  HPEN whitePen = nullptr;
};

// Everything the community dialogs need from the program: the look the configuration window
// gives them, the poster of their form posts, the configuration document with its saved state,
// and whether the configuration window has been painted once (until then focus changes are the
// window's own setting up, not the user's).
struct CommunityContext {
  CommunityLook look;
  FormPoster poster;
  CConfiguration& configuration;
  ModifiedFlag& modified;
  std::function<bool()> isPainted = [] { return true; };
};

// A child dialog of a pane, white all over: its client area is painted with the pane's white brush
// and pen, and its controls, but for edit fields and lists, draw black text on that white. It
// handles its own keys, so Return and Escape inside it reach it, and do nothing, rather than
// close the configuration window.
class CCommunityDialog : public CDialog {
 public:
  CCommunityDialog(UINT templateId, const CommunityContext& context)
      : CDialog(templateId), m_context(context) {}

  BOOL PreTranslateMessage(MSG* message) override;
  void OnOK() override {}
  void OnCancel() override {}

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Paints the client area white; the news items draw their picture over it.
  virtual void OnPaint(CPaintDC& dc);
  // A box of this dialog with the manager's caption.
  void Tell(const std::string& text, UINT icon) const;

  const CommunityContext& m_context;
};
