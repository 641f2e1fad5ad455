/*
 * Node events just raise a flag here; the update-UI handler lowers it and calls the page's refresh
 * once the panel is on screen.
 */
#include "trelliq/app/setup_pages/setup_panel.h"

#include <wx/event.h>

#include "trelliq/setup/setup.h"

SetupPanel::SetupPanel(wxWindow* parent)
    : vork::gui::wx::Panel(parent, 0, "panel")
{
    Bind(wxEVT_UPDATE_UI, &SetupPanel::onUpdateUI, this);
}

SetupPanel::~SetupPanel()
{
    setup_.reset();
}

void SetupPanel::setSetup(const std::shared_ptr<Setup>& setup)
{
    setup_ = setup;
}

void SetupPanel::refreshIfPending()
{
    if (!refreshPending_)
        return;
    // Cleared first, so that an event raised during refresh asks for another pass instead of being
    // lost.
    refreshPending_ = false;
    refresh();
}

bool SetupPanel::showsChannel(SetupItem&)
{
    return false;
}

void SetupPanel::onNodeEvent(const SetupNodeEvent&)
{
    refreshPending_ = true;
}

void SetupPanel::onUpdateUI(wxUpdateUIEvent& event)
{
    event.Skip();
    // update events also reach windows through an explicit UpdateWindowUI; a hidden page waits
    if (IsShownOnScreen())
        refreshIfPending();
}

SetupPanel::FreezeScope::FreezeScope(wxWindow& window)
    : window_(window)
    , froze_(!window.IsFrozen())
{
    if (froze_)
        window_.Freeze();
}

// An inner scope on a frozen window leaves the thaw to the outer one.
SetupPanel::FreezeScope::~FreezeScope()
{
    if (froze_)
        window_.Thaw();
}
