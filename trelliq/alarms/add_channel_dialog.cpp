// The add-channel dialog of alarm and warning text channels.
#include "trelliq/alarms/add_channel_dialog.h"

#include <wx/accel.h>
#include <wx/sizer.h>

#include "trelliq/alarms/alarm_editor.h"
#include "trelliq/channels/channel_selection_dialog.h"
#include "platform/ui/ui.h"
#include "trelliq/setup/setup.h"
#include "trelliq/setup/unified_channel.h"
#include "trelliq/setup/unified_channel_model.h"
#include "vork/axis/gui/layout_metrics.h"
#include "vork/base/exception.h"
#include "vork/base/format.h"
#include "vork/undo/undo_handler.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/panel.h"

using namespace vork::gui::wx;

namespace {

// Called by run and again by the constructor, which is public and can be reached without run. In
// both places it comes before the setup is touched, so a refused kind leaves no channel and no
// undo step.
void requireSupportedKind(int kind)
{
    if (!AddChannelDialog::supportsKind(kind))
        throw vork::Exception(vork::translate("Channel type not supported"));
}

} // namespace

vork::GuardedPtr<Channel> AddChannelDialog::run(wxWindow* parent, const std::shared_ptr<Setup>& setup, int kind)
{
    requireSupportedKind(kind);
    auto* dialog = new AddChannelDialog(parent, setup, kind);
    // The dialog can be destroyed while its modal loop runs, for instance together with its
    // parent. The guarded pointer is then empty and Destroy is not called on a dead window.
    vork::GuardedPtr<AddChannelDialog> alive(dialog);
    vork::GuardedPtr<Channel> result;
    // The channel is fetched when the dialog accepts, not after ShowModal, when the dialog may
    // already be gone. Without that signal the result stays empty, which is how a cancel reaches
    // the caller.
    dialog->accepted.connect(dialog, [&result, dialog] { result = dialog->channel(); });
    dialog->ShowModal();
    if (AddChannelDialog* still = alive.get())
        still->Destroy();
    return result;
}

AddChannelDialog::AddChannelDialog(wxWindow* parent, std::shared_ptr<Setup> setup, int kind)
    : Dialog(parent, vork::translate("Add Channel"), wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
    , setup_(std::move(setup))
{
    requireSupportedKind(kind);
    if (!setup_)
        throw vork::Exception(vork::translate("Could not create channel"));
    // Must be read before addChannel, because cancelling returns to this index. With 7 saved here,
    // the creation is step 8 and the first edit step 9.
    savedUndo_ = setup_->undoIndex();
    UnifiedChannel* created = setup_->channelModel().addChannel(kind);
    if (!created)
        throw vork::Exception(vork::translate("Could not create channel"));
    channel_ = vork::GuardedPtr<Channel>(created);

    editor_ = new AlarmEditor(this);
    editor_->setSetup(setup_);
    try {
        editor_->setShiftLightSetup(&setup_->shiftLightSetup());
    } catch (const vork::InternalException&) {
        // a setup without shift light setup: the LED boxes stay clear
    }
    editor_->setChannel(channel_);

    // the page container has no size of its own: room for the alarm page's grid and edits
    editor_->SetMinSize(FromDIP(wxSize(640, 460)));
    const int s = defaultSpacing();
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(editor_, 1, wxEXPAND);
    column->Add(new LabelDivider(this, vork::String()), 0, wxEXPAND | wxTOP | wxBOTTOM, s);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(createOkButton(this), 1, wxEXPAND | wxRIGHT, s);
    buttons->Add(createCancelButton(this), 1, wxEXPAND);
    column->Add(buttons, 0, wxEXPAND);
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(column, 1, wxEXPAND | wxALL, s);
    SetSizerAndFit(outer);
    CentreOnParent(wxBOTH);

    // The dialog has no menu; the accelerators turn Ctrl+Z and Ctrl+Y into menu events with these
    // ids, and the two bindings below receive them.
    wxAcceleratorEntry keys[2];
    keys[0].Set(wxACCEL_CTRL, 'Z', wxID_UNDO);
    keys[1].Set(wxACCEL_CTRL, 'Y', wxID_REDO);
    SetAcceleratorTable(wxAcceleratorTable(2, keys));
    Bind(wxEVT_MENU, &AddChannelDialog::onShortcut, this, wxID_UNDO);
    Bind(wxEVT_MENU, &AddChannelDialog::onShortcut, this, wxID_REDO);
}

// The editor is a child window and is deleted by the base class only after this body and the
// members are gone. It is therefore taken off the channel here, while the setup is still held.
AddChannelDialog::~AddChannelDialog()
{
    if (editor_)
        editor_->setChannel(vork::GuardedPtr<Channel>());
    channel_ = vork::GuardedPtr<Channel>();
}

void AddChannelDialog::onShortcut(wxCommandEvent& event)
{
    if (event.GetId() == wxID_UNDO)
        undo();
    else
        redo();
}

// The creation itself is step savedUndo_ + 1, so only a higher index may be undone. With 7 saved,
// an undo at 9 goes back to 8, and at 8 nothing happens.
void AddChannelDialog::undo()
{
    if (setup_ && setup_->undoHandler() && setup_->undoIndex() > savedUndo_ + 1)
        setup_->undoHandler()->undo();
}

void AddChannelDialog::redo()
{
    if (setup_ && setup_->undoHandler())
        setup_->undoHandler()->redo();
}

void AddChannelDialog::runGuarded(wxCommandEvent& event)
{
    // The name is read at the moment of OK, so a channel renamed in the editor gives the undo step
    // its new name. If the channel no longer exists, nothing is joined and the dialog still
    // accepts.
    Channel* live = channel_.get();
    if (setup_ && live)
        setup_->combineUndo(
            savedUndo_, vork::FormatArgs(vork::translate("Add Channel %0")).arg(live->getName()).str());
    Dialog::runGuarded(event);
}

void AddChannelDialog::rejectGuarded(wxCommandEvent& event)
{
    // Going back to the saved index removes the channel while the editor is still open, so the
    // dialog must hold it by guarded pointer and not by a raw one.
    if (setup_)
        setup_->revertToUndoIndex(savedUndo_);
    Dialog::rejectGuarded(event);
}

void installAddChannelRunner()
{
    auto& runner = ChannelSelectionDialog::addChannelRunner();
    // A runner that is already set stays, so repeated calls change nothing.
    if (runner)
        return;
    runner = [](ChannelSelectionDialog& dialog, Setup& setup) -> vork::GuardedPtr<Channel> {
        // The dialog shares ownership of the setup, but the runner gets only a reference. The lock
        // gives a null pointer when no shared pointer owns the setup, where shared_from_this would
        // throw; the runner then returns an empty channel.
        auto* owned = dynamic_cast<std::enable_shared_from_this<Setup>*>(&setup);
        std::shared_ptr<Setup> shared = owned ? owned->weak_from_this().lock() : nullptr;
        if (!shared)
            return {};
        try {
            return AddChannelDialog::run(&dialog, shared, AddChannelDialog::alarmKind);
        } catch (const vork::Exception& e) {
            // Errors of the dialog end here as a message box over the selection dialog, which then
            // sees the same empty result as after a cancel.
            platform::ui::messageBox(e.what(), {}, platform::ui::MB_OK | platform::ui::MB_ICONERROR, &dialog);
            return {};
        }
    };
}
