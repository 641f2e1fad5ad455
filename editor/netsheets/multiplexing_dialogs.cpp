/*
 * Runs the dialogs that give several message signals of one message a common multiplexor and
 * multiplex value. RunMultiplexingDialog picks the extended or the standard dialog by the
 * database, and after OK lets it write into a new command list. Each dialog starts with what the
 * signals already share, takes the multiplexor from a chooser and keeps it as a name in a disabled
 * field, which is looked up in the message again when needed. DoDataExchange checks the input and
 * stores the results; ApplyChanges relies on them, so it has to come after a successful exchange.
 */
#include "editor/netsheets/multiplexing_dialogs.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/multiplex_ext_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/adapters/value_table_ad.h"
#include "editor/commands/command.h"
#include "editor/data/database.h"
#include "editor/document/sgb_document.h"
#include "editor/gui/combo_boxes.h"
#include "editor/gui/link_controls.h"
#include "editor/gui/report_lists.h"
#include "editor/netsheets/internal/page_places.h"
#include "editor/selection/data_select_dialog.h"
#include "editor/shell/assertion.h"
#include "editor/shell/settings.h"
#include "editor/strings/res_string.h"
#include "editor/viewdata/message_signal_views.h"

#include "platform/ui/ui.h"

#include <wx/button.h>
#include <wx/checklst.h>
#include <wx/dialog.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

namespace editor {

namespace {

constexpr char kSimpleMuxSource[] = "Dialogs\\SimpleMultiplexingDialog";

// The value descriptions of the first value table linked to the signal, by value (signed).
std::vector<VValueDescriptionAd*> descriptionsOfSignal(VSgbDatabase& database, const VSignalAd& signal)
{
    // Only the first linked table counts, even if the signal has several; without a table the list
    // is empty.
    std::vector<VValueTableAd*> tables;
    database.CollectValueTablesOfKind(signal, tables);
    std::vector<VValueDescriptionAd*> descriptions;
    if (tables.empty())
        return descriptions;
    database.CollectMatching(*tables.front(), descriptions);
    // The values compare as signed numbers, so -1 comes before 0, although the dialogs later show
    // and look them up as unsigned. Equal values keep the order in which they were collected.
    std::stable_sort(descriptions.begin(), descriptions.end(),
        [](const VValueDescriptionAd* a, const VValueDescriptionAd* b) { return a->GetValue() < b->GetValue(); });
    return descriptions;
}

// True also for a linked table that has no descriptions, in which case the selection dialog opens
// with an empty list.
bool hasValueTable(VSgbDatabase& database, const VSignalAd& signal)
{
    std::vector<VValueTableAd*> tables;
    database.CollectValueTablesOfKind(signal, tables);
    return !tables.empty();
}

void muxWarning(unsigned textId, unsigned icon)
{
    platform::ui::messageBox(VResString(textId).str(), {}, platform::ui::MB_OK | icon);
}

// The framework's check failed: the message was shown; the focus goes to the control.
[[noreturn]] void failOn(CDataExchange* pDX, int controlId)
{
    // The control has to be named first, because Fail does not come back: it leaves the data
    // exchange, and with it the calling DoDataExchange.
    pDX->PrepareEditCtrl(controlId);
    pDX->Fail();
}

// "Select signal...": the message-signal chooser with one row at most; the chosen signal, or none.
VMessageSignalAd* chooseInSelectDialog(
    VSgbDatabaseDocument& document, wxWindow* parent, const std::vector<VMessageSignalAd*>& candidates)
{
    // Owns the views while the dialog works with the plain pointers in the second list, so it must
    // outlive the dialog.
    std::vector<std::unique_ptr<VSgbViewMessageSignal>> owned;
    std::vector<VSgbViewDataRoot*> views;
    for (VMessageSignalAd* signal : candidates) {
        owned.push_back(std::make_unique<VSgbViewMessageSignal>(*signal, document, 14, 30));
        views.push_back(owned.back().get());
    }
    std::vector<std::string> titles;
    std::vector<int> widths;
    // The columns are taken from the first view, so without candidates the dialog gets no titles
    // or widths.
    if (!views.empty())
        GetSelectDialogColumns(*views.front(), titles, widths);
    VSgbMessageSignalSelectDialog dialog(parent, &views, &titles, &widths);
    dialog.SetSingleSelection();
    if (dialog.DoModal() != IDOK || dialog.GetSelectedViews().size() != 1)
        return nullptr;
    // The dialog returns a view's data as the general base type. Comparing addresses with the
    // candidates leads back to the message signal without a cast.
    const VDataAdRoot* chosen = &dialog.GetSelectedViews().front()->GetData();
    for (VMessageSignalAd* signal : candidates)
        if (signal == chosen)
            return signal;
    return nullptr;
}

// Both multiplexing dialogs: the caption, the size and the multiplexor field with its chooser button.
void addMultiplexorRow(wxDialog& dialog, const char* title, int fieldId, int selectId)
{
    using netsheet_layout::Position;
    using netsheet_layout::Size;
    dialog.SetTitle(title);
    dialog.SetClientSize(Size(425, 110));
    new wxStaticText(&dialog, wxID_ANY, "Multiplexor:", Position(7, 5), Size(50, 9));
    new wxTextCtrl(&dialog, fieldId, wxEmptyString, Position(7, 16), Size(318, 14));
    new wxButton(&dialog, selectId, "Select signal...", Position(329, 16), Size(92, 14));
}

// Used by both dialogs, whose client area is 110 units high, so the row at 92 lies at its lower
// edge.
void addMultiplexingButtons(wxDialog& dialog)
{
    using netsheet_layout::Position;
    using netsheet_layout::Size;
    auto* ok = new wxButton(&dialog, wxID_OK, "OK", Position(263, 92), Size(50, 14));
    ok->SetDefault();
    new wxButton(&dialog, wxID_CANCEL, "Cancel", Position(317, 92), Size(50, 14));
    new wxButton(&dialog, wxID_HELP, "Help", Position(371, 92), Size(50, 14));
}

// Compares addresses, not names, so another message signal with an equal name does not count as
// edited.
bool isEdited(const VMessageSignalList& edited, const VMessageSignalAd* signal)
{
    return std::find(edited.begin(), edited.end(), signal) != edited.end();
}

} // namespace

// ---- value description selection ----

VSelectValueDescriptionDlg::VSelectValueDescriptionDlg(VSgbDatabaseDocument& document, VMessageSignalAd& multiplexor,
    const VMultiplexValueRanges& current, wxWindow* parent)
    : CDialog(kTemplateId, parent)
    , mDocument(&document)
    , mMultiplexor(&multiplexor)
    , mCurrent(current)
{
}

void VSelectValueDescriptionDlg::CreateControls()
{
    using netsheet_layout::Position;
    using netsheet_layout::Size;
    SetTitle("Value Descriptions");
    SetClientSize(Size(211, 198));
    new wxStaticText(this, kLabel, "Value Descriptions of signal:", Position(7, 10), Size(197, 8));
    mList = new wxCheckListBox(this, kList, Position(7, 24), Size(197, 152));
    auto* ok = new wxButton(this, wxID_OK, "OK", Position(50, 182), Size(50, 14));
    ok->SetDefault();
    new wxButton(this, wxID_CANCEL, "Cancel", Position(104, 182), Size(50, 14));
    new wxButton(this, wxID_HELP, "Help", Position(158, 182), Size(50, 14));
    // The box has already changed when this event arrives. SetTicked therefore gets the new state
    // and puts the box back if the entry is locked.
    mList->Bind(wxEVT_CHECKLISTBOX, [this](wxCommandEvent& event) {
        const auto index = static_cast<std::size_t>(event.GetInt());
        SetTicked(index, mList->IsChecked(static_cast<unsigned>(index)));
    });
}

bool VSelectValueDescriptionDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    FindWindow(kLabel)->SetLabel(wxString::FromUTF8(VResString(34416, mMultiplexor->GetSignalAd().GetName()).str()));
    mEntries.clear();
    const int format = GetNumberFormat();
    for (const VValueDescriptionAd* description : descriptionsOfSignal(mDocument->GetDatabase(), mMultiplexor->GetSignalAd())) {
        Entry entry;
        entry.value = description->GetValue();
        // Descriptions are signed and the ranges unsigned, so a description for -1 is looked up
        // and shown as 4294967295.
        const auto value = static_cast<std::uint32_t>(entry.value);
        entry.text = FormatMuxNumber(value, format) + " (" + description->GetDescription() + ")";
        entry.ticked = mCurrent.Contains(value, VMultiplexValueRanges::kSingle);
        // A value inside a range is ticked and locked, since a single tick cannot take it out of
        // the range. With 1;5-7 as the current values, 1 is ticked and can be changed, 6 is ticked
        // and locked, and 3 is free and not ticked.
        if (mCurrent.Contains(value, VMultiplexValueRanges::kRange)) {
            entry.ticked = true;
            entry.enabled = false;
        }
        mEntries.push_back(entry);
    }
    // The list shows its entries in the order of their texts.
    std::stable_sort(mEntries.begin(), mEntries.end(), [](const Entry& a, const Entry& b) { return a.text < b.text; });
    mList->Clear();
    // Filled in the order of mEntries, so that a row's index is also the entry's index. SetTicked
    // depends on this, so the control must not sort its rows itself.
    for (const Entry& entry : mEntries) {
        const int index = mList->Append(wxString::FromUTF8(entry.text));
        mList->Check(static_cast<unsigned>(index), entry.ticked);
    }
    return true;
}

// Serves both the check box event and direct calls. The entry holds the state that counts, and the
// box is made to follow it.
void VSelectValueDescriptionDlg::SetTicked(std::size_t index, bool ticked)
{
    // An index past the end is ignored, which also covers a negative event index after its cast to
    // an unsigned type.
    if (index >= mEntries.size())
        return;
    Entry& entry = mEntries[index];
    if (entry.enabled)
        entry.ticked = ticked;
    // Works without the control too. With it, the box is written only if it differs, as after a
    // click on a locked entry.
    if (mList && mList->IsChecked(static_cast<unsigned>(index)) != entry.ticked)
        mList->Check(static_cast<unsigned>(index), entry.ticked);
}

void VSelectValueDescriptionDlg::DoDataExchange(CDataExchange* pDX)
{
    if (!pDX->m_bSaveAndValidate)
        return;
    // Cleared because the exchange can run more than once, and the values would otherwise pile up.
    mTicked.clear();
    mUnticked.clear();
    for (const Entry& entry : mEntries) {
        // Values covered by a range go into neither list, so MergeDescriptionChoice is not told to
        // add or drop them.
        if (!entry.enabled)
            continue;
        (entry.ticked ? mTicked : mUnticked).push_back(entry.value);
    }
}

// ---- extended multiplexing ----

VMultiplexingDialog::VMultiplexingDialog(
    VSgbDatabaseDocument& document, VMessageAd& message, VMessageSignalList edited, bool editable)
    : CDialog(kTemplateId, nullptr)
    , mDocument(&document)
    , mMessage(&message)
    , mEdited(std::move(edited))
    , mEditable(editable)
    , mChooser([this](const std::vector<VMessageSignalAd*>& candidates) {
        // The default chooser opens the selection dialog on top of this one. SetChooser can
        // replace it, for instance with the one passed to RunMultiplexingDialog.
        return chooseInSelectDialog(*mDocument, this, candidates);
    })
{
}

bool VMultiplexingDialog::Extended() const { return mDocument->GetDatabase().HasExtendedMultiplexing(); }

void VMultiplexingDialog::CreateControls()
{
    using netsheet_layout::Position;
    using netsheet_layout::Size;
    addMultiplexorRow(*this, "Edit common multiplexing properties [For Extended Multiplexing]", kMultiplexor, kSelect);
    new wxStaticText(this, kValuesLabel, "Multiplexor Values:", Position(7, 37), Size(120, 8));
    new wxTextCtrl(this, kValues, wxEmptyString, Position(7, 49), Size(318, 14));
    new wxButton(this, kDescriptions, "Add value descriptions...", Position(329, 49), Size(92, 14));
    new wxStaticText(this, kHint,
        "Single values has to be separated by semicolons and value ranges by hyphens (e.g.: 1;2;5-7)",
        Position(7, 67), Size(414, 8));
    addMultiplexingButtons(*this);
    // Below and right of the visible area: the list carries the edited signals, the buttons stay
    // disabled.
    new wxStaticText(this, wxID_ANY, "Multiplexed Signals:", Position(7, 126), Size(64, 8));
    mSignalList = new VSortableListCtrl(this, kSignalList, Position(2, 137), Size(441, 82));
    new CMenuButton(this, kAdd, "Add...", Position(448, 134), Size(95, 14));
    new CMenuButton(this, kRemove, "Remove...", Position(448, 154), Size(95, 14));
    FindWindow(kAdd)->Enable(false);
    FindWindow(kRemove)->Enable(false);
    FindWindow(kSelect)->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnSelectSignal(); });
    FindWindow(kDescriptions)->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnAddValueDescriptions(); });
}

// Shows one row per edited signal and keeps the signal's address as the row's data. SignalsOfRows
// reads these addresses back, so the rows and not mEdited decide which signals the checks and the
// write work on.
void VMultiplexingDialog::FillSignalList()
{
    mSignalList->DeleteAllItems();
    // DeleteAllItems removes rows only, so the columns have to go as well before they are inserted
    // again.
    while (mSignalList->GetColumnCount() > 0)
        mSignalList->DeleteColumn(0);
    const int third = mSignalList->GetClientSize().x / 3;
    mSignalList->InsertColumn(0, "Signal", third);
    mSignalList->InsertColumn(1, "Multiplexor", third);
    mSignalList->InsertColumn(2, "Multiplexor values", third);
    const int format = GetNumberFormat();
    for (VMessageSignalAd* signal : mEdited) {
        const int row = mSignalList->InsertItem(mSignalList->GetItemCount(), signal->GetSignalAd().GetName());
        mSignalList->SetItemData(row, reinterpret_cast<std::intptr_t>(signal));
        // A signal without the multiplexed flag, or without a multiplexor, keeps its row but has
        // empty second and third cells.
        const VMessageSignalAd* multiplexor = signal->IsMultiplexedSignal() ? signal->GetMultiplexor() : nullptr;
        if (!multiplexor)
            continue;
        mSignalList->SetItemText(row, 1, multiplexor->GetSignalAd().GetName());
        // The plain multiplex value is the fallback. If the signal has an extended row, its ranges
        // replace it, and a text that cannot be parsed leaves the cell empty instead of showing
        // the plain value.
        std::string values = FormatMuxNumber(static_cast<std::uint32_t>(signal->GetMultiplexValue()), format);
        if (const VMultiplexExtAd* ext = signal->GetMultiplexExtAd()) {
            VMultiplexValueRanges ranges;
            values = VMultiplexValueRanges::Parse(ext->GetValueRangesText(), ranges) == 0 ? ranges.FormatDisplayText(format)
                                                                                            : std::string();
        }
        mSignalList->SetItemText(row, 2, values);
    }
}

VMessageSignalList VMultiplexingDialog::SignalsOfRows() const
{
    VMessageSignalList signals;
    // Rows whose data is 0 are skipped, so the result holds no null pointers.
    for (int row = 0; row < mSignalList->GetItemCount(); ++row)
        if (const std::intptr_t data = mSignalList->GetItemData(row))
            signals.push_back(reinterpret_cast<VMessageSignalAd*>(data));
    return signals;
}

bool VMultiplexingDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (!Extended()) {
        FindWindow(kHint)->SetLabel(wxString::FromUTF8(VResString(34433).str()));
        FindWindow(kValuesLabel)->SetLabel(wxString::FromUTF8(VResString(34434).str()));
    }
    // The user cannot type here, so a name gets into the field only from the shared multiplexor
    // below or from the chooser.
    FindWindow(kMultiplexor)->Enable(false);
    // Has to come before the search for common values, which takes its signals from the rows.
    FillSignalList();
    VMultiplexValueRanges common;
    if (VMessageSignalAd* multiplexor = FindCommonMultiplexing(SignalsOfRows(), Extended(), GetNumberFormat(), common)) {
        static_cast<wxTextCtrl*>(FindWindow(kMultiplexor))->ChangeValue(wxString::FromUTF8(multiplexor->GetSignalAd().GetName()));
        // Signals that share the multiplexor but not the values leave the field empty, and OK then
        // asks for an entry.
        if (!common.IsEmpty())
            static_cast<wxTextCtrl*>(FindWindow(kValues))->ChangeValue(wxString::FromUTF8(common.FormatDisplayText(GetNumberFormat())));
    }
    // Reads the multiplexor field, so it runs after the name has been filled in.
    UpdateDescriptionButton();
    // OK stays enabled even here; RunMultiplexingDialog writes nothing for a read-only document.
    if (!mEditable)
        for (int id : { kMultiplexor, kSelect, kValues, kDescriptions })
            FindWindow(id)->Enable(false);
    return true;
}

bool VMultiplexingDialog::IsDescriptionButtonEnabled() const { return FindWindow(kDescriptions)->IsEnabled(); }

// The button needs an editable dialog, a name that is found in the message and a value table
// linked to that signal. It has to be called after each change of the name, as ChangeValue sends
// no text event.
void VMultiplexingDialog::UpdateDescriptionButton()
{
    const std::string name = static_cast<wxTextCtrl*>(FindWindow(kMultiplexor))->GetValue().utf8_string();
    const VMessageSignalAd* multiplexor = FindMultiplexorByName(*mMessage, name);
    FindWindow(kDescriptions)->Enable(mEditable && multiplexor && hasValueTable(mDocument->GetDatabase(), multiplexor->GetSignalAd()));
}

void VMultiplexingDialog::OnSelectSignal()
{
    std::vector<VMessageSignalAd*> candidates;
    // Every signal that is not being edited is offered, even a multiplexed one, because extended
    // multiplexing can be nested. A choice that would make a circle is refused in DoDataExchange.
    for (VMessageSignalAd* signal : mMessage->GetMessageSignals())
        if (!isEdited(mEdited, signal))
            candidates.push_back(signal);
    // An empty chooser function counts as no choice, and the old name then stays in the field.
    if (VMessageSignalAd* chosen = mChooser ? mChooser(candidates) : nullptr)
        static_cast<wxTextCtrl*>(FindWindow(kMultiplexor))->ChangeValue(wxString::FromUTF8(chosen->GetSignalAd().GetName()));
    UpdateDescriptionButton();
}

void VMultiplexingDialog::OnAddValueDescriptions()
{
    auto* values = static_cast<wxTextCtrl*>(FindWindow(kValues));
    // Text that is already there has to pass the whole exchange, including the multiplexor and
    // circle checks, before descriptions are added. An empty field skips this, since the exchange
    // would refuse it and the user could never start from the descriptions.
    if (!values->GetValue().empty() && !UpdateData(true))
        return;
    const std::string name = static_cast<wxTextCtrl*>(FindWindow(kMultiplexor))->GetValue().utf8_string();
    VMessageSignalAd* multiplexor = FindMultiplexorByName(*mMessage, name);
    // Needed in addition to the exchange, which did not run if the value field was empty.
    if (!multiplexor) {
        muxWarning(34428, platform::ui::MB_ICONWARNING);
        return;
    }
    VMultiplexValueRanges parsed;
    if (const int code = VMultiplexValueRanges::Parse(values->GetValue().utf8_string(), parsed); code != 0) {
        VValidationResultSet(VValidationResult(code)).ShowDialog(5);
        return;
    }
    VSelectValueDescriptionDlg select(*mDocument, *multiplexor, parsed);
    if (select.DoModal() != IDOK)
        return;
    // The merge starts from the parsed ranges. With 1;5-7, unticking 1 and ticking 3 passes 3 as
    // ticked and 1 as unticked, while a description for 6 is in neither list.
    const VMultiplexValueRanges merged = parsed.MergeDescriptionChoice(select.TickedValues(), select.UntickedValues());
    // Only the field changes here; the document is not touched until OK, when the text is parsed
    // once more.
    values->ChangeValue(wxString::FromUTF8(merged.FormatDescriptionText(GetNumberFormat())));
}

// Checks the text, its syntax, the number of values, the multiplexor and at last the circle. The
// first failure ends the exchange through failOn, so each later step can count on the earlier
// ones.
void VMultiplexingDialog::DoDataExchange(CDataExchange* pDX)
{
    if (!pDX->m_bSaveAndValidate)
        return;
    const std::string text = static_cast<wxTextCtrl*>(FindWindow(kValues))->GetValue().utf8_string();
    if (text.empty()) {
        muxWarning(34432, platform::ui::MB_ICONWARNING);
        failOn(pDX, kValues);
    }
    VMultiplexValueRanges parsed;
    if (const int code = VMultiplexValueRanges::Parse(text, parsed); code != 0) {
        pDX->PrepareEditCtrl(kValues);
        VValidationResultSet::CheckInDDX(*pDX, kValues, VValidationResultSet(VValidationResult(code)));
        failOn(pDX, kValues);
    }
    mRanges = parsed;
    // Without extended multiplexing, exactly one single value is accepted: 3 passes, while 3;4 and
    // 3-5 are refused.
    if (!Extended() && (mRanges.Items().size() != 1 || !mRanges.Items().front().IsSingle())) {
        muxWarning(34439, platform::ui::MB_ICONWARNING);
        failOn(pDX, kValues);
    }
    const std::string name = static_cast<wxTextCtrl*>(FindWindow(kMultiplexor))->GetValue().utf8_string();
    // This is an exact match by name. If two signals of the message had the same name, the first
    // would be taken.
    mMultiplexorChosen = FindMultiplexorByName(*mMessage, name);
    if (!mMultiplexorChosen) {
        muxWarning(34429, platform::ui::MB_ICONWARNING);
        failOn(pDX, kMultiplexor);
    }
    // Taken from the rows before the circle check, so that the check and the later write see the
    // same signals.
    mEdited = SignalsOfRows();
    if (Extended() && MakesMultiplexCircle(*mMessage, mEdited, *mMultiplexorChosen)) {
        muxWarning(34441, platform::ui::MB_ICONERROR);
        failOn(pDX, kMultiplexor);
    }
}

VValidationResultSet VMultiplexingDialog::ApplyChanges(VSgbDoneCommands& done)
{
    wxBusyCursor wait;
    // The results of the last exchange go in unchanged. The ranges are still in the order typed,
    // and the called function sorts its own copy.
    return ApplyExtendedMultiplexing(*mDocument, mMultiplexorChosen, mEdited, mRanges, done);
}

// ---- simple multiplexing ----

VSimpleMultiplexingDialog::VSimpleMultiplexingDialog(
    VSgbDatabaseDocument& document, VMessageAd& message, VMessageSignalList edited, bool editable)
    : CDialog(kTemplateId, nullptr)
    , mDocument(&document)
    , mMessage(&message)
    , mEdited(std::move(edited))
    , mEditable(editable)
    , mChooser([this](const std::vector<VMessageSignalAd*>& candidates) {
        return chooseInSelectDialog(*mDocument, this, candidates);
    })
{
    // The edited list must have at least one signal and no null pointer, as the code below uses
    // its entries without a test.
    SgbAssert(!mEdited.empty(), "!mSelectedSignals.empty()", kSimpleMuxSource, 60);
    for (const VMessageSignalAd* signal : mEdited)
        SgbAssert(signal != nullptr, "pMsgSignal", kSimpleMuxSource, 64);
}

void VSimpleMultiplexingDialog::CreateControls()
{
    using netsheet_layout::Position;
    using netsheet_layout::Size;
    addMultiplexorRow(*this, "Edit common multiplexing properties [For Standard Multiplexing]", kMultiplexor, kSelect);
    new wxStaticText(this, wxID_ANY, "Multiplexor Values:", Position(7, 37), Size(120, 8));
    mValue = new VValueDescrCombo(this, kValue, wxEmptyString, Position(7, 49), Size(318, 14));
    addMultiplexingButtons(*this);
    new wxStaticText(this, kHint, "Only one multiplexor value per multiplexed signal is allowed in this database",
        Position(7, 67), Size(414, 8));
    FindWindow(kSelect)->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnSelectSignal(); });
}

// Clears the list first, so a null signal or one without a value table leaves no descriptions of
// the previous multiplexor.
void VSimpleMultiplexingDialog::FillDescriptions(VMessageSignalAd* signal)
{
    mValue->Clear();
    if (signal)
        mValue->AddValueDescriptions(descriptionsOfSignal(mDocument->GetDatabase(), signal->GetSignalAd()));
}

bool VSimpleMultiplexingDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    FindWindow(kMultiplexor)->Enable(false);
    VMultiplexValueRanges common;
    if (!mDocument->GetDatabase().HasExtendedMultiplexing()) {
        if (VMessageSignalAd* multiplexor = FindCommonMultiplexing(mEdited, false, GetNumberFormat(), common)) {
            // Done before the value is written below, so that clearing the box cannot take the
            // value with it.
            FillDescriptions(multiplexor);
            static_cast<wxTextCtrl*>(FindWindow(kMultiplexor))->ChangeValue(wxString::FromUTF8(multiplexor->GetSignalAd().GetName()));
            // In standard mode the common range has equal bounds, so its lower bound is the value
            // itself.
            if (!common.IsEmpty())
                mValue->ChangeValue(wxString::FromUTF8(FormatMuxNumber(common.Items().front().lower, GetNumberFormat())));
        }
    }
    if (mEditable) {
        bool allEdited = true;
        for (VMessageSignalAd* signal : mMessage->GetMessageSignals())
            if (signal->IsMultiplexedSignal() && !isEdited(mEdited, signal))
                allEdited = false;
        // A message has one multiplexor in standard mode, and a new choice resets the old one. The
        // button is therefore enabled only if there is none yet or if every multiplexed signal is
        // being edited. With A, B and C multiplexed, editing A and B leaves it disabled because of
        // C; editing all three enables it.
        FindWindow(kSelect)->Enable(!MessageMultiplexor(*mMessage) || allEdited);
    } else {
        for (int id : { kMultiplexor, kSelect, kValue })
            FindWindow(id)->Enable(false);
    }
    return true;
}

void VSimpleMultiplexingDialog::OnSelectSignal()
{
    const std::string name = static_cast<wxTextCtrl*>(FindWindow(kMultiplexor))->GetValue().utf8_string();
    const VMessageSignalAd* current = FindMultiplexorByName(*mMessage, name);
    std::vector<VMessageSignalAd*> candidates;
    // Leaves out edited signals, the multiplexor already in the field and signals that are
    // multiplexed themselves, as standard multiplexing has a single level.
    for (VMessageSignalAd* signal : mMessage->GetMessageSignals())
        if (!isEdited(mEdited, signal) && signal != current && !signal->IsMultiplexedSignal())
            candidates.push_back(signal);
    VMessageSignalAd* chosen = mChooser ? mChooser(candidates) : nullptr;
    // Without a choice the name and its descriptions both stay, so the two always belong to the
    // same signal.
    if (!chosen)
        return;
    static_cast<wxTextCtrl*>(FindWindow(kMultiplexor))->ChangeValue(wxString::FromUTF8(chosen->GetSignalAd().GetName()));
    FillDescriptions(chosen);
}

void VSimpleMultiplexingDialog::DoDataExchange(CDataExchange* pDX)
{
    if (!pDX->m_bSaveAndValidate)
        return;
    // Parsing stores the number in mValueChosen, which ApplyChanges later writes to every edited
    // signal.
    if (const int code = ParseSingleMultiplexValue(mValue->GetValue().utf8_string(), mValueChosen); code != 0) {
        pDX->PrepareEditCtrl(kValue);
        VValidationResultSet::CheckInDDX(*pDX, kValue, VValidationResultSet(VValidationResult(code)));
        failOn(pDX, kValue);
    }
    const std::string name = static_cast<wxTextCtrl*>(FindWindow(kMultiplexor))->GetValue().utf8_string();
    mMultiplexorChosen = FindMultiplexorByName(*mMessage, name);
    // Reached with a valid value when no signal has been chosen yet, since the empty name finds
    // nothing.
    if (!mMultiplexorChosen) {
        muxWarning(34429, platform::ui::MB_ICONWARNING);
        failOn(pDX, kMultiplexor);
    }
}

VValidationResultSet VSimpleMultiplexingDialog::ApplyChanges(VSgbDoneCommands& done)
{
    wxBusyCursor wait;
    return ApplySimpleMultiplexing(*mDocument, *mMessage, mMultiplexorChosen, mEdited, mValueChosen, done);
}

// ---- the caller ----

int RunMultiplexingDialog(VSgbDatabaseDocument& document, VMessageAd& message, const VMessageSignalList& edited,
    VMultiplexorChooser chooser)
{
    const bool editable = !document.IsReadOnly();
    // A generic lambda, because it calls ApplyChanges on either of the two dialog classes.
    const auto write = [&](auto& dialog) {
        // Asked again after the dialog has closed, independently of the state that set the
        // controls at the start.
        if (document.IsReadOnly())
            return;
        auto done = std::make_unique<VSgbDoneCommands>(TheCommandManager());
        const VValidationResultSet result = dialog.ApplyChanges(*done);
        // A refusal is shown, but it does not discard the list: commands already in it are still
        // registered below.
        if (result.Type() != 0)
            result.ShowDialog(5);
        // The list gives up its owner here and belongs to the manager from then on. An empty list
        // is destroyed with the pointer, so a refused or ineffective OK leaves no entry.
        if (done->Size() > 0)
            done.release()->RegisterWithManager();
    };
    if (document.GetDatabase().HasExtendedMultiplexing()) {
        VMultiplexingDialog dialog(document, message, edited, editable);
        // Set before DoModal, so the default chooser is already replaced when the user presses the
        // button.
        if (chooser)
            dialog.SetChooser(chooser);
        const int answer = dialog.DoModal();
        if (answer == IDOK)
            write(dialog);
        return answer;
    }
    VSimpleMultiplexingDialog dialog(document, message, edited, editable);
    if (chooser)
        dialog.SetChooser(chooser);
    const int answer = dialog.DoModal();
    if (answer == IDOK)
        write(dialog);
    return answer;
}

} // namespace editor
