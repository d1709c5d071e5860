// button_groups.h: ButtonGroups, the groups of the menu tabs and of the poll's radio buttons: a
// button is registered in a numbered group, and selecting one releases the others of its group.
#pragma once

#include <map>
#include <vector>

// Handle: the window handle type (any ordered type, so the rule is tested without windows).
template <typename Handle>
class ButtonGroups {
 public:
  void Register(Handle button, int group) { m_groups[button] = group; }
  // Forgets every button, for a group whose windows are destroyed and made again.
  void Clear() {
    m_groups.clear();
    m_selected = Handle();
  }
  void Forget(Handle button) {
    m_groups.erase(button);
    if (m_selected == button) m_selected = Handle();
  }
  // Records the button as selected (whether or not it may be pushed now).
  void MarkSelected(Handle button) { m_selected = button; }
  Handle Selected() const { return m_selected; }
  bool IsSelected(Handle button) const { return button == m_selected; }
  // The group of a button; -1 when it is in none.
  int GroupOf(Handle button) const {
    const auto found = m_groups.find(button);
    return found == m_groups.end() ? -1 : found->second;
  }
  // The other buttons of the button's group, which its selection releases.
  std::vector<Handle> OthersInGroup(Handle button) const {
    std::vector<Handle> others;
    const int group = GroupOf(button);
    for (const auto& [other, otherGroup] : m_groups)
      if (other != button && otherGroup == group) others.push_back(other);
    return others;
  }

 private:
  std::map<Handle, int> m_groups;
  Handle m_selected = Handle();
};
