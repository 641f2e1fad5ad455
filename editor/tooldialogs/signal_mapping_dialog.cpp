// The signal mapping dialog over its two fast lists.
#include "editor/tooldialogs/signal_mapping_dialog.h"

#include "editor/strings/res_string.h"
#include "editor/tooldialogs/fast_list_ctrl.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace editor {

namespace {

// Resource texts arrive as UTF-8 and are decoded explicitly, so umlauts and the like do not depend
// on the current locale.
wxString mapText(unsigned id) { return wxString::FromUTF8(VResString(id).str()); }

// The entry with the value, else the first (values are the entries' positions here).
void selectMapValue(wxChoice& choice, int value)
{
    // The sign is tested first because the cast would turn -1 into a huge unsigned number. With
    // three entries, 2 selects the last one, while 3 or -1 selects entry 0.
    choice.SetSelection(value >= 0 && static_cast<unsigned>(value) < choice.GetCount() ? value : 0);
}

} // namespace

VSgbSignalMappingDialog::VSgbSignalMappingDialog(wxWindow* parent, VSigMapSettings& settings, VSgbDatabase& database)
    : wxDialog(parent, 302, mapText(36987), wxDefaultPosition, wxSize(720, 520), wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
    , mSettings(settings)
{
    // The dialog owns the line objects through unique_ptr, so their addresses stay put while the
    // vectors grow. The list models are only handed references to them.
    for (const VSigPackSignal& signal : settings.signals)
        mSignalLines.push_back(std::make_unique<VSigMapSignalLine>(signal, database));
    for (VNodeTxMsgAd* relation : settings.nodeTxMessages)
        mMessageLines.push_back(std::make_unique<VSigMapMessageLine>(*relation));

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, wxID_ANY, "Signals to map:"), 0, wxLEFT | wxTOP, 8);
    mSignalList = new VFastListCtrl(this, wxID_ANY, mSignals, SignalMappingSignalColumns(), true);
    sizer->Add(mSignalList, 2, wxEXPAND | wxALL, 8);
    mFilter = new wxCheckBox(this, wxID_ANY, "Show only signals that are not yet in a message");
    sizer->Add(mFilter, 0, wxLEFT | wxRIGHT, 8);
    sizer->Add(new wxStaticText(this, wxID_ANY, "Messages the nodes already transmit:"), 0, wxLEFT | wxTOP, 8);
    mMessageList = new VFastListCtrl(this, wxID_ANY, mMessages, SignalMappingMessageColumns(), false);
    sizer->Add(mMessageList, 1, wxEXPAND | wxALL, 8);

    auto* choices = new wxFlexGridSizer(2, wxSize(8, 6));
    choices->Add(new wxStaticText(this, wxID_ANY, "Receivers:"), 0, wxALIGN_CENTER_VERTICAL);
    mReceiverMode = new wxChoice(this, wxID_ANY);
    // The entries take the consecutive string ids 34212 to 34214, so an entry's position is the
    // receiverMode value it stands for.
    for (unsigned i = 0; i < 3; ++i)
        mReceiverMode->Append(mapText(34212 + i));
    choices->Add(mReceiverMode);
    choices->Add(new wxStaticText(this, wxID_ANY, "Message names:"), 0, wxALIGN_CENTER_VERTICAL);
    mNamePattern = new wxChoice(this, wxID_ANY);
    mNamePattern->Append(mapText(34208));
    mNamePattern->Append(mapText(34210));
    choices->Add(mNamePattern);
    sizer->Add(choices, 0, wxALL, 8);
    sizer->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
    SetSizer(sizer);
    SetSize(wxSize(720, 520));

    // The first fill comes after all controls exist, because SetFilter writes to the check box and
    // refreshes the signal list.
    selectMapValue(*mReceiverMode, settings.receiverMode);
    mNamePattern->SetSelection(0);
    SetFilter(false);
    for (auto& line : mMessageLines)
        mMessages.AddLine(*line);
    mMessageList->UpdateItemCount();

    // SetFilter sets the box again, which does not loop back here: wxCheckBox::SetValue sends no
    // event.
    mFilter->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& e) { SetFilter(e.IsChecked()); });
    // Only OK writes to the settings, so Cancel leaves them as they were. Skip passes the click on
    // to wxDialog's own handler, which ends the dialog.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) {
        if (e.GetId() == wxID_OK)
            StoreChoices();
        e.Skip();
    });
}

void VSgbSignalMappingDialog::SetFilter(bool onlyUnmapped)
{
    mFilter->SetValue(onlyUnmapped);
    // Clearing the model drops only its entries; the lines stay in mSignalLines, so switching the
    // filter off can bring the hidden ones back.
    mSignals.ClearLines();
    for (auto& line : mSignalLines)
        if (!onlyUnmapped || !line->IsMapped())
            mSignals.AddLine(*line);
    mSignals.Sort();
    mSignalList->UpdateItemCount();
}

void VSgbSignalMappingDialog::StoreChoices()
{
    const int mode = mReceiverMode->GetSelection();
    mSettings.receiverMode = mode < 0 ? 0 : mode;
    // The pattern shown and the pattern stored are different strings with neighbouring ids: entry
    // 0 shows 34208 and stores 34209, entry 1 shows 34210 and stores 34211. No selection (-1)
    // counts as entry 0.
    const int pattern = mNamePattern->GetSelection() < 0 ? 0 : mNamePattern->GetSelection();
    mSettings.namePattern = VResString(34209 + 2 * static_cast<unsigned>(pattern)).str();
}

VSigMapDialog SignalMappingDialogFor(wxWindow* parent, VSgbDatabase& database)
{
    // The hook keeps the parent pointer and a reference to the database, so both must outlive it.
    // A new dialog is built for each call, and true means that the settings now hold the choices.
    return [parent, &database](VSigMapSettings& settings) {
        VSgbSignalMappingDialog dialog(parent, settings, database);
        return dialog.ShowModal() == wxID_OK;
    };
}

} // namespace editor
