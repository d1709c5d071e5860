// COptionsBar: the rotation options under the My Screensavers pane: rotation on or off, by a
// number of runs (1 to 30, with a spin control) or by an interval from the list. It edits
// Settings/Cycling of the configuration document and turns Apply on; it saves nothing.
#pragma once

#include <windows.h>

#include <string>

#include "controls.h"
#include "dialog.h"

constexpr UINT kOptionsBarTemplate = 132;

class COptionsBar : public CDialog {
 public:
  COptionsBar() : CDialog(kOptionsBarTemplate) {}

  BOOL OnInitDialog() override;
  void FillIntervalCombo();
  // Every control from the document.
  void LoadRotationSettings();

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void OnEnableRotation();
  void OnRotateBy(bool byRuns);
  void OnIntervalChange();
  void OnRunsChange();
  void Modified();

  CEdit m_runs;
  CSpinButtonCtrl m_spin;
  CButton m_enable;
  CButton m_byRuns;
  CButton m_byInterval;
  CComboBox m_intervals;
  // The runs text the bar itself put into the edit or stored last: its own writes are no input.
  std::string m_runsText;
  bool m_loaded = false;
};
