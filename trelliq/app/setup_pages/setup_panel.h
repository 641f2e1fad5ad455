// SetupPanel: the base of the setup tab's feature pages. It holds the open setup, listens to the
// items a page watches and turns any number of their node events into one refresh in the next
// update-UI cycle of the shown panel.
#pragma once

#include <memory>

#include "trelliq/setup/setup_node.h"
#include "vork/widgets/panel.h"

class Setup;
class wxUpdateUIEvent;

class SetupPanel : public vork::gui::wx::Panel, public SetupNodeListener
{
public:
    explicit SetupPanel(wxWindow* parent);
    ~SetupPanel() override;

    /// Stores the setup (empty: none open). Pages detach from the old one, attach and refresh.
    virtual void setSetup(const std::shared_ptr<Setup>& setup);
    /// Clears the pending flag and refreshes when a watched item changed since the last refresh.
    virtual void refreshIfPending();
    /// Puts the setup's values into the controls; never writes to the setup.
    virtual void refresh() { }
    /// True when this page edits the channel of the item.
    virtual bool showsChannel(SetupItem& item);

    void onNodeEvent(const SetupNodeEvent& event) override;

    const std::shared_ptr<Setup>& setup() const { return setup_; }
    bool refreshPending() const { return refreshPending_; }
    bool updating() const { return updating_; }

protected:
    /// Sets the updating flag for its lifetime and restores the previous value.
    class UpdatingScope
    {
    public:
        explicit UpdatingScope(SetupPanel& panel) : flag_(panel.updating_), old_(panel.updating_) { flag_ = true; }
        ~UpdatingScope() { flag_ = old_; }
        UpdatingScope(const UpdatingScope&) = delete;
        UpdatingScope& operator=(const UpdatingScope&) = delete;

    private:
        bool& flag_;
        bool old_;
    };

    /// Freezes the panel unless it is frozen already; thaws what it froze.
    class FreezeScope
    {
    public:
        explicit FreezeScope(wxWindow& window);
        ~FreezeScope();
        FreezeScope(const FreezeScope&) = delete;
        FreezeScope& operator=(const FreezeScope&) = delete;

    private:
        wxWindow& window_;
        bool froze_;
    };

    /// True while a change handler must not write: the panel fills its controls or no setup is open.
    bool ignoresChanges() const { return updating_ || !setup_; }

private:
    void onUpdateUI(wxUpdateUIEvent& event);

    std::shared_ptr<Setup> setup_;
    bool refreshPending_ = false;
    bool updating_ = false;
};
