/*
 * Runs the "Definition" page on which a signal's place in a message is edited, and a read-only
 * page with the same layout for a sub-signal. Values are copied from the stored object into
 * members, pass between members and controls in DoDataExchange, and are stored by
 * WriteToMessageSignal; the full check puts pending values on the stored objects for a moment and
 * takes them back. mExtendedMultiplexing selects one of two forms: a fixed type with one value, or
 * a chosen multiplexor with value ranges. The choice list has to be filled before the first
 * exchange, which selects an entry in it.
 */
#include "editor/sigsheet/message_signal_page.h"
#include "editor/gui/dialog_units.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/multiplex_ext_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/adapters/value_table_ad.h"
#include "editor/adapters/vt_entry_ad.h"
#include "editor/data/checks.h"
#include "editor/data/database.h"
#include "editor/exchange/dialog_exchange.h"
#include "editor/settings/accessors.h"
#include "editor/shell/assertion.h"
#include "editor/shell/settings.h"
#include "editor/sigsheet/multiplex_ranges.h"
#include "editor/strings/res_string.h"
#include "editor/viewdata/message_signal_views.h"
#include "editor/viewdata/virt_signal_views.h"

#include "platform/ui/ui.h"

#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <strings.h>

namespace editor {

namespace {

constexpr char kPlacementSource[] = "Dialogs\\SgbMessageSignalDialog";

wxPoint placementAt(int x, int y)
{
    return DialogPoint(x, y);
}

wxSize placementSize(int width, int height)
{
    return DialogSize(width, height);
}

/// The placement's labels and fields shared by the page and its read-only form of a virtual
/// signal: message, signal, start bit, multiplexor type and multiplex value.
void createPlacementControls(wxWindow* page, int typeLabel, int valueLabel)
{
    // Just the type and value labels get ids of their own, because they are looked up later to be
    // renamed or hidden.
    auto label = [page](int id, const char* text, int x, int y, int width) {
        return new wxStaticText(page, id, text, placementAt(x, y), placementSize(width, 8));
    };
    label(wxID_ANY, "Message Name:", 7, 9, 60);
    // Only the width is converted from dialog units; the height of -1 leaves the control at its
    // default height.
    new wxTextCtrl(page, VSgbMessageSignalDialog::kMessageName, wxEmptyString, placementAt(75, 6),
        wxSize(placementSize(133, 0).x, -1));
    label(wxID_ANY, "Signal Name:", 7, 26, 60);
    new wxTextCtrl(page, VSgbMessageSignalDialog::kSignalName, wxEmptyString, placementAt(75, 23),
        wxSize(placementSize(133, 0).x, -1));
    label(wxID_ANY, "Startbit [Bit]:", 7, 43, 60);
    new wxTextCtrl(page, VSgbMessageSignalDialog::kStartBit, wxEmptyString, placementAt(75, 40),
        wxSize(placementSize(50, 0).x, -1));
    label(typeLabel, "Multiplexortype:", 7, 60, 66);
    new wxChoice(page, VSgbMessageSignalDialog::kMultiplexorType, placementAt(75, 57), wxSize(placementSize(133, 0).x, -1));
    label(valueLabel, "Multiplex Value:", 7, 77, 66);
    new wxTextCtrl(page, VSgbMessageSignalDialog::kMultiplexValue, wxEmptyString, placementAt(75, 74),
        wxSize(placementSize(133, 0).x, -1));
}

/// The multiplexor's entry text of a value: hexadecimal "0x" digits under number format 2.
std::string multiplexValueText(std::int64_t value)
{
    // 32 characters are enough for both forms: "0x" with 16 digits needs 19 with the terminator,
    // the longest signed decimal 21. The value 255 gives "0xFF" or "255"; a negative value in
    // hexadecimal shows its 64-bit two's complement, so -1 gives sixteen F digits.
    char buffer[32];
    if (GetNumberFormat() == 2)
        std::snprintf(buffer, sizeof buffer, "0x%llX", static_cast<unsigned long long>(value));
    else
        std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(value));
    return buffer;
}

} // namespace

// Makes a view of its own on the same data and document, so the page does not depend on how long
// the caller's view lives.
VSgbMessageSignalDialog::VSgbMessageSignalDialog(VSgbViewMessageSignal& view)
    : VSgbPropertyPage(kTemplateId)
    , mView(std::make_unique<VSgbViewMessageSignal>(view.GetData(), view.GetDocument(), 20, 30))
{
    SetCaption("Definition");
    VSgbDatabase& database = mView->GetDatabase();
    mExtendedMultiplexing = database.HasExtendedMultiplexing();
    const bool enabled = database.IsMultiplexExtEnabled();
    // With a provider that can save, one setting decides; otherwise the second setting and the
    // database's ability to store extended multiplexing must both hold. UpdateControls consults
    // the result for plain multiplexing on a provider that cannot save.
    mMultiplexEditable = enabled
        && (database.ProviderCanSave() ? GetEnableExtMultiplexing()
                                       : GetEnableExtMultiplexingZOD() && database.CanStoreExtMultiplexing());
    ReadFromMessageSignal(mView->GetData());
    // The start bit check puts this copy on the signal in place of its stored byte order.
    mByteOrder = mView->GetData().GetSignalAd().GetByteOrder();
}

VSgbMessageSignalDialog::~VSgbMessageSignalDialog() = default;

// The multiplexor flag is tested first, so a placement that is both multiplexor and multiplexed
// appears here as a multiplexor.
void VSgbMessageSignalDialog::ReadFromMessageSignal(const VMessageSignalAd& messageSignal)
{
    mMessageName = messageSignal.GetMessageAd().GetName();
    mSignalName = messageSignal.GetSignalAd().GetName();
    mStartBit = messageSignal.GetStartBit();
    mMultiplexorTypeIdx = messageSignal.IsMultiplexor() ? kIdxMultiplexor
        : messageSignal.IsMultiplexedSignal()           ? kIdxMultiplexed
                                                        : kIdxSignal;
    mMultiplexValue = messageSignal.GetMultiplexValue();
}

// Sets members without touching the controls, so it has to come before OnInitDialog. The choice
// list is filled there for one form, and SelectedMultiplexor relies on entries that carry a
// placement.
void VSgbMessageSignalDialog::SetExtendedMultiplexing(VMessageSignalAd* multiplexor, const std::string& ranges)
{
    mMultiplexor = multiplexor;
    mExtendedMultiplexing = true;
    mMultiplexRanges = ranges;
}

// ChangeValue sends no text event, so the page is marked as modified explicitly. Without a window
// the member alone is set, and the first exchange shows it.
void VSgbMessageSignalDialog::SetStartBit(int startBit)
{
    mStartBit = startBit;
    if (wxTextCtrl* edit = Edit(kStartBit))
        edit->ChangeValue(std::to_string(startBit));
    SetModified(1);
}

// Gives null while the page has no window or the id belongs to another kind of control. Callers
// that use the result unchecked have to run after CreateControls.
wxTextCtrl* VSgbMessageSignalDialog::Edit(int id) const
{
    return GetSafeWnd() ? dynamic_cast<wxTextCtrl*>(GetSafeWnd()->FindWindow(id)) : nullptr;
}

wxChoice* VSgbMessageSignalDialog::TypeChoice() const
{
    return GetSafeWnd() ? dynamic_cast<wxChoice*>(GetSafeWnd()->FindWindow(kMultiplexorType)) : nullptr;
}

wxComboBox* VSgbMessageSignalDialog::RangesCombo() const
{
    return GetSafeWnd() ? dynamic_cast<wxComboBox*>(GetSafeWnd()->FindWindow(kMultiplexRanges)) : nullptr;
}

void VSgbMessageSignalDialog::CreateControls()
{
    wxWindow* page = GetSafeWnd();
    createPlacementControls(page, kTypeLabel, kValueLabel);
    // Lies on the same spot as the plain value field made by createPlacementControls;
    // ShowValueControls decides which of the two is seen.
    new wxComboBox(page, kMultiplexRanges, wxEmptyString, placementAt(75, 74), wxSize(placementSize(133, 0).x, -1));
    // wrapped in its own box: the page keeps its width
    const wxSize hintSize = placementSize(201, 24);
    auto* hint = new wxStaticText(page, kHint,
        "Single values has to be separated by semicolons and value ranges by hyphens (e.g.: 1;2;5-7)",
        placementAt(7, 96), hintSize, wxST_NO_AUTORESIZE);
    hint->Wrap(hintSize.x);
    Edit(kMessageName)->Enable(false);
    Edit(kSignalName)->Enable(false);
    // Text changes during an exchange come from the page itself, so they do not count as edits.
    for (int id : { kStartBit, kMultiplexValue })
        Edit(id)->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
            if (!IsExchanging())
                SetModified(1);
        });
    RangesCombo()->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        if (!IsExchanging())
            SetModified(1);
    });
    // A pick from the list has its own handler because one possible entry is a mere notice and
    // must be undone.
    RangesCombo()->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { OnMultiplexValueSelected(); });
    TypeChoice()->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnMultiplexorTypeChanged(); });
}

// Type 0 means there is no objection; with any other result type the controls are disabled.
bool VSgbMessageSignalDialog::Editable() const
{
    // the object as a whole (the view's own answer for -1 is that of its fixed grid columns)
    return mView->VSgbViewDataRoot::CheckModifiable(-1).Type() == 0;
}

// The types are filled first because UpdateData(false) selects one of them. The first
// UpdateControls still finds no selection, and for the same reason the visibility is taken from
// the member rather than from the control.
bool VSgbMessageSignalDialog::OnInitDialog()
{
    VSgbPropertyPage::OnInitDialog();
    FillMultiplexorTypes();
    UpdateControls();
    if (!mExtendedMultiplexing)
        ShowValueControlsForType(mMultiplexorTypeIdx);
    UpdateData(false);
    // the controls' states again now that the type is chosen: a multiplexed signal's value can be
    // typed at once
    if (!mExtendedMultiplexing)
        UpdateControls();
    if (mExtendedMultiplexing) {
        if (!mMultiplexor) {
            SgbAssert(TypeChoice()->GetCount() > 0, "mMultiplexorTypeCtrl.SetCurSel(0) != (-1)", kPlacementSource, 260);
            // Entry 0 is the blank one that FillMultiplexorTypes puts in front, so it exists even
            // when the message has no other signal.
            TypeChoice()->SetSelection(0);
            ShowValueControls(false);
        } else {
            mView->GetDatabase().LinkMultiplexExtensions();
            // The multiplexor is looked up by signal name; the value controls are shown and filled
            // when the list contains it.
            if (TypeChoice()->SetStringSelection(mMultiplexor->GetSignalAd().GetName())) {
                ShowValueControls(true);
                FillMultiplexValues(mMultiplexor->GetSignalAd());
            }
        }
        SetModified(0); // filling the controls is no change of the user's
    }
    return true;
}

void VSgbMessageSignalDialog::FillMultiplexorTypes()
{
    wxChoice* types = TypeChoice();
    types->Clear();
    if (!mExtendedMultiplexing) {
        // The position in the list is used as the type, so the order has to follow kIdxSignal,
        // kIdxMultiplexor and kIdxMultiplexed.
        for (unsigned id : { 34142u, 34143u, 34144u })
            types->Append(VResString(id).str());
        return;
    }
    // The blank entry at index 0 means no multiplexor; SelectedMultiplexor answers null for it.
    types->Append(std::string());
    const VMessageSignalAd& own = mView->GetData();
    std::vector<VMessageSignalAd*> others;
    // Candidates are the other signals of the same message. Placements of this page's own signal
    // are left out, since it cannot switch itself.
    for (VMessageSignalAd* placed : mView->GetDatabase().GetMessageSignalList())
        if (&placed->GetMessageAd() == &own.GetMessageAd() && &placed->GetSignalAd() != &own.GetSignalAd())
            others.push_back(placed);
    std::sort(others.begin(), others.end(), [](const VMessageSignalAd* a, const VMessageSignalAd* b) {
        return a->GetSignalAd().GetName() < b->GetSignalAd().GetName();
    });
    // The placement travels as untyped client data, which the control does not delete.
    // SelectedMultiplexor casts it back, so the type stored here and the type read there must stay
    // the same.
    for (VMessageSignalAd* placed : others)
        types->Append(placed->GetSignalAd().GetName(), placed);
}

// The plain value field is open only while "multiplexed" is selected. This reads the control and
// not the member, so it has to run again after the selection changes.
void VSgbMessageSignalDialog::UpdateControls()
{
    const bool editable = Editable();
    VSgbDatabase& database = mView->GetDatabase();
    Edit(kStartBit)->Enable(editable);
    if (database.ProviderCanSave() || mExtendedMultiplexing) {
        TypeChoice()->Enable(editable);
        if (mExtendedMultiplexing) {
            RangesCombo()->Enable(editable);
        } else {
            Edit(kMultiplexValue)->Enable(editable && TypeChoice()->GetSelection() == kIdxMultiplexed);
        }
    } else {
        TypeChoice()->Enable(editable && mMultiplexEditable);
        Edit(kMultiplexValue)->Enable(
            editable && mMultiplexEditable && TypeChoice()->GetSelection() == kIdxMultiplexed);
    }
}

// Shows the ranges box with its hint or the plain value field, never both. The type label's text
// follows the form, and the value label serves either field.
void VSgbMessageSignalDialog::ShowValueControls(bool show)
{
    wxWindow* page = GetSafeWnd();
    if (mExtendedMultiplexing) {
        RangesCombo()->Show(show);
        page->FindWindow(kHint)->Show(show);
        Edit(kMultiplexValue)->Show(false);
        page->FindWindow(kTypeLabel)->SetLabel(VResString(33852).str());
    } else {
        RangesCombo()->Show(false);
        page->FindWindow(kHint)->Show(false);
        Edit(kMultiplexValue)->Show(show);
        page->FindWindow(kTypeLabel)->SetLabel(VResString(34352).str());
    }
    page->FindWindow(kValueLabel)->Show(show);
}

void VSgbMessageSignalDialog::ShowValueControlsForType(int type)
{
    // Catches a choice without selection too, since wxNOT_FOUND is -1 and lies below kIdxSignal.
    SgbAssert(type >= kIdxSignal && type <= kIdxMultiplexed, "0", kPlacementSource, 330);
    ShowValueControls(type == kIdxMultiplexed);
}

VMessageSignalAd* VSgbMessageSignalDialog::SelectedMultiplexor() const
{
    wxChoice* types = TypeChoice();
    const int selection = types->GetSelection();
    // Covers the blank entry at 0 and wxNOT_FOUND at -1. It makes sense in the extended form only,
    // because the fixed types carry no client data.
    if (selection <= 0)
        return nullptr;
    return static_cast<VMessageSignalAd*>(types->GetClientData(static_cast<unsigned>(selection)));
}

void VSgbMessageSignalDialog::OnMultiplexorTypeChanged()
{
    if (IsExchanging())
        return;
    // Reads the controls first, so that after a successful exchange mMultiplexor already follows
    // the new choice when the value list is rebuilt for it.
    UpdateData(true);
    UpdateControls();
    if (mExtendedMultiplexing) {
        if (VMessageSignalAd* chosen = SelectedMultiplexor()) {
            ShowValueControls(true);
            FillMultiplexValues(chosen->GetSignalAd());
        } else {
            ShowValueControls(false);
        }
    } else {
        ShowValueControlsForType(TypeChoice()->GetSelection());
    }
    SetModified(1);
}

// Rebuilds the drop-down from the multiplexor's value table while keeping what the user had in the
// box. The text is taken before Clear and then either matched to an entry or put back as typed.
void VSgbMessageSignalDialog::FillMultiplexValues(const VSignalAd& multiplexor)
{
    if (!mMultiplexor && !SelectedMultiplexor())
        return;
    wxComboBox* combo = RangesCombo();
    const std::string typed = CutAtDescription(combo->GetValue().ToStdString());
    bool remembered = false;
    VValueRange single;
    // Only a single value can match an entry: "5" or a range with equal ends such as "5-5". For
    // "1;2" or "5-7" nothing is remembered and the text is restored unchanged.
    if (typed.find(';') == std::string::npos) {
        VValueRange range;
        const int kind = ParseValueRange(typed, GetNumberFormat(), range);
        if (kind == 1 || (kind == 2 && range.first == range.second)) {
            single = range;
            remembered = true;
        }
    }
    combo->Clear();
    VSgbDatabase& database = mView->GetDatabase();
    std::vector<VValueDescriptionAd*> descriptions;
    // Without a value table the list of descriptions stays empty, which leads to the notice entry
    // below.
    if (VValueTableAd* table = database.FindValueTableOfObject(multiplexor))
        for (VValueDescriptionAd* description : database.GetValueDescriptionList())
            if (description->BelongsTo(*table))
                descriptions.push_back(description);
    // Sorted by number, so 9 comes before 10, which a sort by text would turn round.
    std::sort(descriptions.begin(), descriptions.end(),
        [](const VValueDescriptionAd* a, const VValueDescriptionAd* b) { return a->GetValue() < b->GetValue(); });
    int selected = -1;
    for (const VValueDescriptionAd* description : descriptions) {
        // Value 10 described as "Idle" reads "10 (Idle)", or "0xA (Idle)" under number format 2.
        // This is why the box's text is cut at the description before it is parsed.
        const int index = combo->Append(multiplexValueText(description->GetValue()) + " (" + description->GetDescription() + ")");
        // Compared as 32-bit unsigned: a stored -1 becomes 4294967295 and matches a range that
        // starts there.
        if (remembered && static_cast<std::uint32_t>(description->GetValue()) == single.first)
            selected = index;
    }
    // A notice takes the place of the values; OnMultiplexValueSelected recognises it by the same
    // string and refuses it.
    if (descriptions.empty())
        combo->Append(VResString(34356).str());
    if (selected >= 0)
        combo->SetSelection(selected);
    else
        combo->ChangeValue(typed);
    mPreviousRangesText = combo->GetValue().ToStdString();
}

void VSgbMessageSignalDialog::OnMultiplexValueSelected()
{
    wxComboBox* combo = RangesCombo();
    const int selection = combo->GetSelection();
    const std::string chosen = selection >= 0 ? combo->GetString(static_cast<unsigned>(selection)).ToStdString() : "";
    if (strcasecmp(chosen.c_str(), VResString(34356).c_str()) == 0) {
        // The notice is no value, so the selection is dropped and the earlier text comes back. The
        // page is not marked as modified for such a pick.
        combo->SetSelection(wxNOT_FOUND);
        combo->ChangeValue(mPreviousRangesText);
        return;
    }
    mPreviousRangesText = combo->GetValue().ToStdString();
    SetModified(1);
}

// Loading fills the controls and returns early; the rest is saving. The flag full adds the checks
// against the other placements in the database, after the fields have been read into the members
// they use.
void VSgbMessageSignalDialog::DoDataExchange(CDataExchange* pDX, bool full)
{
    DDX_EditText(pDX, kMessageName, mMessageName);
    DDX_EditText(pDX, kSignalName, mSignalName);
    if (!pDX->m_bSaveAndValidate) {
        Edit(kStartBit)->ChangeValue(std::to_string(mStartBit));
        if (!mExtendedMultiplexing) {
            TypeChoice()->SetSelection(mMultiplexorTypeIdx);
            Edit(kMultiplexValue)->ChangeValue(multiplexValueText(mMultiplexValue));
        } else if (mMultiplexor) {
            // The text has to be in the box before FillMultiplexValues runs, since that function
            // reads it there to find the matching entry.
            RangesCombo()->ChangeValue(FormatValueRangesText(mMultiplexRanges, GetNumberFormat(), mMultiplexor));
            TypeChoice()->SetStringSelection(mMultiplexor->GetSignalAd().GetName());
            FillMultiplexValues(mMultiplexor->GetSignalAd());
        } else {
            // Without a multiplexor the box shows the plain value and the blank entry is selected.
            RangesCombo()->ChangeValue(multiplexValueText(mMultiplexValue));
            TypeChoice()->SetSelection(0);
        }
        return;
    }
    long startBit = 0;
    {
        const std::string text = Edit(kStartBit)->GetValue().ToStdString();
        pDX->PrepareEditCtrl(kStartBit);
        std::uint32_t bits = 0;
        const bool read = ReadWholeNumber(text, 0, true, bits);
        // The number arrives as 32 unsigned bits; read as signed, 4294967295 becomes -1.
        startBit = static_cast<std::int32_t>(bits);
        if (!read) {
            platform::ui::messageBox("Please enter an integer.", {}, platform::ui::MB_OK | platform::ui::MB_ICONWARNING);
            pDX->Fail();
        }
    }
    mStartBit = static_cast<int>(startBit);
    if (mExtendedMultiplexing) {
        // the ranges field holds the values; the hidden plain field counts only with a number in it
        std::uint32_t bits = 0;
        if (ReadWholeNumber(Edit(kMultiplexValue)->GetValue().utf8_string(), GetNumberFormat(), true, bits))
            mMultiplexValue = static_cast<std::int32_t>(bits);
        // Runs before the full checks because it updates mMultiplexor and mMultiplexRanges, which
        // they read.
        SaveExtended(pDX, full);
    } else {
        DDX_NumberDefault(pDX, kMultiplexValue, mMultiplexValue);
    }
    if (full) {
        VSgbDatabase& database = mView->GetDatabase();
        const VMessageSignalAd& own = mView->GetData();
        // a multiplexor that this signal switches, directly or further up, would switch itself
        if (mExtendedMultiplexing && mMultiplexor) {
            // Climbs from the chosen multiplexor to the one that switches it, and so on. If this
            // signal is A, the choice is B and A switches B, the second step meets A and result
            // 234 is reported with B's name. The set of visited placements ends the walk if others
            // form a loop without A.
            database.LinkMultiplexExtensions();
            std::set<const VMessageSignalAd*> seen;
            for (const VMessageSignalAd* step = mMultiplexor; step && seen.insert(step).second;
                 step = step->GetMultiplexor()) {
                if (&step->GetSignalAd() == &own.GetSignalAd()) {
                    VValidationResult recursion(234);
                    recursion.AddParam(mMultiplexor->GetSignalAd().GetName());
                    VValidationResultSet::CheckInDDX(*pDX, kMultiplexorType, VValidationResultSet(recursion));
                    break;
                }
            }
        }
        // the start bit with the page's pending byte order and multiplexing in force on the stored
        // objects (in memory only), everything put back afterwards
        VMessageSignalAd& row = mView->GetData();
        VSignalAd& signal = own.GetSignalAd();
        // The signal object is shared with its other placements, so the copy is taken before the
        // pending byte order goes in and is put back right after the check.
        const VSignal savedSignal = signal.GetRow();
        VSignal pending = savedSignal;
        pending.byteorder.Set(mByteOrder, DBSTATUS_S_OK);
        signal.SetRow(pending);
        // Needed for the plain form, which changes the row's flags and value for the check. The
        // extended form changes just the extension link, which is saved separately.
        const VMessageSignal savedRow = row.GetRow();
        // the overlap rule reads extension rows wherever the database has them (a file's plain
        // multiplexing too): the pending choice stands in as one, the row's own is put back after
        const bool byExtensions = mExtendedMultiplexing || database.IsExtMultiplexingInUse();
        VMultiplexExtAd* savedExtension = nullptr;
        VMultiplexExtAd* pendingExtension = nullptr;
        VMessageSignalAd* pendingMultiplexor = mMultiplexor;
        std::string pendingRanges = mMultiplexRanges;
        const int type = mExtendedMultiplexing ? kIdxSignal : TypeChoice()->GetSelection();
        if (!mExtendedMultiplexing) {
            row.GetRow().multiplexorSignal.Set(type == kIdxMultiplexor ? 1 : 0, DBSTATUS_S_OK);
            row.GetRow().multiplexDependent.Set(static_cast<std::int16_t>(type == kIdxMultiplexed ? 1 : 0), DBSTATUS_S_OK);
            row.SetMultiplexValue(mMultiplexValue);
            // The plain form names no multiplexor, so a multiplexed signal gets one from its
            // message: another placement flagged as multiplexor, the last one if there are
            // several.
            pendingMultiplexor = nullptr;
            if (type == kIdxMultiplexed)
                for (VMessageSignalAd* placed : own.GetMessageAd().GetMessageSignals())
                    if (placed != &row && placed->IsMultiplexor())
                        pendingMultiplexor = placed;
            // A plain value is written as a range with equal ends, so 5 becomes "5-5".
            pendingRanges = std::to_string(mMultiplexValue) + "-" + std::to_string(mMultiplexValue);
        }
        if (byExtensions) {
            database.LinkMultiplexExtensions();
            savedExtension = row.GetMultiplexExtAd();
            if (pendingMultiplexor) {
                database.CreateDataAdImp(row, *pendingMultiplexor, pendingRanges, pendingExtension, true);
                // This reference keeps the temporary extension alive during the check and is given
                // back by the Release below.
                if (pendingExtension)
                    pendingExtension->AddRef();
            }
            // With no pending multiplexor this sets null, so the check sees the signal as not
            // switched even if a stored extension exists.
            row.SetMultiplexExtAd(pendingExtension);
        }
        VValidationResultSet layout;
        // The start bit under test is passed as an argument; the one stored in the row is not
        // touched.
        CheckMessageSignalLayout(layout, mStartBit, own, database);
        if (byExtensions) {
            // The row gets its old extension back before the temporary one is released, so it does
            // not point at an object this code has let go.
            row.SetMultiplexExtAd(savedExtension);
            if (pendingExtension)
                pendingExtension->Release();
        }
        if (!mExtendedMultiplexing)
            row.GetRow() = savedRow;
        signal.SetRow(savedSignal);
        // Reported only after the stored objects are as before, so nothing that runs during the
        // report meets pending values. Just the first finding is shown.
        if (layout.Type() != 0 && !layout.GetEntries().empty())
            VValidationResultSet::CheckInDDX(*pDX, kStartBit, VValidationResultSet(layout.GetEntries().front()));
        // In the plain form a message may have one multiplexor. The first other placement in the
        // same message that is one gives result 235 with its signal's name.
        if (!mExtendedMultiplexing && database.ProviderCanSave() && TypeChoice()->GetSelection() == kIdxMultiplexor) {
            for (const VMessageSignalAd* placed : database.GetMessageSignalList()) {
                if (placed == &own || &placed->GetMessageAd() != &own.GetMessageAd() || !placed->IsMultiplexor())
                    continue;
                VValidationResult twice(235);
                twice.AddParam(placed->GetSignalAd().GetName());
                VValidationResultSet::CheckInDDX(*pDX, kMultiplexorType, VValidationResultSet(twice));
                break;
            }
        }
    }
    // In the extended form the selection is a place in the list of signals and not a type, so the
    // member keeps its value.
    if (!mExtendedMultiplexing)
        mMultiplexorTypeIdx = TypeChoice()->GetSelection();
}

void VSgbMessageSignalDialog::SaveExtended(CDataExchange* pDX, bool full)
{
    VMessageSignalAd* chosen = SelectedMultiplexor();
    // Compares placements by address; choosing another entry, or the blank one, counts as a
    // change.
    if (chosen != mMultiplexor)
        SetModified(1);
    mMultiplexor = chosen;
    const std::string text = CutAtDescription(RangesCombo()->GetValue().ToStdString());
    if (full) {
        std::vector<std::string> items;
        std::size_t begin = 0;
        // "1;2;5-7" gives three items. The condition includes the end of the text, so a text
        // ending in a semicolon yields one more, empty item.
        while (begin <= text.size()) {
            std::size_t end = text.find(';', begin);
            if (end == std::string::npos)
                end = text.size();
            items.push_back(text.substr(begin, end - begin));
            begin = end + 1;
        }
        // Drops the empty item after a final semicolon, so "1;2;" is read as two values. An empty
        // text still leaves one empty item, which is checked like the others.
        if (items.size() > 1 && items.back().empty())
            items.pop_back();
        std::vector<VValueRange> ranges;
        VSgbDatabase* database = mMultiplexor ? &mView->GetDatabase() : nullptr;
        // Checks the items in order and stops at the first bad one. An item of the wrong form gets
        // result 230 without reaching ValidateValueRange.
        for (const std::string& item : items) {
            int accepted = 1;
            const VValidationResult entry = IsMultiplexRangeItem(item, GetNumberFormat())
                ? ValidateValueRange(item, ranges, database, accepted)
                : VValidationResult(230).AddParam(item);
            if (entry.Code() == 0)
                continue;
            // Names the field first, so that a failure in either of the next two steps belongs to
            // the ranges box.
            pDX->PrepareEditCtrl(kMultiplexRanges);
            if (!accepted)
                pDX->Fail(); // the user declined the large value: nothing more to say
            VValidationResultSet::CheckInDDX(*pDX, kMultiplexRanges, VValidationResultSet(entry));
            break;
        }
    }
    // Without a multiplexor the box shows the plain value and the ranges stored stay as they are.
    if (!mMultiplexor)
        return;
    const std::string normalised = NormaliseMultiplexRanges(text, GetNumberFormat());
    // The normalised form is compared, so a text that normalises to the stored ranges does not
    // count as a change.
    if (normalised != mMultiplexRanges)
        SetModified(1);
    mMultiplexRanges = normalised;
}

void VSgbMessageSignalDialog::WriteToMessageSignal(
    VMessageSignalAd& messageSignal, VMessageSignalAd*& multiplexor, std::string& ranges)
{
    // In the plain form the type index sets both flags. The value is written for a multiplexed
    // signal only; the other types leave the stored value alone.
    if (!mExtendedMultiplexing) {
        messageSignal.SetMultiplexed(mMultiplexorTypeIdx == kIdxMultiplexed);
        messageSignal.SetMultiplexor(mMultiplexorTypeIdx == kIdxMultiplexor);
        if (mMultiplexorTypeIdx == kIdxMultiplexed)
            messageSignal.SetMultiplexValue(mMultiplexValue);
    } else if (mMultiplexor) {
        messageSignal.SetMultiplexed(true);
        std::vector<VValueRange> pairs;
        // The single value kept in the placement is the start of the first range, so "5-7" stores
        // 5. Without a range it stays as it was.
        ParseValueRanges(mMultiplexRanges, pairs);
        if (!pairs.empty())
            messageSignal.SetMultiplexValue(static_cast<int>(pairs.front().first));
    } else {
        messageSignal.SetMultiplexed(false);
    }
    // The start bit is stored by the call inside the condition, so this statement does work
    // besides checking. Result types below 120 are accepted.
    SgbAssert(messageSignal.SetOffset(mStartBit, mView->GetDatabase()).Type() < 120,
        "!messageSignal.SetOffset(offset, mViewMessageSignal.GetDatabase()).IsError()", kPlacementSource, 700);
    // The multiplexor and its ranges are handed back to the caller and not stored here. A null
    // multiplexor means that none is chosen.
    multiplexor = mMultiplexor;
    ranges = mMultiplexRanges;
}

// ---- A sub-signal at its place in a message

namespace {

constexpr char kVirtualPlacementSource[] = "Dialogs\\SgbVirtMessageSignalDialog";

} // namespace

// Like the editable page it makes its own view of the data. The type and the multiplex value are
// not read from the signal; the exchange insists that the type is the plain one.
VSgbVirtMessageSignalDialog::VSgbVirtMessageSignalDialog(VSgbViewVirtMessageSignal& view)
    : VSgbPropertyPage(kTemplateId)
    , mView(std::make_unique<VSgbViewVirtMessageSignal>(view.GetData(), view.GetDocument(), 56))
{
    SetCaption("Definition");
    const VVirtMessageSignalAd& signal = mView->GetData();
    mMessageName = signal.GetMessageAd().GetName();
    mSignalName = signal.GetDisplayName();
    mStartBit = signal.GetStartBit();
}

VSgbVirtMessageSignalDialog::~VSgbVirtMessageSignalDialog() = default;

wxTextCtrl* VSgbVirtMessageSignalDialog::Edit(int id) const
{
    return GetSafeWnd() ? dynamic_cast<wxTextCtrl*>(GetSafeWnd()->FindWindow(id)) : nullptr;
}

wxChoice* VSgbVirtMessageSignalDialog::TypeChoice() const
{
    return GetSafeWnd() ? dynamic_cast<wxChoice*>(GetSafeWnd()->FindWindow(kMultiplexorType)) : nullptr;
}

void VSgbVirtMessageSignalDialog::CreateControls()
{
    createPlacementControls(GetSafeWnd(), VSgbMessageSignalDialog::kTypeLabel, kValueLabel);
    // the controls are disabled: a change reaching a handler is an internal error
    for (int id : { kStartBit, kMultiplexValue })
        Edit(id)->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
            if (!IsExchanging())
                SgbAssert(false, "0", kVirtualPlacementSource, 200);
        });
    // Needs no test for a running exchange, because wxChoice sends no event when the program sets
    // its selection.
    TypeChoice()->Bind(wxEVT_CHOICE, [](wxCommandEvent&) { SgbAssert(false, "0", kVirtualPlacementSource, 210); });
}

// The types are added before UpdateData(false), which selects entry 0. The value field and its
// label are hidden because the page knows just the plain type, and the modified mark is cleared
// after filling.
bool VSgbVirtMessageSignalDialog::OnInitDialog()
{
    VSgbPropertyPage::OnInitDialog();
    for (const char* type : { "Signal", "Multiplexor Signal", "Multiplexed Signal" })
        SgbAssert(TypeChoice()->Append(type) != -1, "ret != (-1)", kVirtualPlacementSource, 230);
    for (int id : { kMessageName, kSignalName, kStartBit, kMultiplexValue })
        Edit(id)->Enable(false);
    TypeChoice()->Enable(false);
    Edit(kMultiplexValue)->Show(false);
    GetSafeWnd()->FindWindow(kValueLabel)->Show(false);
    UpdateData(false);
    SetModified(0);
    return true;
}

void VSgbVirtMessageSignalDialog::DoDataExchange(CDataExchange* pDX, bool full)
{
    VSgbPropertyPage::DoDataExchange(pDX, full);
    if (pDX->m_bSaveAndValidate)
        return; // nothing is written
    DDX_EditText(pDX, kMessageName, mMessageName);
    DDX_EditText(pDX, kSignalName, mSignalName);
    Edit(kStartBit)->ChangeValue(std::to_string(mStartBit));
    Edit(kMultiplexValue)->ChangeValue(std::to_string(mMultiplexValue));
    // Entry 0 is selected regardless of the member, so the member is checked first; another type
    // would be shown wrongly.
    SgbAssert(mMultiplexorTypeIdx == VSgbMessageSignalDialog::kIdxSignal, "kIdxSignal == mMultiplexorTypeIdx",
        kVirtualPlacementSource, 260);
    TypeChoice()->SetSelection(0);
}

} // namespace editor
