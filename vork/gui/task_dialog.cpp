// The task dialog: heading and text, command links as task buttons, the button row and a check box.
#include "vork/gui/task_dialog.h"

#include "vork/base/appinfo.h"
#include "vork/gui/task_button.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/panel.h"

#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/stockitem.h>

namespace vork::gui::wx {

TaskDialogButton::TaskDialogButton(
    int id_, const String& label_, int flags_, int placement_, const Icon& icon_, const String& note_)
    : id(id_)
    , label(label_)
    , flags(flags_)
    , placement(placement_)
    , icon(icon_)
    , note(note_)
{
}

TaskDialog::TaskDialog(wxWindow* parent, const TaskDialogConfig& config)
    : CustomDialog(parent, String())
{
    SetTitle(config.title.empty() ? appTitle : config.title);
    if (!config.icon.isNull())
        addIcon(config.icon);

    auto* texts = new wxBoxSizer(wxVERTICAL);
    if (!config.heading.empty()) {
        auto* heading = new Label(this, config.heading);
        wxFont font = heading->GetFont();
        font.SetPointSize(12);
        heading->SetFont(font);
        heading->SetForegroundColour(taskHeadingColour());
        heading->Wrap(400);
        texts->Add(heading, 0, wxBOTTOM, 5);
    }
    if (!config.text.empty()) {
        auto* text = new Label(this, config.text);
        text->Wrap(400);
        texts->Add(text, 0);
    }
    currentRow()->Add(texts, 1, wxEXPAND | wxALL, 5);

    // Set by either loop below; the fallback at the end moves the focus only if no command and no
    // row button has claimed it.
    bool focused = false;
    for (const TaskDialogButton& b : config.commandButtons) {
        TaskButton::Content content;
        content.icon = b.icon;
        content.title = b.label.empty() ? String(wxGetStockLabel(b.id, wxSTOCK_WITH_MNEMONIC)) : b.label;
        content.description = b.note;
        auto* button = new TaskButton(this, b.id, content);
        // Copied out of the record because the handler outlives this loop and the caller's config;
        // a reference to b could dangle by the time of a click.
        const int flags = b.flags;
        button->Bind(wxEVT_BUTTON, [this, flags](wxCommandEvent& event) { onCommand(event, flags); });
        newRow(0);
        addControl(button);
        commands_.push_back(button);
        // The focus is given at once, so when several commands qualify the last one in the list
        // ends up with it.
        if (b.flags == 1 || b.id == config.defaultButton) {
            button->SetFocus();
            focused = true;
        }
    }
    if (!config.verificationText.empty()) {
        verification_ = new wxCheckBox(this, wxID_ANY, config.verificationText);
        newRow(0);
        addControl(verification_);
    }
    for (const TaskDialogButton& b : config.commonButtons) {
        const int flags = b.id == config.defaultButton ? 1 : b.flags;
        addButton(b.id, b.label, flags, b.placement, b.icon);
        focused = focused || flags == 1;
    }
    // none named: the keyboard starts on the first command, which Return then takes, rather than
    // on whichever control the toolkit picks when a window manager gives the dialog the keyboard
    if (!focused && !commands_.empty())
        commands_.front()->SetFocus();
}

void TaskDialog::onCommand(wxCommandEvent& event, int flags)
{
    // onButton may run code that deletes this dialog. The guard turns null then, and no member may
    // be touched after that.
    GuardedPtr<TaskDialog> self(this);
    // Cleared first so that the skip flag read after onButton can only have been set during that
    // call.
    event.Skip(false);
    onButton(event);
    if (!self)
        return;
    // Must be read before the next line clears the flag again; a skipped event means the click was
    // passed on and the dialog stays open.
    const bool routed = !event.GetSkipped();
    event.Skip(false);
    // Flags 0 or 1 give flags & 2 == 0, so the dialog ends with the button's id as its result;
    // flags 2 keeps it open. EndModal is valid only during ShowModal, hence the IsModal test.
    if (!routed && !(flags & 2) && IsModal())
        EndModal(event.GetId());
}

bool TaskDialog::isVerificationChecked() const
{
    return verification_ && verification_->GetValue();
}

} // namespace vork::gui::wx
