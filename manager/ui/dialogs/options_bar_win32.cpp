/*
 * Keeps the rotation controls and the configuration document in step. WindowProc turns
 * notifications into handlers, each of which writes one setting; only a write that changed
 * something marks the configuration as modified. LoadRotationSettings goes the other way and also
 * decides which controls are enabled. Filling the controls can raise the same notifications as the
 * user does, so m_loaded and m_runsText tell the two apart.
 */
#include "options_bar.h"

#include <iterator>

#include "manager_app.h"
#include "rotation_options.h"

namespace {

constexpr int kEnable = 1029;
constexpr int kByRuns = 1030;
constexpr int kByInterval = 1031;
constexpr int kSpinPlace = 1036;
constexpr int kIntervals = 1037;
constexpr int kRuns = 1032;
constexpr UINT kSpinId = 15000;

}  // namespace

BOOL COptionsBar::OnInitDialog() {
  m_runs.SubclassDlgItem(kRuns, this);
  // The placeholder's rectangle comes in screen coordinates and is mapped to this dialog as two
  // points, its corners.
  RECT place = {};
  ::GetWindowRect(GetDlgItem(kSpinPlace), &place);
  ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&place), 2);
  // Made last, the spin control takes the template's last control, the runs edit, as its buddy.
  m_spin.Create(WS_CHILD | WS_VISIBLE | UDS_ARROWKEYS | UDS_AUTOBUDDY | UDS_SETBUDDYINT, place, m_hWnd,
                kSpinId);
  m_spin.SetRange(kMinRuns, kMaxRuns);
  m_enable.SubclassDlgItem(kEnable, this);
  m_byRuns.SubclassDlgItem(kByRuns, this);
  m_byInterval.SubclassDlgItem(kByInterval, this);
  m_intervals.SubclassDlgItem(kIntervals, this);
  FillIntervalCombo();
  LoadRotationSettings();
  // Until now OnRunsChange ignored every change of the edit, so setting up cannot mark the
  // configuration as modified.
  m_loaded = true;
  return TRUE;
}

void COptionsBar::FillIntervalCombo() {
  m_intervals.ResetContent();
  for (const char* name : kIntervalNames) m_intervals.AddString(name);
}

void COptionsBar::LoadRotationSettings() {
  const RotationSettings settings = ReadRotationSettings(theApp.m_configuration);
  m_byRuns.SetCheck(settings.byRuns ? BST_CHECKED : BST_UNCHECKED);
  m_byInterval.SetCheck(settings.byRuns ? BST_UNCHECKED : BST_CHECKED);
  // Stored before the edit is written: SetWindowText raises EN_CHANGE at once, and OnRunsChange
  // must already find the same text to ignore it.
  m_runsText = settings.runs;
  m_runs.SetWindowText(m_runsText);
  m_intervals.SelectString(0, settings.interval.c_str());
  m_enable.SetCheck(settings.enabled ? BST_CHECKED : BST_UNCHECKED);
  const OptionsEnable enable = OptionsEnableFor(settings);
  m_byRuns.EnableWindow(enable.radios);
  m_byInterval.EnableWindow(enable.radios);
  m_intervals.EnableWindow(enable.intervalList);
  m_runs.EnableWindow(enable.runCount);
  m_spin.EnableWindow(enable.runCount);
}

void COptionsBar::Modified() {
  theApp.SetModified(true);
}

void COptionsBar::OnEnableRotation() {
  const bool changed = SetRotationEnabled(theApp.m_configuration, m_enable.GetCheck() == BST_CHECKED);
  LoadRotationSettings();
  if (changed) Modified();
}

// Stops if the setting is unchanged, so clicking the radio button already chosen does not turn
// Apply on.
void COptionsBar::OnRotateBy(bool byRuns) {
  if (!SetRotationByRuns(theApp.m_configuration, byRuns)) return;
  LoadRotationSettings();
  Modified();
}

// The selection indexes kIntervalNames directly, so the list must keep the order in which
// FillIntervalCombo added the names. With nothing selected the index is negative and is dropped.
void COptionsBar::OnIntervalChange() {
  const int selected = m_intervals.GetCurSel();
  if (selected < 0 || selected >= static_cast<int>(std::size(kIntervalNames))) return;
  if (SetRotationInterval(theApp.m_configuration, kIntervalNames[selected])) Modified();
}

// Takes typed text and the spin control's changes alike, since the spin control writes its number
// into the edit. Text that ParseRunCount refuses leaves the last stored count in force.
void COptionsBar::OnRunsChange() {
  const std::string text = m_runs.GetWindowText();
  int runs = 0;
  if (!m_loaded || text == m_runsText || !ParseRunCount(text, runs)) return;
  m_runsText = text;
  if (SetRunCount(theApp.m_configuration, runs)) Modified();
}

LRESULT COptionsBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) {
    switch (LOWORD(wParam)) {
      case kEnable:
        if (HIWORD(wParam) == BN_CLICKED) OnEnableRotation();
        return 0;
      case kByRuns:
      case kByInterval:
        if (HIWORD(wParam) == BN_CLICKED) OnRotateBy(LOWORD(wParam) == kByRuns);
        return 0;
      case kIntervals:
        if (HIWORD(wParam) == CBN_SELCHANGE) OnIntervalChange();
        return 0;
      case kRuns:
        if (HIWORD(wParam) == EN_CHANGE) OnRunsChange();
        return 0;
      default:
        break;
    }
  }
  return CDialog::WindowProc(message, wParam, lParam);
}
