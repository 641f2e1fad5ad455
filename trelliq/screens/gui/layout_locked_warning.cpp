// The layout locked warning.
#include "trelliq/screens/gui/layout_locked_warning.h"

#include <wx/sizer.h>
#include <wx/tooltip.h>

#include "trelliq/common/help_ids.h"
#include "vork/base/format.h"
#include "vork/gui/icon_lookup.h"
#include "vork/gui/image_widget.h"
#include "vork/gui/ui_action.h"
#include "vork/gui/window_help.h"
#include "vork/thread/app.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/dpi.h"

namespace {

// Shows the layout lock as a coloured lock button and, while locked, a message with an unlock link
// beside it. A press on the button flips the check state of the shared action, and the link clears
// it. The look is drawn by setLocked alone, which never writes to the action, so a state handed
// back from the action cannot start a loop.
const wxColour kLockedYellow(230, 196, 12, 255);

} // namespace

LayoutLockedWarning::LayoutLockedWarning(wxWindow* parent, vork::gui::wx::UiAction* action)
    : vork::gui::wx::Panel(parent, 0)
    , action_(action)
    , stripColour_(vork::gui::wx::SmartColour(12).colour())
{
    trelliq_help::helpIds();
    setBackgroundSmartColour(stripColour_);
    lockButton_ = new vork::gui::wx::Panel(this, 0);
    lockButton_->SetCursor(wxCursor(wxCURSOR_HAND));
    vork::gui::wx::setWindowHelp("LayoutLockedWarning/lockButton", lockButton_);
    lockIcon_ = new vork::gui::wx::ImageWidget(lockButton_, vork::gui::wx::App::findThemedIcon("layout-lock.png"));
    lockIcon_->SetCursor(wxCursor(wxCURSOR_HAND));
    // The icon is a window of its own on top of the button, so it needs its own copy of the
    // button's tooltip text.
    if (wxToolTip* tip = lockButton_->GetToolTip())
        lockIcon_->SetToolTip(tip->GetTip());
    auto* iconBox = new wxBoxSizer(wxVERTICAL);
    iconBox->Add(lockIcon_, 0, wxEXPAND | wxALL, static_cast<int>(vork::gui::wx::dpiScale(this, 8u)));
    lockButton_->SetSizer(iconBox);

    message_ = new vork::gui::wx::Label(this, vork::translate("The layout is locked."));
    unlockLink_ = new vork::gui::wx::Hyperlink(this, vork::translate("Unlock Layout"));
    const int spacing = static_cast<int>(vork::gui::wx::dpiScale(this, 5u));
    textRow_ = new wxBoxSizer(wxHORIZONTAL);
    textRow_->Add(message_, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, spacing);
    textRow_->Add(unlockLink_, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, spacing);
    auto* strip = new wxBoxSizer(wxHORIZONTAL);
    strip->Add(lockButton_, 0, wxEXPAND);
    strip->Add(textRow_, 0, wxEXPAND);
    SetSizer(strip);
    strip->SetSizeHints(this);

    // Mouse events do not travel up to a parent window, so button and icon each need the handler.
    lockButton_->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent&) { toggle(); });
    lockIcon_->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent&) { toggle(); });
    unlockLink_->clicked.connect(this, [this] { unlock(); });
    setLocked(action_ && action_->isChecked());
}

void LayoutLockedWarning::toggle()
{
    if (action_)
        action_->setChecked(!action_->isChecked());
}

void LayoutLockedWarning::unlock()
{
    if (action_)
        action_->setChecked(false);
    // Without an action no state comes back, so the look is set here too.
    setLocked(false);
}

void LayoutLockedWarning::setLocked(bool locked)
{
    locked_ = locked;
    textRow_->ShowItems(locked);
    // Hidden items take no room in a sizer, so the minimum size is computed anew before Fit
    // shrinks or widens the strip and the parent places its neighbours.
    GetSizer()->SetSizeHints(this);
    Fit();
    if (locked) {
        lockButton_->setBackgroundSmartColour(vork::gui::wx::SmartColour(kLockedYellow));
        lockIcon_->SetBitmap(vork::gui::wx::FindPng("layout-lock-black.png").bitmapForWindow(this));
    } else {
        lockButton_->setBackgroundSmartColour(stripColour_);
        lockIcon_->SetBitmap(vork::gui::wx::App::findThemedIcon("layout-lock.png").bitmapForWindow(this));
    }
    lockButton_->Refresh();
    if (GetParent())
        GetParent()->Layout();
}
