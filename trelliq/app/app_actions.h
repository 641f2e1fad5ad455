// AppActions: every command of the main window as a UI action found by its id text
// ("actions/fileSave"), with the ten recent-file actions, and the rule that enables them.
#pragma once

#include "vork/base/string.h"

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

class AppMainFrame;

namespace vork::gui::wx {
class UiAction;
}

class AppActions
{
public:
    static constexpr int kRecentFileCount = 10;

    /// Builds and binds every action; the first AppActions made becomes current.
    explicit AppActions(AppMainFrame* frame);
    /// Clears the current pointer when it names this object.
    ~AppActions();
    AppActions(const AppActions&) = delete;
    AppActions& operator=(const AppActions&) = delete;

    /// Exact lookup; null for an unknown id (recent-file actions have none).
    vork::gui::wx::UiAction* find(const std::string& id) const;
    /// Relabels the recent-file actions from the recent-file list ("&1 path" ...).
    void updateRecentFileLabels();

    vork::gui::wx::UiAction* recentFileAction(int index) const;
    /// The recent-file action's position 0-9, or -1 for any other action.
    int recentFileTag(const vork::gui::wx::UiAction* action) const;
    /// Every action in creation order.
    const std::vector<std::unique_ptr<vork::gui::wx::UiAction>>& all() const { return actions_; }
    std::size_t size() const { return actions_.size(); }

    static AppActions* current();

    /// The name of the keyboard-shortcut scheme in force; empty at start.
    const vork::String& activeSchemeName() const { return activeSchemeName_; }
    void setActiveSchemeName(const vork::String& name) { activeSchemeName_ = name; }

private:
    AppMainFrame* frame_;
    std::vector<std::unique_ptr<vork::gui::wx::UiAction>> actions_;
    std::vector<vork::gui::wx::UiAction*> recent_;
    std::map<std::string, vork::gui::wx::UiAction*> byId_;
    vork::String activeSchemeName_;
};
