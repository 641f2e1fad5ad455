// The six pages of the Settings sheet.
#include "editor/options/options_sheet.h"

#include "editor/globals/code_texts.h"
#include "editor/options/color_static.h"
#include "editor/options/internal/dialog_units.h"
#include "editor/options/option_rules.h"
#include "editor/strings/res_string.h"
#include "mfc/bmp_for_ev_info.h"
#include "mfc/menu_resource.h"

#include "platform/ui/ui.h"
#include "vork/gui/file_dialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/dirdlg.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/spinbutt.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <charconv>

namespace editor {

using options_layout::At;
using options_layout::Extent;

namespace {

// Walks the descriptor table and compares each setting through whichever of its three member
// pointers is set; a null pointer means the descriptor has no field of that type and must not be
// dereferenced. The check flags and the country are compared separately after the loop.
bool sameOptionSettings(const VSgbEditorSettings& a, const VSgbEditorSettings& b)
{
    for (const SettingDescriptor& setting : EditorSettingDescriptors()) {
        if (setting.intField && a.*setting.intField != b.*setting.intField)
            return false;
        if (setting.boolField && a.*setting.boolField != b.*setting.boolField)
            return false;
        if (setting.textField && a.*setting.textField != b.*setting.textField)
            return false;
    }
    // The country is compared as the page shows it. A record holding 44 is read as 1 and written
    // back as 1, so a plain comparison would mark the Display page as modified without an edit.
    return a.consistencyCheckViewOptions.flags == b.consistencyCheckViewOptions.flags
        && NormalisedCountry(a.country) == NormalisedCountry(b.country);
}

// Position and size are dialog units, which At and Extent turn into pixels. The parent window owns
// the new control and deletes it, as for the other helpers here, so callers keep no pointer for
// cleanup.
wxCheckBox* optionsCheck(wxWindow* parent, int id, const char* text, int x, int y, int width, int height = 10)
{
    return new wxCheckBox(parent, ToToolkitId(id), wxString::FromUTF8(text), At(x, y), Extent(width, height));
}

// wxRB_GROUP opens a new group, and the radio buttons created after it join that group until the
// next one with the flag. The order of creation therefore decides which buttons exclude each
// other.
wxRadioButton* optionsRadio(wxWindow* parent, int id, const char* text, int x, int y, int width, bool first)
{
    return new wxRadioButton(
        parent, ToToolkitId(id), wxString::FromUTF8(text), At(x, y), Extent(width, 10), first ? wxRB_GROUP : 0);
}

void optionsGroup(wxWindow* parent, const char* text, int x, int y, int width, int height)
{
    new wxStaticBox(parent, wxID_ANY, wxString::FromUTF8(text), At(x, y), Extent(width, height));
}

// Returns the label so that a page which lays out its rows again can move it; other callers ignore
// the result.
wxWindow* optionsLabel(wxWindow* parent, const char* text, int x, int y, int width)
{
    return new wxStaticText(parent, wxID_ANY, wxString::FromUTF8(text), At(x, y), Extent(width, 8));
}

// A row's spin button: the template's size, or the toolkit's least size where that is larger (a
// native spin button squeezed below it cannot lay out its arrows).
wxSize SpinButtonExtent(const wxSpinButton& spin)
{
    // IncTo grows width and height independently: a template size of 28 by 26 pixels and a best
    // size of 34 by 20 give 34 by 26.
    wxSize size = Extent(14, 13);
    size.IncTo(spin.GetBestSize());
    return size;
}

// Gives null for a null parent, for an id that is not found and for a control of another class.
// Callers that use the result without a test rely on CreateControls having made that control.
template <typename T> T* optionsChild(wxWindow* parent, int id)
{
    return parent ? dynamic_cast<T*>(parent->FindWindow(ToToolkitId(id))) : nullptr;
}

// Serves check boxes and radio buttons alike. A control that does not exist counts as off, so a
// save then takes the value of the unticked state.
bool isChecked(wxWindow* parent, int id)
{
    if (auto* box = optionsChild<wxCheckBox>(parent, id))
        return box->GetValue();
    if (auto* radio = optionsChild<wxRadioButton>(parent, id))
        return radio->GetValue();
    return false;
}

// SetValue on these controls sends no command event, so a caller that changes a box outside
// loading must see to the saving itself. Setting one radio button on clears the others of its
// group, which is why loading sets just the chosen one.
void setChecked(wxWindow* parent, int id, bool on)
{
    if (auto* box = optionsChild<wxCheckBox>(parent, id))
        box->SetValue(on);
    else if (auto* radio = optionsChild<wxRadioButton>(parent, id))
        radio->SetValue(on);
}

// The client data is the number itself stored in a pointer, not an address, so it must never be
// dereferenced or deleted. A value without an entry leaves the selection as it was.
void selectByData(wxChoice* choice, int value)
{
    for (unsigned i = 0; i < choice->GetCount(); ++i)
        if (static_cast<int>(reinterpret_cast<wxIntPtr>(choice->GetClientData(i))) == value)
            choice->SetSelection(static_cast<int>(i));
}

// The fallback is returned when nothing is selected. With the page's own member as fallback, a
// stored format such as 7, which has no entry in the list, survives a load and a save unchanged.
int selectedData(const wxChoice* choice, int fallback)
{
    const int index = choice ? choice->GetSelection() : wxNOT_FOUND;
    return index == wxNOT_FOUND ? fallback
                                : static_cast<int>(reinterpret_cast<wxIntPtr>(choice->GetClientData(index)));
}

} // namespace

// ---- VOptionsPage

VOptionsPage::VOptionsPage(unsigned templateId, const std::string& caption, VSgbEditorSettings& record)
    : CPropertyPage(templateId, caption)
    , mRecord(&record)
{
}

// Writes the page's members over a copy of the record and compares the two. Fields of other pages
// are equal on both sides, so only this page's edits count. It looks at members, not at controls,
// so the controls must have been saved first.
bool VOptionsPage::DiffersFromRecord() const
{
    VSgbEditorSettings written = *mRecord;
    WriteSettings(written);
    return !sameOptionSettings(written, *mRecord);
}

bool VOptionsPage::OnInitDialog()
{
    // Filling an edit sends a text event. Without this flag the handler would run ControlChanged
    // in the middle of loading and read controls that are not filled yet back into the members.
    mLoading = true;
    LoadControls();
    mLoading = false;
    return true;
}

// Common end of the pages' change handlers. The mark is worked out anew each time and not just
// set, so putting a control back to the recorded value clears it again.
void VOptionsPage::ControlChanged()
{
    if (mLoading || !GetSafeWnd())
        return;
    // Saving comes first because DiffersFromRecord sees only the members; in the other order the
    // mark would lag one change behind.
    SaveControls();
    SetModified(DiffersFromRecord());
}

// Passes on the result of SaveControls, so a page whose input does not validate can refuse to be
// left. Pages that merely copy control states return true.
bool VOptionsPage::OnKillActive()
{
    return SaveControls();
}

bool VOptionsPage::OnApply()
{
    // The base class handles the apply first, then the sheet is told which page it was. The cast
    // gives null when the page sits in another kind of sheet, and the notice is then left out.
    CPropertyPage::OnApply();
    if (auto* sheet = dynamic_cast<VSgbOptionsDialog*>(GetSheet()))
        sheet->PageApplied(this);
    return true;
}

// ---- Display

VSgbDisplayOptionsDialog::VSgbDisplayOptionsDialog(VSgbEditorSettings& record, const VOptionsContext& context)
    : VOptionsPage(132, "Display", record)
    , mContext(context)
{
    // The members are filled at construction, before a window exists. WriteSettings on a page that
    // was never opened therefore writes the record's own values back and not defaults.
    ReadSettings(record);
}

// Takes the fields over as they are, except the country, which is reduced to one of the three
// codes that have a radio button.
void VSgbDisplayOptionsDialog::ReadSettings(const VSgbEditorSettings& r)
{
    mNumberFormat = r.numberFormat;
    mCaptionFormat = r.captionFormat;
    mSignalSorting = r.signalSorting;
    mCountry = NormalisedCountry(r.country);
    mLayoutSeparately = r.layoutSettingSeparately;
    mIntAttr = r.intAttribDisplayFormat;
    mHexAttr = r.hexAttribDisplayFormat;
    mMotorola = r.motSigDisplayFormat;
    mIntel = r.intelSigDisplayFormat;
    mInverted = r.useInvertedLayoutIndexing;
    mCompare = r.compareMessages;
}

// Mirror of ReadSettings and independent of the window. A field added to one must be added to the
// other: if it is missing here, DiffersFromRecord cannot see its edits and they never reach the
// record.
void VSgbDisplayOptionsDialog::WriteSettings(VSgbEditorSettings& r) const
{
    r.numberFormat = mNumberFormat;
    r.captionFormat = mCaptionFormat;
    r.signalSorting = mSignalSorting;
    r.country = mCountry;
    r.layoutSettingSeparately = mLayoutSeparately;
    r.intAttribDisplayFormat = mIntAttr;
    r.hexAttribDisplayFormat = mHexAttr;
    r.motSigDisplayFormat = mMotorola;
    r.intelSigDisplayFormat = mIntel;
    r.useInvertedLayoutIndexing = mInverted;
    r.compareMessages = mCompare;
}

// Builds the controls without the recorded state, which LoadControls sets afterwards. Only the two
// format lists get their entries here, since these do not depend on the record.
void VSgbDisplayOptionsDialog::CreateControls()
{
    wxWindow* p = GetSafeWnd();
    optionsGroup(p, "Number format", 7, 7, 110, 40);
    optionsRadio(p, kDecimal, "&Decimal", 14, 19, 90, true);
    optionsRadio(p, kHex, "&Hexadecimal", 14, 32, 90, false);
    optionsGroup(p, "Number format for attributes", 125, 7, 160, 40);
    optionsCheck(p, kIntAttr, "Int-attributes always de&cimal", 132, 19, 148);
    optionsCheck(p, kHexAttr, "He&x-attributes always hexadecimal", 132, 32, 148);
    optionsGroup(p, "Signal sorting", 7, 52, 110, 40);
    optionsRadio(p, kSortName, "Nam&e", 14, 64, 90, true);
    optionsRadio(p, kSortStart, "&Start position", 14, 77, 90, false);
    optionsGroup(p, "Message identifier", 125, 52, 160, 40);
    optionsRadio(p, kCapName, "&Name", 132, 64, 60, true);
    optionsRadio(p, kCapId, "&ID", 132, 77, 60, false);
    optionsRadio(p, kCapNameId, "N&ame [ID]", 200, 64, 80, false);
    optionsRadio(p, kCapIdName, "ID [Na&me]", 200, 77, 80, false);
    optionsGroup(p, "Display format of start position of signals", 7, 97, 278, 44);
    optionsLabel(p, "M&otorola:", 14, 111, 40);
    auto* motorola = new wxChoice(p, kMotorola, At(56, 108), Extent(90, 14));
    optionsLabel(p, "In&tel:", 152, 111, 28);
    auto* intel = new wxChoice(p, kIntel, At(182, 108), Extent(96, 14));
    optionsGroup(p, "Bitindex", 7, 146, 110, 26);
    optionsCheck(p, kInverted, "In&verted", 14, 157, 90);
    optionsGroup(p, "Compare messages in databases", 125, 146, 160, 26);
    optionsRadio(p, kCompareName, "by Nam&e", 132, 157, 70, true);
    optionsRadio(p, kCompareId, "by &Identifier", 205, 157, 76, false);
    optionsGroup(p, "Language", 7, 177, 278, 26);
    optionsRadio(p, kEnglish, "English", 14, 188, 80, true);
    optionsRadio(p, kGerman, "German", 100, 188, 80, false);
    optionsRadio(p, kJapanese, "Japanese", 190, 188, 80, false);
    optionsGroup(p, "Storing of layout settings", 7, 208, 278, 40);
    optionsRadio(p, kLayoutIni, "for each database separately (INI files)", 14, 219, 260, true);
    optionsRadio(p, kLayoutRegistry, "same setting for all databases (REGISTRY)", 14, 232, 260, false);

    // Each entry carries its format value as client data because the list order is 0, 3, 2, 1.
    // Choosing the second entry thus yields format 3, not 1.
    for (const int format : MotorolaFormatOrder())
        motorola->Append(wxString::FromUTF8(MotorolaFormatName(format)), reinterpret_cast<void*>(wxIntPtr(format)));
    for (const int format : { 0, 1 })
        intel->Append(wxString::FromUTF8(IntelFormatName(format)), reinterpret_cast<void*>(wxIntPtr(format)));
    motorola->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { FormatChanged(true); });
    intel->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { FormatChanged(false); });
    // Command events travel up from the control to its parent, so one binding on the page covers
    // all its radio buttons, and the next one its check boxes.
    p->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { ControlChanged(); });
    p->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { ControlChanged(); });
}

void VSgbDisplayOptionsDialog::LoadControls()
{
    wxWindow* p = GetSafeWnd();
    // Of each pair one button is always set: any number format other than 1 shows as hexadecimal,
    // and any sorting other than 1 as start position.
    setChecked(p, mNumberFormat == 1 ? kDecimal : kHex, true);
    setChecked(p, kIntAttr, mIntAttr);
    setChecked(p, kHexAttr, mHexAttr);
    setChecked(p, mSignalSorting == 1 ? kSortName : kSortStart, true);
    // The array order is the mapping from button to stored value, where value 3 is index 2, the
    // name with the identifier. SaveControls has the same array and both must stay in step. A
    // value outside 1 to 4 sets no button here.
    const int captions[] = { kCapName, kCapId, kCapNameId, kCapIdName };
    if (mCaptionFormat >= 1 && mCaptionFormat <= 4)
        setChecked(p, captions[mCaptionFormat - 1], true);
    selectByData(optionsChild<wxChoice>(p, kMotorola), mMotorola);
    selectByData(optionsChild<wxChoice>(p, kIntel), mIntel);
    // The last formats must follow the loaded ones. Otherwise the first choice would be compared
    // with a stale value and the bit-index question could appear without a change or be missed.
    mLastMotorola = mMotorola;
    mLastIntel = mIntel;
    setChecked(p, kInverted, mInverted);
    setChecked(p, mCompare == 2 ? kCompareId : kCompareName, true);
    setChecked(p, mCountry == 49 ? kGerman : mCountry == 81 ? kJapanese : kEnglish, true);
    setChecked(p, mLayoutSeparately ? kLayoutIni : kLayoutRegistry, true);
    // The way of comparing messages is locked while a document is open. The lookup result is used
    // unchecked, so both buttons must exist by now.
    for (const int id : { kCompareName, kCompareId })
        p->FindWindow(ToToolkitId(id))->Enable(!mContext.documentOpen);
}

// Reads the controls into the members and leaves the record alone. Without a window the members
// already hold the valid state, so that counts as success.
bool VSgbDisplayOptionsDialog::SaveControls()
{
    wxWindow* p = GetSafeWnd();
    if (!p)
        return true;
    mNumberFormat = isChecked(p, kDecimal) ? 1 : 2;
    mIntAttr = isChecked(p, kIntAttr);
    mHexAttr = isChecked(p, kHexAttr);
    mSignalSorting = isChecked(p, kSortName) ? 1 : 0;
    const int captions[] = { kCapName, kCapId, kCapNameId, kCapIdName };
    // The stored value is the index plus one. When no button is on, the former caption format
    // stays.
    for (int i = 0; i < 4; ++i)
        if (isChecked(p, captions[i]))
            mCaptionFormat = i + 1;
    mMotorola = selectedData(optionsChild<wxChoice>(p, kMotorola), mMotorola);
    mIntel = selectedData(optionsChild<wxChoice>(p, kIntel), mIntel);
    mInverted = isChecked(p, kInverted);
    mCompare = isChecked(p, kCompareId) ? 2 : 1;
    mCountry = isChecked(p, kGerman) ? 49 : isChecked(p, kJapanese) ? 81 : 1;
    mLayoutSeparately = isChecked(p, kLayoutIni);
    return true;
}

// Selecting an entry from code sends no choice event, so the handler is called directly to get the
// same question and the same mark as a choice by the user.
void VSgbDisplayOptionsDialog::ChooseMotorola(int format)
{
    selectByData(optionsChild<wxChoice>(GetSafeWnd(), kMotorola), format);
    FormatChanged(true);
}

void VSgbDisplayOptionsDialog::ChooseIntel(int format)
{
    selectByData(optionsChild<wxChoice>(GetSafeWnd(), kIntel), format);
    FormatChanged(false);
}

// Handles a new choice in one of the two lists: take the value over, ask about the bit index if it
// really changed, then save and update the mark.
void VSgbDisplayOptionsDialog::FormatChanged(bool motorola)
{
    wxWindow* p = GetSafeWnd();
    if (motorola) {
        mMotorola = selectedData(optionsChild<wxChoice>(p, kMotorola), mMotorola);
        // Choosing the current entry again must not bring up the question. The last format is
        // updated whatever the answer was, so a declined proposal comes back only after another
        // change.
        if (mMotorola != mLastMotorola)
            ProposeBitIndex();
        mLastMotorola = mMotorola;
    } else {
        mIntel = selectedData(optionsChild<wxChoice>(p, kIntel), mIntel);
        if (mIntel != mLastIntel)
            ProposeBitIndex();
        mLastIntel = mIntel;
    }
    // Must follow the question: answering Yes changes the box without an event, and this call is
    // what carries that change into mInverted and the mark.
    ControlChanged();
}

// Judges the formats just chosen against the box as it stands in the window. For Motorola 2 and
// Intel 1 with the box off the question is 33663, and Yes ticks it.
void VSgbDisplayOptionsDialog::ProposeBitIndex()
{
    wxWindow* p = GetSafeWnd();
    const unsigned question = BitIndexQuestion(mMotorola, mIntel, isChecked(p, kInverted));
    if (question == 0)
        return;
    // Question 33663 turns the box on and 33664 turns it off. Any other answer than Yes leaves the
    // box alone, and the chosen format stays in both cases.
    if (platform::ui::messageBox(VResString(question).str(), {}, platform::ui::MB_YESNO | platform::ui::MB_ICONWARNING)
        == platform::ui::IDYES)
        setChecked(p, kInverted, question == 33663);
}

// ---- Edit

namespace {

// Parallel to kEtcIds: the entry at an index here is the field shown by the control at the same
// index there. Loading, saving and both settings methods run over kFlags entries, so an added
// option needs a new entry in both tables and a matching count.
bool VSgbEditorSettings::*const kEtcFields[] = {
    &VSgbEditorSettings::automaticMinMaxCalc,
    &VSgbEditorSettings::automaticDlcAdaption,
    &VSgbEditorSettings::checkSmallSignalsByteBorder,
    &VSgbEditorSettings::checkLargeSignalsByteBorder,
    &VSgbEditorSettings::checkMessageByteOrderMix,
    &VSgbEditorSettings::noConfirmForObjectsDeletion,
    &VSgbEditorSettings::noConfirmForCopyMoveObjects,
    &VSgbEditorSettings::radioCopyMoveConfirm,
    &VSgbEditorSettings::enableExtMultiplexing,
    &VSgbEditorSettings::enableExtMultiplexingZOD,
    &VSgbEditorSettings::ignoreNetworkNameForDBC,
};
// The copy and move radio buttons share one flag, so only kMove is listed; kCopy is its off state
// and is handled in LoadControls.
constexpr int kEtcIds[] = { VSgbEtcOptionsDialog::kMinMax, VSgbEtcOptionsDialog::kDlc, VSgbEtcOptionsDialog::kSmall,
    VSgbEtcOptionsDialog::kLarge, VSgbEtcOptionsDialog::kByteOrderMix, VSgbEtcOptionsDialog::kConfirmDelete,
    VSgbEtcOptionsDialog::kCopyMoveMessage, VSgbEtcOptionsDialog::kMove, VSgbEtcOptionsDialog::kExtMuxDbc,
    VSgbEtcOptionsDialog::kExtMuxZod, VSgbEtcOptionsDialog::kIgnoreNetworkNames };

} // namespace

VSgbEtcOptionsDialog::VSgbEtcOptionsDialog(VSgbEditorSettings& record, const VOptionsContext& context)
    : VOptionsPage(258, "Edit", record)
    , mContext(context)
{
    ReadSettings(record);
    // Keeps the state at construction for ChangedSinceBuilt. It is a copy taken here, which a
    // later ReadSettings does not touch.
    mBuilt = mFlags;
}

void VSgbEtcOptionsDialog::ReadSettings(const VSgbEditorSettings& record)
{
    for (int i = 0; i < kFlags; ++i)
        mFlags[static_cast<std::size_t>(i)] = record.*kEtcFields[i];
}

void VSgbEtcOptionsDialog::WriteSettings(VSgbEditorSettings& record) const
{
    for (int i = 0; i < kFlags; ++i)
        record.*kEtcFields[i] = mFlags[static_cast<std::size_t>(i)];
}

// Compares with the flags at construction, unlike DiffersFromRecord, which compares with the
// record. After the record has taken over an edit the two can give different answers.
bool VSgbEtcOptionsDialog::ChangedSinceBuilt() const
{
    return mFlags != mBuilt;
}

void VSgbEtcOptionsDialog::CreateControls()
{
    wxWindow* p = GetSafeWnd();
    optionsGroup(p, "Signals", 7, 7, 380, 84);
    optionsCheck(p, kMinMax, "&Automatic min-max calculation", 14, 19, 360);
    optionsCheck(p, kSmall, "Signals smaller than 8 bits should &not cross byte borders", 14, 32, 360);
    // The text holds a line break, so this box gets a height of 18 units instead of the usual 10.
    optionsCheck(p, kLarge, "Signals larger or equal than 8 or 16 bits should lie on &byte \nor word borders", 14, 45,
        260, 18);
    optionsCheck(p, kByteOrderMix, "Report different byte &order during consistency check", 14, 66, 360);
    optionsGroup(p, "Messages", 7, 96, 380, 26);
    optionsCheck(p, kDlc, "Automatic &DLC adjustment", 14, 107, 360);
    optionsGroup(p, "Confirmations", 7, 127, 380, 66);
    optionsCheck(p, kConfirmDelete, "Con&firm deletion of objects", 14, 138, 360);
    optionsCheck(p, kCopyMoveMessage, "&Show a message when copying/moving signals", 14, 151, 360);
    optionsRadio(p, kCopy, "Transmit the signal on the new message as well (&copy)", 24, 164, 350, true);
    optionsRadio(p, kMove, "Don't transmit the signal on the current message any more (&move)", 24, 177, 350, false);
    optionsGroup(p, "Extended multiplexing", 7, 198, 380, 48);
    optionsCheck(p, kExtMuxDbc, "Enable in DBC databases", 14, 208, 360, 18);
    optionsCheck(p, kExtMuxZod, "Enable in ZOD databases", 14, 227, 360, 16);
    optionsCheck(p, kIgnoreNetworkNames, "Ignore network names (only DBC files)", 14, 251, 360);
    p->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { ControlChanged(); });
    // The question about extended multiplexing has to come before ControlChanged, because a
    // refusal unticks the box and the saved flag must already reflect that.
    p->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& event) {
        const int id = static_cast<int>(FromToolkitId(event.GetId()));
        if (id == kExtMuxDbc || id == kExtMuxZod)
            ExtMultiplexingClicked(id);
        ControlChanged();
    });
}

bool VSgbEtcOptionsDialog::OnInitDialog()
{
    // The record may have changed since the page was built, so the flags are read again. This has
    // to precede the base call, which fills the controls from them.
    ReadSettings(*mRecord);
    VOptionsPage::OnInitDialog();
    // With an open document that lacks extended multiplexing, the matching box gets a longer label
    // with a hint: the DBC box if the first database is a DBC, otherwise the ZOD box. The other
    // one keeps its plain text.
    if (mContext.documentOpen && !mContext.firstHasExtMultiplexing) {
        wxWindow* p = GetSafeWnd();
        if (mContext.firstIsDbc)
            p->FindWindow(ToToolkitId(kExtMuxDbc))->SetLabel("Enable extended multiplexing in DBC files\nHint: Also activate the "
                                                "network attribute 'MultiplexExtEnabled'!");
        else
            p->FindWindow(ToToolkitId(kExtMuxZod))->SetLabel("Enable extended multiplexing in ZOD databases\n(Hint: Opened ZOD "
                                                "database doesn't support extended multiplexing)");
    }
    return true;
}

// Asks only when the box has just been ticked; turning the option off needs no confirmation.
void VSgbEtcOptionsDialog::ExtMultiplexingClicked(int id)
{
    wxWindow* p = GetSafeWnd();
    if (!isChecked(p, id))
        return;
    // Anything but Yes takes the tick back. SetValue sends no event, so this does not start the
    // handler again.
    if (platform::ui::messageBox(VResString(34355).str(), {}, platform::ui::MB_YESNO | platform::ui::MB_ICONWARNING)
        != platform::ui::IDYES)
        setChecked(p, id, false);
}

void VSgbEtcOptionsDialog::LoadControls()
{
    wxWindow* p = GetSafeWnd();
    for (int i = 0; i < kFlags; ++i) {
        const bool on = mFlags[static_cast<std::size_t>(i)];
        // Turning kMove off would not select its partner, so the button that stands for the flag's
        // value is switched on in either case. The other flags go straight into their box.
        if (kEtcIds[i] == kMove)
            setChecked(p, on ? kMove : kCopy, true);
        else
            setChecked(p, kEtcIds[i], on);
    }
}

// The radio pair needs no special case here: when kCopy is on, kMove reads as off, and that is the
// flag's value.
bool VSgbEtcOptionsDialog::SaveControls()
{
    if (wxWindow* p = GetSafeWnd())
        for (int i = 0; i < kFlags; ++i)
            mFlags[static_cast<std::size_t>(i)] = isChecked(p, kEtcIds[i]);
    return true;
}

// ---- Consistency check

namespace {

// One check box of the page. Its place in kCheckBoxes is the index of its flag in the record, so
// the id and the text may change freely but the order may not.
struct CheckBoxText
{
    int id;
    const char* text;
};
// The array size is fixed to the number of flags. A surplus entry does not compile, but a missing
// one leaves an id of 0 and a null text at the end.
constexpr CheckBoxText kCheckBoxes[ConsistencyCheckViewOptions::FlagCount] = {
    { 1329, "&Info" },
    { 1330, "&Warnings" },
    { 1331, "&Error" },
    { 1332, "&Nodes/ECUs" },
    { 1333, "&Messages" },
    { 1334, "&Signals" },
    { 1336, "Ne&tworks" },
    { 1337, "&Other" },
    { 1339, "&Values" },
    { 1340, "Rx/Tx &Relation" },
    { 1341, "Signa&l arrangement" },
    { 1342, "Com&patibility" },
    { 1369, "Missing &connections" },
    { 1371, "M&anufacturer-specific" },
    { 1392, "Val&ue range violations" },
    { 1370, "S&ystem messages" },
    { 1277, "&DLC of messages" },
    { 1278, "Len&gths of signals" },
    { 1399, "Indicate unmapped/unconnected  ob&jects in lists" },
};

} // namespace

// The ids are copied from kCheckBoxes on the first call and kept for the rest of the program, so
// the returned reference stays valid and follows the flag order.
const std::array<int, ConsistencyCheckViewOptions::FlagCount>& VSgbCheckOptionsDialog::ControlIds()
{
    static const auto ids = [] {
        std::array<int, ConsistencyCheckViewOptions::FlagCount> all {};
        for (std::size_t i = 0; i < all.size(); ++i)
            all[i] = kCheckBoxes[i].id;
        return all;
    }();
    return ids;
}

VSgbCheckOptionsDialog::VSgbCheckOptionsDialog(VSgbEditorSettings& record)
    : VOptionsPage(268, "Consistency check", record)
{
    ReadSettings(record);
}

void VSgbCheckOptionsDialog::ReadSettings(const VSgbEditorSettings& record)
{
    mFlags = record.consistencyCheckViewOptions.flags;
}

void VSgbCheckOptionsDialog::WriteSettings(VSgbEditorSettings& record) const
{
    // The page fills a buffer that starts all set; the buffer then becomes the record's flags.
    std::array<bool, ConsistencyCheckViewOptions::FlagCount> buffer {};
    buffer.fill(true);
    buffer = mFlags;
    record.consistencyCheckViewOptions.flags = buffer;
}

void VSgbCheckOptionsDialog::CreateControls()
{
    wxWindow* p = GetSafeWnd();
    optionsGroup(p, "Importance", 7, 7, 90, 52);
    optionsGroup(p, "Object types", 103, 7, 182, 52);
    optionsGroup(p, "Type", 7, 64, 278, 78);
    optionsGroup(p, "Special checks", 7, 147, 278, 52);
    struct Place
    {
        int x, y, width;
    };
    // Runs parallel to kCheckBoxes, so index 8, the values box, lands at 14, 75 in the type group.
    // The groups take 3, 5, 8 and 3 boxes; moving a box to another group means changing its place
    // here, not its index.
    const Place places[ConsistencyCheckViewOptions::FlagCount] = {
        { 14, 18, 78 }, { 14, 31, 78 }, { 14, 44, 78 }, // importance
        { 110, 18, 80 }, { 110, 31, 80 }, { 110, 44, 80 }, { 195, 18, 85 }, { 195, 31, 85 }, // object types
        { 14, 75, 130 }, { 14, 88, 130 }, { 14, 101, 130 }, { 14, 114, 130 }, { 150, 75, 130 }, { 150, 88, 130 },
        { 150, 101, 130 }, { 150, 114, 130 }, // type
        { 14, 158, 260 }, { 14, 171, 260 }, { 14, 184, 260 }, // special checks
    };
    for (std::size_t i = 0; i < ConsistencyCheckViewOptions::FlagCount; ++i)
        optionsCheck(p, kCheckBoxes[i].id, kCheckBoxes[i].text, places[i].x, places[i].y, places[i].width);
    p->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { ControlChanged(); });
}

void VSgbCheckOptionsDialog::LoadControls()
{
    // The flags come fresh from the record on every load, so edits held only in the members are
    // lost when the controls are loaded again.
    ReadSettings(*mRecord);
    for (std::size_t i = 0; i < mFlags.size(); ++i)
        setChecked(GetSafeWnd(), kCheckBoxes[i].id, mFlags[i]);
}

// Each box is read back into the flag of its own index. Without a window the flags stay as they
// were read.
bool VSgbCheckOptionsDialog::SaveControls()
{
    if (wxWindow* p = GetSafeWnd())
        for (std::size_t i = 0; i < mFlags.size(); ++i)
            mFlags[i] = isChecked(p, kCheckBoxes[i].id);
    return true;
}

// ---- Defaults

VSgbNewObjOptionsDlg::VSgbNewObjOptionsDlg(VSgbEditorSettings& record, const VOptionsContext& context)
    : VOptionsPage(1417, "Defaults", record)
    , mContext(context)
{
    ReadSettings(record);
}

// Each of the three properties has a mode, which is a bool, and a default value. The value is kept
// even while the mode makes it inactive.
void VSgbNewObjOptionsDlg::ReadSettings(const VSgbEditorSettings& r)
{
    mByteOrderMode = r.signalByteorder;
    mValueTypeMode = r.signalValuetype;
    mMsgTypeMode = r.msgType;
    mByteOrder = r.sigByteorderDefaultValue;
    mValueType = r.sigValuetypeDefaultValue;
    mMsgType = r.msgTypeDefaultValue;
}

// Writes the stored default values whether or not their lists are enabled, so switching a mode off
// and on again does not lose them.
void VSgbNewObjOptionsDlg::WriteSettings(VSgbEditorSettings& r) const
{
    r.signalByteorder = mByteOrderMode;
    r.signalValuetype = mValueTypeMode;
    r.msgType = mMsgTypeMode;
    r.sigByteorderDefaultValue = mByteOrder;
    r.sigValuetypeDefaultValue = mValueType;
    r.msgTypeDefaultValue = mMsgType;
}

// The six lists are created empty, as their entries depend on the code texts and the open
// document. LoadControls fills them.
void VSgbNewObjOptionsDlg::CreateControls()
{
    wxWindow* p = GetSafeWnd();
    optionsGroup(p, "Signals", 7, 7, 278, 52);
    optionsLabel(p, "B&yteorder:", 14, 21, 50);
    new wxChoice(p, kByteOrderMode, At(66, 18), Extent(80, 14));
    optionsLabel(p, "&Default:", 152, 21, 36);
    new wxChoice(p, kByteOrderDefault, At(190, 18), Extent(88, 14));
    optionsLabel(p, "&Value type:", 14, 39, 50);
    new wxChoice(p, kValueTypeMode, At(66, 36), Extent(80, 14));
    optionsLabel(p, "D&efault:", 152, 39, 36);
    new wxChoice(p, kValueTypeDefault, At(190, 36), Extent(88, 14));
    optionsGroup(p, "Messages", 7, 64, 278, 34);
    optionsLabel(p, "Ty&pe:", 14, 78, 50);
    new wxChoice(p, kMsgTypeMode, At(66, 75), Extent(80, 14));
    optionsLabel(p, "De&fault:", 152, 78, 36);
    new wxChoice(p, kMsgTypeDefault, At(190, 75), Extent(88, 14));
    // One binding serves all six lists; the id of the event tells SelectionChanged which one was
    // used.
    p->Bind(wxEVT_CHOICE, [this](wxCommandEvent& event) { SelectionChanged(event.GetId()); });
}

bool VSgbNewObjOptionsDlg::OnInitDialog()
{
    VOptionsPage::OnInitDialog();
    // The mark is set once, after filling; later selections leave it.
    SetModified(DiffersFromRecord());
    return true;
}

// Rebuilds all six lists and can run repeatedly, because every list is cleared before it is
// filled.
void VSgbNewObjOptionsDlg::LoadControls()
{
    wxWindow* p = GetSafeWnd();
    const wxString defaultText = wxString::FromUTF8(VResString(34031).str());
    const wxString lastText = wxString::FromUTF8(VResString(34034).str());
    const std::pair<int, bool> modes[] = { { kByteOrderMode, mByteOrderMode }, { kValueTypeMode, mValueTypeMode },
        { kMsgTypeMode, mMsgTypeMode } };
    for (const auto& [id, set] : modes) {
        auto* list = optionsChild<wxChoice>(p, id);
        list->Clear();
        list->Append(defaultText, reinterpret_cast<void*>(wxIntPtr(0)));
        list->Append(lastText, reinterpret_cast<void*>(wxIntPtr(1)));
        // A set mode is entry 0 and an unset one entry 1, the order in which the two texts were
        // just appended.
        list->SetSelection(set ? 0 : 1);
    }
    // Selects the current text, else the fallback, else the first entry; an empty list stays
    // without a selection. The search is case-sensitive. The member is not changed, so a stored
    // value missing from the list shows as the fallback but is still written back until the user
    // selects something.
    auto fill = [](wxChoice* list, const VSgbChoiceList& names, const std::string& current, const std::string& fallback) {
        list->Clear();
        for (const std::string* name : names)
            list->Append(wxString::FromUTF8(*name));
        int index = list->FindString(wxString::FromUTF8(current), true);
        if (index == wxNOT_FOUND)
            index = list->FindString(wxString::FromUTF8(fallback), true);
        list->SetSelection(index == wxNOT_FOUND && list->GetCount() > 0 ? 0 : index);
    };
    auto* byteOrder = optionsChild<wxChoice>(p, kByteOrderDefault);
    fill(byteOrder, GetByteOrders(), GetByteOrderText(mByteOrder), GetByteOrderText(0));
    byteOrder->Enable(mByteOrderMode);
    // The value is 0 only when a document is open and the first database is a DBC; without a
    // document, or with another kind of database, it is 1.
    const int extended = !mContext.documentOpen || !mContext.firstIsDbc ? 1 : 0;
    auto* valueType = optionsChild<wxChoice>(p, kValueTypeDefault);
    fill(valueType, GetSelectableSignalValueTypes(extended), GetSignalValueTypeText(mValueType),
        GetSignalValueTypeText(0));
    valueType->Enable(mValueTypeMode);
    auto* msgType = optionsChild<wxChoice>(p, kMsgTypeDefault);
    fill(msgType, GetMessageTypes(), GetMessageTypeText(mMsgType), GetMessageTypeText(0));
    msgType->Enable(mMsgTypeMode);
}

// There is nothing to collect, because SelectionChanged stores each choice in its member as soon
// as it is made.
bool VSgbNewObjOptionsDlg::SaveControls()
{
    return true;
}

// Takes a choice over at once. A mode list also enables or disables the list of default values
// beside it, and a default list turns its text back into the code.
void VSgbNewObjOptionsDlg::SelectionChanged(int id)
{
    wxWindow* p = GetSafeWnd();
    auto* list = optionsChild<wxChoice>(p, id);
    // The choice is recognised by its text, so the entries must be exactly the strings
    // LoadControls put in; the conversion back to UTF-8 matches the FromUTF8 used there.
    const std::string text = list->GetStringSelection().ToStdString(wxConvUTF8);
    // Meaningful for the three mode lists only: every text except string 34034 counts as set. The
    // default lists ignore it.
    const bool set = text != VResString(34034).str();
    switch (id) {
    case kByteOrderMode:
        mByteOrderMode = set;
        p->FindWindow(ToToolkitId(kByteOrderDefault))->Enable(set);
        break;
    case kValueTypeMode:
        mValueTypeMode = set;
        p->FindWindow(ToToolkitId(kValueTypeDefault))->Enable(set);
        break;
    case kMsgTypeMode:
        mMsgTypeMode = set;
        p->FindWindow(ToToolkitId(kMsgTypeDefault))->Enable(set);
        break;
    case kByteOrderDefault: mByteOrder = GetByteOrderFromText(text); break;
    case kValueTypeDefault: mValueType = GetSignalValueTypeFromText(text); break;
    case kMsgTypeDefault: mMsgType = GetMessageTypeFromText(text); break;
    default: break;
    }
}

// ---- Long names

namespace {

// The rows of the page are numbered 0 to 4 in this order. The kinds, the labels, Controls, Maximum
// and the member arrays use the same numbers, so a row can only be moved in all of them together.
int VSgbEditorSettings::*const kLengthFields[] = { &VSgbEditorSettings::environmentVariableLen,
    &VSgbEditorSettings::valueDescriptionLen, &VSgbEditorSettings::signalNameLen,
    &VSgbEditorSettings::messageNameLen, &VSgbEditorSettings::nodeNameLen };
constexpr NameKind kLengthKinds[] = { NameKind::EnvVar, NameKind::ValueDescription, NameKind::Signal,
    NameKind::Message, NameKind::Node };
constexpr const char* kLengthLabels[] = { "&Environment variables:", "Value &descriptions:", "&Signals:",
    "&Messages:", "&Nodes:" };

} // namespace

// The control ids of each row, in row order. They are kept as a table because the numbers follow
// no pattern from which they could be computed.
const std::array<VSgbLongNameOptionsDialog::KindControls, 5>& VSgbLongNameOptionsDialog::Controls()
{
    static const std::array<KindControls, 5> controls = { {
        { 34110, 34111, 34114, 34129 },
        { 34112, 34113, 34115, 1462 },
        { 1475, 1476, 1477, 1478 },
        { 1480, 1481, 1482, 1483 },
        { 1485, 1486, 1487, 1488 },
    } };
    return controls;
}

VSgbLongNameOptionsDialog::VSgbLongNameOptionsDialog(VSgbEditorSettings& record, const VOptionsContext& context)
    : VOptionsPage(1459, "Long names", record)
    , mContext(context)
{
    ReadSettings(record);
}

void VSgbLongNameOptionsDialog::ReadSettings(const VSgbEditorSettings& record)
{
    for (std::size_t i = 0; i < mLengths.size(); ++i)
        mLengths[i] = record.*kLengthFields[i];
}

// Copies the last accepted lengths. Text in an edit that failed validation is not among them.
void VSgbLongNameOptionsDialog::WriteSettings(VSgbEditorSettings& record) const
{
    for (std::size_t i = 0; i < mLengths.size(); ++i)
        record.*kLengthFields[i] = mLengths[i];
}

// Upper limit for the spin button and for the check of the edit, so both must ask here. Value
// descriptions have the fixed limit 255 and the others depend on the context; row 4 is served by
// the default branch.
int VSgbLongNameOptionsDialog::Maximum(int kind) const
{
    switch (kind) {
    case 0: return mContext.maxEnvVarNameLen;
    case 1: return 255;
    case 2: return mContext.maxSignalNameLen;
    case 3: return mContext.maxMsgNameLen;
    default: return mContext.maxNodeNameLen;
    }
}

void VSgbLongNameOptionsDialog::CreateControls()
{
    wxWindow* p = GetSafeWnd();
    for (int kind = 0; kind < 5; ++kind) {
        const KindControls& ids = Controls()[static_cast<std::size_t>(kind)];
        // First placement only, with rows 40 units apart: row 2 starts at 87. LayoutRows moves the
        // rows later when a hint needs more height.
        const int y = 7 + kind * 40;
        wxWindow* label = optionsLabel(p, kLengthLabels[kind], 7, y + 3, 90);
        auto* edit = new wxTextCtrl(p, ToToolkitId(ids.edit), wxEmptyString, At(100, y), Extent(36, 13));
        // Created with the default size, since the best size can be asked only of an existing
        // control; the next step sets the real one.
        auto* spin = new wxSpinButton(p, ToToolkitId(ids.spin), At(137, y), wxDefaultSize, wxSP_VERTICAL | wxSP_ARROW_KEYS);
        spin->SetSize(SpinButtonExtent(*spin));
        mFields[static_cast<std::size_t>(kind)] = { label, edit, spin };
        auto* icon = new VBmpForEvInfo(301);
        // Pixels by which the spin button exceeds its 14 units. With 34 pixels against 28, the
        // icon and the hint start 6 pixels further right and do not overlap it.
        const int shift = spin->GetSize().x - Extent(14, 0).x;
        icon->Create(p, ToToolkitId(ids.icon), At(160, y) + wxPoint(shift, 0), wxSize(32, 32));
        mIcons[static_cast<std::size_t>(kind)] = icon;
        mHints[static_cast<std::size_t>(kind)] = new VColorStatic(
            p, ToToolkitId(ids.hint), wxEmptyString, At(190, y) + wxPoint(shift, 0), Extent(170, 34), wxALIGN_LEFT);
        // While loading, the other edits may still be empty and would fail the check. Afterwards
        // each keystroke validates all rows; on failure the mark stays as it was, and the hint
        // follows the length last accepted.
        edit->Bind(wxEVT_TEXT, [this, kind](wxCommandEvent&) {
            if (IsLoading())
                return;
            if (UpdateData(true))
                SetModified(DiffersFromRecord());
            UpdateHint(kind);
        });
        // SetValue on the edit sends a text event, so a click on the arrows takes the same path
        // through validation, mark and hint as typing.
        spin->Bind(wxEVT_SPIN, [edit](wxSpinEvent& event) { edit->SetValue(std::to_string(event.GetPosition())); });
    }
}

bool VSgbLongNameOptionsDialog::OnInitDialog()
{
    // Must come before the base call, because that one copies mLengths into the edits.
    ReadSettings(*mRecord);
    VOptionsPage::OnInitDialog();
    wxWindow* p = GetSafeWnd();
    for (int kind = 0; kind < 5; ++kind) {
        const KindControls& ids = Controls()[static_cast<std::size_t>(kind)];
        auto* spin = optionsChild<wxSpinButton>(p, ids.spin);
        // The range is set before the value, so that the value is placed within the limits of its
        // own row and not within the control's initial ones.
        spin->SetRange(1, Maximum(kind));
        spin->SetValue(mLengths[static_cast<std::size_t>(kind)]);
        mIcons[static_cast<std::size_t>(kind)]->SetLabel(wxEmptyString);
        // The text events of the filling were ignored, so the hints have to be brought up to date
        // here explicitly.
        UpdateHint(kind);
    }
    return true;
}

// Moves the lengths in both directions: into the edits when loading, and out of them with checks
// when saving. Rows are handled in order, so when one fails, the rows before it already hold their
// new lengths.
void VSgbLongNameOptionsDialog::DoDataExchange(CDataExchange* pDX)
{
    for (int kind = 0; kind < 5; ++kind) {
        const KindControls& ids = Controls()[static_cast<std::size_t>(kind)];
        int& length = mLengths[static_cast<std::size_t>(kind)];
        // Names the edit in hand to the exchange before anything can fail, so that a failure
        // refers to this row.
        pDX->PrepareEditCtrl(ToToolkitId(ids.edit));
        if (!pDX->m_bSaveAndValidate) {
            pDX->Window()->SetControlText(ToToolkitId(ids.edit), std::to_string(length));
            continue;
        }
        const std::string text = pDX->Window()->GetControlText(ToToolkitId(ids.edit));
        long value = 0;
        const auto parsed = std::from_chars(text.data(), text.data() + text.size(), value);
        // from_chars stops at the first character that does not fit, so the end position is tested
        // too: 12a parses as 12 but is refused. An empty text, a leading blank or plus sign and a
        // number too large for long are refused as well.
        if (text.empty() || parsed.ec != std::errc() || parsed.ptr != text.data() + text.size()) {
            platform::ui::messageBox("Please enter an integer.", {}, platform::ui::MB_OK | platform::ui::MB_ICONWARNING);
            pDX->Fail();
        }
        // The range check stands before the assignment: a value from 1 to the row's maximum also
        // fits into int, so the conversion below loses nothing.
        DDV_MinMaxLong(pDX, value, 1, Maximum(kind));
        length = static_cast<int>(value);
    }
}

// Loading is the outward direction of DoDataExchange, so the text of an edit is produced in one
// place only.
void VSgbLongNameOptionsDialog::LoadControls()
{
    CPropertyPage::UpdateData(false);
}

bool VSgbLongNameOptionsDialog::SaveControls()
{
    // Unlike on the other pages this can be false, when an edit does not validate; OnKillActive
    // hands that on. Without a window there is nothing to check.
    return !GetSafeWnd() || CPropertyPage::UpdateData(true);
}

// Width at which a row fits without being cut: the hint starts at 190 units, is 170 wide and has a
// margin of 7, plus the extra pixels of a wide spin button. The numbers must agree with those in
// LayoutRows.
int VSgbLongNameOptionsDialog::NeededWidth(wxWindow* parent)
{
    // the page may not have its controls yet: a spin button that never shows measures the row
    auto* probe = new wxSpinButton(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
    const int shift = SpinButtonExtent(*probe).x - Extent(14, 0).x;
    // The probe is a child of the parent, so it is deleted right after measuring; otherwise it
    // would stay there as a stray control.
    delete probe;
    return At(190 + 170 + 7, 0).x + shift;
}

void VSgbLongNameOptionsDialog::OnSize(int /*cx*/, int /*cy*/)
{
    LayoutRows();
}

// Stacks the rows from top to bottom, each as high as its wrapped hint needs. It runs after every
// size change and hint change and works out all places anew, so repeated calls do not add up.
void VSgbLongNameOptionsDialog::LayoutRows()
{
    // A size change can arrive before CreateControls has run. Only the first hint is tested, which
    // is enough as long as all rows are created together.
    wxWindow* p = GetSafeWnd();
    if (!p || !mHints[0])
        return;
    // the hints end a margin inside the page, at least as wide as the template made them; a spin
    // button wider than the template's moves the icons and the hints right by the difference
    const int shift = mFields[0][2] ? mFields[0][2]->GetSize().x - Extent(14, 0).x : 0;
    const int left = At(190, 0).x + shift;
    // The hint takes what is left of the page beyond its start and the margin of 7 units, but
    // never less than 170 units, even if it then runs past the edge.
    const int width = std::max(p->GetClientSize().x - left - Extent(7, 0).x, Extent(170, 0).x);
    int y = At(0, 7).y;
    for (std::size_t kind = 0; kind < mHints.size(); ++kind) {
        VColorStatic* hint = mHints[kind];
        // The new width has to be set before the lines are counted, since the wrapping depends on
        // it; the height follows from the count below.
        hint->SetSize(wxSize(width, hint->GetSize().y));
        wxClientDC dc(hint);
        // A new device context does not carry the hint's own font, and with another one both the
        // wrapping and the line height would be wrong.
        dc.SetFont(hint->GetOwnFont());
        const int needed = static_cast<int>(hint->WrappedLines(dc).size()) * dc.GetCharHeight();
        // The template height is the minimum. If 34 units are 68 pixels, three lines of 16 fit and
        // the height stays 68, while five lines raise it to 80.
        const int height = std::max(Extent(0, 34).y, needed);
        hint->SetSize(left, y, width, height);
        const std::array<wxWindow*, 3>& fields = mFields[kind];
        if (fields[0])
            fields[0]->Move(At(7, 0).x, y + Extent(0, 3).y);
        if (fields[1])
            fields[1]->Move(At(100, 0).x, y);
        if (fields[2])
            fields[2]->Move(At(137, 0).x, y);
        mIcons[kind]->Move(At(160, 0).x + shift, y);
        // The next row starts at least 40 units further down, or 6 units below the hint if that is
        // more, so a long hint pushes all later rows down.
        y += std::max(Extent(0, 40).y, height + Extent(0, 6).y);
    }
}

// Shows the hint for the stored length, so callers update mLengths first. The new text may wrap
// into another number of lines, which is why the whole page is laid out again at the end.
void VSgbLongNameOptionsDialog::UpdateHint(int kind)
{
    const std::size_t at = static_cast<std::size_t>(kind);
    const VLengthHint hint = LengthHint(kLengthKinds[kind], mLengths[at]);
    VColorStatic* text = mHints[at];
    text->SetLabel(wxString::FromUTF8(hint.text));
    const unsigned long c = hint.colour;
    // Splits 0xRRGGBB into its bytes: 0xFF0000 becomes 255, 0, 0 and 0x00007F becomes 0, 0, 127.
    text->SetTextColor(wxColour((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF));
    if (mIcons[at]->GetImageIndex() != hint.icon)
        mIcons[at]->SetImageIndex(hint.icon);
    LayoutRows();
}

// ---- Version

VSgbVersionOptionsDialog::VSgbVersionOptionsDialog(VSgbEditorSettings& record)
    : VOptionsPage(308, "Version Management", record)
{
    ReadSettings(record);
    // The originals are copies from construction for HasChanged; reading the settings again does
    // not move them.
    mOrgArchivePath = mArchivePath;
    mOrgUserName = mUserName;
    mOrgWorkingDir = mWorkingDir;
    mOrgMarkChanges = mMarkChanges;
    // Replaceable function: it gets the current path as the start value, and returns true only
    // after writing a choice into it. On cancel the path stays untouched.
    chooseArchive = [this](std::string& path) {
        vork::gui::wx::FileDialog dialog(nullptr, wxString::FromUTF8(VResString(61440).str()), wxEmptyString,
            wxString::FromUTF8(path), wxString::FromUTF8(VResString(33334).str()) + "|srcsafe.ini",
            wxFD_OPEN | wxFD_FILE_MUST_EXIST);
        if (dialog.ShowModal() != wxID_OK)
            return false;
        path = dialog.GetPath().ToStdString(wxConvUTF8);
        return true;
    };
    // Same contract as chooseArchive, except that the dialog does not start from the folder passed
    // in.
    chooseFolder = [this](std::string& folder) {
        wxDirDialog dialog(GetSafeWnd(), wxString::FromUTF8(VResString(33335).str()), wxEmptyString,
            wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
        if (dialog.ShowModal() != wxID_OK)
            return false;
        folder = dialog.GetPath().ToStdString(wxConvUTF8);
        return true;
    };
}

void VSgbVersionOptionsDialog::ReadSettings(const VSgbEditorSettings& r)
{
    mArchivePath = r.archivePath;
    mUserName = r.userName;
    mWorkingDir = r.workingFolder;
    mMarkChanges = r.displayAsterisk;
}

void VSgbVersionOptionsDialog::WriteSettings(VSgbEditorSettings& r) const
{
    r.archivePath = mArchivePath;
    r.userName = mUserName;
    r.workingFolder = mWorkingDir;
    r.displayAsterisk = mMarkChanges;
}

// Compares the members with their state at construction, not with the record. Typed text counts
// once SaveControls has taken it over.
bool VSgbVersionOptionsDialog::HasChanged() const
{
    return mArchivePath != mOrgArchivePath || mUserName != mOrgUserName || mWorkingDir != mOrgWorkingDir
        || mMarkChanges != mOrgMarkChanges;
}

void VSgbVersionOptionsDialog::CreateControls()
{
    wxWindow* p = GetSafeWnd();
    optionsGroup(p, "Archive", 7, 7, 240, 49);
    optionsLabel(p, "&User Name:", 16, 22, 49);
    new wxTextCtrl(p, kUserName, wxEmptyString, At(68, 19), Extent(171, 14));
    optionsLabel(p, "&Path:", 16, 40, 49);
    new wxTextCtrl(p, kArchivePath, wxEmptyString, At(68, 37), Extent(150, 14));
    new wxButton(p, kBrowseArchive, "...", At(227, 36), Extent(12, 14), wxBU_EXACTFIT);
    optionsGroup(p, "Working Directory", 7, 59, 240, 31);
    optionsLabel(p, "Pa&th:", 16, 74, 49);
    new wxTextCtrl(p, kWorkingDir, wxEmptyString, At(68, 71), Extent(150, 14));
    new wxButton(p, kBrowseWorkingDir, "...", At(227, 71), Extent(12, 14), wxBU_EXACTFIT);
    optionsGroup(p, "Versionable Objects", 7, 94, 240, 31);
    optionsCheck(p, kMarkChanges, "Mark changes with '*'", 16, 107, 222);
    p->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { ControlChanged(); });
    p->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { ControlChanged(); });
    p->Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) {
        // The edits are saved first, since LoadControls at the end writes the members back and
        // would otherwise overwrite typed text with older values.
        SaveControls();
        if (event.GetId() == kBrowseArchive) {
            std::string path = mArchivePath;
            if (chooseArchive && chooseArchive(path))
                mArchivePath = path;
        } else if (event.GetId() == kBrowseWorkingDir) {
            std::string folder;
            // An empty folder is refused even after a confirmed dialog, so the working directory
            // is not cleared by browsing.
            if (chooseFolder && chooseFolder(folder) && !folder.empty())
                mWorkingDir = folder;
        } else {
            // Buttons other than the two browse buttons are not this handler's business; Skip lets
            // their events travel on.
            event.Skip();
            return;
        }
        // Shows the chosen path. At most one member differs from its edit at this point, so a save
        // set off by that edit's change handling cannot overwrite another pending value.
        LoadControls();
    });
}

void VSgbVersionOptionsDialog::LoadControls()
{
    // Only changed texts are set, so that the edits' change handling sees real changes.
    const std::pair<int, const std::string*> texts[]
        = { { kUserName, &mUserName }, { kArchivePath, &mArchivePath }, { kWorkingDir, &mWorkingDir } };
    // The table holds pointers to the members, so each comparison sees the value of that moment,
    // even if setting an earlier edit has caused a save in between.
    for (const auto& [id, text] : texts)
        if (GetControlText(id) != *text)
            SetControlText(id, *text);
    setChecked(GetSafeWnd(), kMarkChanges, mMarkChanges);
}

// Takes the texts over as typed, without checking that the paths exist, and so it never keeps the
// user on the page.
bool VSgbVersionOptionsDialog::SaveControls()
{
    if (!GetSafeWnd())
        return true;
    mUserName = GetControlText(kUserName);
    mArchivePath = GetControlText(kArchivePath);
    mWorkingDir = GetControlText(kWorkingDir);
    mMarkChanges = isChecked(GetSafeWnd(), kMarkChanges);
    return true;
}

} // namespace editor
