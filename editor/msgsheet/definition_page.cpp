/*
 * Shows and edits the basic properties of one message: name, frame format, identifier, DLC,
 * transmitter, transmission method and cycle time. LoadFromMessage fills the members,
 * DoDataExchange moves them to and from the controls and checks them, and WriteToMessage stores
 * them in a message copy. DLC, priority and the transmitter list can live with the caller and are
 * reached through pointers, some of which may be null. The frame format is held as text and steers
 * how the identifier is shown, which DLC control is visible and which identifier editor opens.
 * RefreshIdInfo keeps a block of decoded identifier rows in step with the identifier.
 */
#include "editor/msgsheet/definition_page.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/network_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/plugin_events.h"
#include "editor/controls/resize_layout.h"
#include "editor/data/checks.h"
#include "editor/data/database.h"
#include "editor/data/data_ad_list.h"
#include "editor/document/sgb_document.h"
#include "editor/globals/code_texts.h"
#include "editor/matrix/id_dialogs.h"
#include "editor/msgsheet/id_dialogs.h"
#include "editor/msgsheet/internal/page_units.h"
#include "editor/msgsheet/message_id_text.h"
#include "editor/sheets/name_checks.h"
#include "editor/shell/assertion.h"
#include "editor/shell/settings.h"
#include "editor/strings/res_string.h"
#include "editor/utilities/arinc825_id.h"
#include "editor/utilities/extended_id_qb.h"
#include "editor/validate/validation_result.h"
#include "editor/viewdata/message_views.h"

#include "mfc/data_exchange.h"
#include "platform/ui/ui.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/spinbutt.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <array>

namespace editor {
namespace {

constexpr char kDefinitionSource[] = "Dialogs\\SgbMessageDialog";
// OnInitDialog appends these in this order, so a position in the array is also the selection index
// in the DLC combo box.
constexpr std::array<int, 16> kFdDlcs = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 12, 16, 20, 24, 32, 48, 64 };
// The position is the stored transmission type: LoadFromMessage indexes with it, and
// DoDataExchange and WriteToMessage search the text to get it back. Reordering the entries would
// change what is stored.
constexpr std::array<const char*, 6> kTxMethods = { "Unspecified", "Cyclic", "Spontaneous", "Cyclic If Active",
    "CyclicAndSpontaneous", "CyclicIfActiveAndSpontaneous" };
constexpr char kNoTransmitter[] = "-- No Transmitter --";
constexpr char kMultipleTransmitters[] = "-- Multiple Transmitters --";

/// Version 2 with an "ARINC825" network, 3 with "ARINC825V3", else 0.
int arinc825Version(VSgbDatabase& database)
{
    int version = 0;
    for (VNetworkAd* network : database.GetNetworkList()) {
        const std::string protocol = network->GetProtocolTypeAttribute();
        // Returns at once, so version 2 wins over version 3 whatever the order of the networks;
        // RefreshIdInfo raises it to 3 again when both kinds are present.
        if (protocol == "ARINC825")
            return 2;
        if (protocol == "ARINC825V3")
            version = 3;
    }
    return version;
}

// The whole text as a decimal integer; ok false for any other text (empty, letters, too large).
int readInt(const wxString& text, bool& ok)
{
    std::uint32_t bits = 0;
    ok = ReadWholeNumber(text.utf8_string(), 0, true, bits);
    return static_cast<std::int32_t>(bits);
}

// Hands a non-zero result to the exchange for the given control; code 0 passes without a trace.
void checkCode(CDataExchange* pDX, int control, const VValidationResult& result)
{
    if (result.Code() != 0)
        VValidationResultSet::CheckInDDX(*pDX, control, VValidationResultSet(result));
}

} // namespace

// The editing form: DLC, priority and transmitters belong to the caller, so changes to DLC and
// priority reach it as soon as they are read and must outlive the page. A read-only document
// overrides the wish to modify.
VSgbMessageDialog::VSgbMessageDialog(
    VSgbViewMessage& view, int* dlc, int* priority, std::vector<VNodeAd*>* txNodes, bool modifiable)
    : VSgbPropertyPage(kTemplateId)
    , mViewMessage(&view)
    , mpDlc(dlc)
    , mpPriority(priority)
    , mpTxNodes(txNodes)
    , mModifiable(modifiable && !view.GetDocument().IsReadOnly())
{
    SetCaption("Definition");
    AddResizedControls();
    LoadFromMessage(view.GetData());
}

// The display form makes its own view and keeps the DLC in the page, with no priority and no
// transmitter list. mViewMessage takes its pointer from mOwnView, so mOwnView has to be
// initialised first, which the order of declaration in the class decides.
VSgbMessageDialog::VSgbMessageDialog(VMessageAd& message, VSgbDatabaseDocument& document, unsigned captionId)
    : VSgbPropertyPage(kTemplateId, captionId)
    , mOwnView(std::make_unique<VSgbViewMessage>(message, document, 30))
    , mViewMessage(mOwnView.get())
    , mpDlc(&mOwnDlc)
    , mpPriority(nullptr)
    , mpTxNodes(nullptr)
    , mModifiable(false)
{
    if (captionId == 0)
        SetCaption("Definition");
    AddResizedControls();
    LoadFromMessage(message);
}

VSgbMessageDialog::~VSgbMessageDialog() = default;

// The fields right of the labels follow the page's width; the identifier keeps its width so that
// its "..." button stays beside it.
void VSgbMessageDialog::AddResizedControls()
{
    for (int id : { kName, kType, kTransmitter, kTxMethod, kCycleTime })
        AddControl(static_cast<unsigned>(id), kSizeX);
}

void VSgbMessageDialog::LoadFromMessage(const VMessageAd& message)
{
    mName = message.GetName();
    mFrameFormatText = FrameFormatText(message.GetIdFormat());
    const int format = message.GetIdFormat();
    // The message stores just the 13-bit parameter number for this format, while the page works
    // with the full 29-bit identifier. It is composed here with the caller's priority, limited to
    // 0 to 7, and taken apart again in WriteToMessage.
    if (format == kFrameQbExtended) {
        ExtendedIdQb id;
        id.SetParamId(message.GetCanId() & 0x1FFF);
        id.SetPriority(mpPriority ? std::clamp(*mpPriority, 0, 7) : 0);
        mCanId = id.GetExtId();
    } else {
        mCanId = message.GetCanId();
    }
    // Needs the frame format text and mCanId set above, since both go into the full identifier.
    UpdateFullId();
    if (mpDlc)
        *mpDlc = message.GetDlc();
    // what the database keeps: a file without the columns keeps neither the new message's defaults
    mTxMethodText = kTxMethods[message.HasTxType() ? static_cast<std::size_t>(std::clamp(message.GetTxType(), 0, 5)) : 0];
    mCycleTimeKnown = message.HasCycleTime();
    mCycleTime = mCycleTimeKnown ? message.GetCycleTime() : 0;
    mAttributeCycleTimeText = mCycleTimeKnown ? std::string() : message.GetAttributeCycleTimeText();
    // Remembered so that WriteToMessage can tell an edited value from an untouched one and write
    // just the edited one.
    mLoadedTxMethodText = mTxMethodText;
    mLoadedCycleTime = mCycleTime;
}

int VSgbMessageDialog::GetFrameFormat() const
{
    return FrameFormatOfText(mFrameFormatText);
}

// The caller's priority goes first because it may have been edited since the message was loaded;
// without one the message's own priority is used.
std::uint32_t VSgbMessageDialog::ComposeJ1939Id(std::uint32_t internalId) const
{
    const int priority = mpPriority ? *mpPriority : mViewMessage->GetData().GetPriority();
    return ComposeJ1939CanId(internalId, priority);
}

// For the J1939 parameter group format mCanId is the internal form without the edited priority, so
// the full identifier has to be composed; for the other formats the two are the same. OnIdEditor
// hands the result to the J1939 editor.
void VSgbMessageDialog::UpdateFullId()
{
    mFullId = GetFrameFormat() == kFrameJ1939Pg ? static_cast<std::int32_t>(ComposeJ1939Id(static_cast<std::uint32_t>(mCanId)))
                                                 : mCanId;
}

// The attribute name depends on the frame format. Formats other than these two have none and give
// false without a search.
bool VSgbMessageDialog::IsPriorityAttributeDefined() const
{
    const int format = GetFrameFormat();
    const char* name = format == kFrameJ1939Pg ? "J1939PGPrio" : format == kFrameQbExtended ? "Prio" : nullptr;
    return name && mViewMessage->GetDatabase().FindAttrDef(name) != nullptr;
}

// A J1939 parameter group is shown by its group number alone, so the text leaves out the rest of
// mCanId; ReadShownId is the way back.
std::string VSgbMessageDialog::IdTextOf(std::int32_t canId) const
{
    const int format = GetFrameFormat();
    if (format == kFrameJ1939Pg)
        return FormatIdText(static_cast<std::int32_t>(J1939PgnOfInternal(static_cast<std::uint32_t>(canId))), GetNumberFormat());
    return FormatIdText(canId, GetNumberFormat());
}

std::int32_t VSgbMessageDialog::ReadShownId(const std::string& text) const
{
    const std::int32_t typed = ReadIdText(text, GetNumberFormat());
    // The typed text is just the group number, so it is merged into mCanId to keep the parts the
    // field doesn't show. This makes the result depend on the current mCanId and on the frame
    // format being up to date.
    if (GetFrameFormat() == kFrameJ1939Pg)
        return static_cast<std::int32_t>(MergeJ1939Pgn(static_cast<std::uint32_t>(mCanId), static_cast<std::uint32_t>(typed)));
    return typed;
}

void VSgbMessageDialog::CreateControls()
{
    using namespace msgsheet_units;
    wxWindow* page = GetSafeWnd();
    new wxStaticText(page, wxID_ANY, "Name:", Position(7, 9), Size(45, 8));
    mNameEdit = new wxTextCtrl(page, kName, wxEmptyString, Position(60, 7), Size(148, 12));
    new wxStaticText(page, wxID_ANY, "Type:", Position(7, 29), Size(45, 8));
    mTypeCombo = new wxChoice(page, kType, Position(60, 25), wxSize(Size(148, 12).x, -1));
    new wxStaticText(page, wxID_ANY, "ID:", Position(7, 49), Size(45, 8));
    mIdEdit = new wxTextCtrl(page, kId, wxEmptyString, Position(60, 47), Size(128, 12));
    mIdEditorButton = new wxButton(page, kIdEditor, "...", Position(192, 47), Size(16, 12), wxBU_EXACTFIT);
    {
        // the toolkit draws no label in a button smaller than it asks for: it gets that room,
        // centred on the field's line
        const wxRect placed = mIdEditorButton->GetRect();
        const wxSize best = mIdEditorButton->GetBestSize();
        const wxSize size(std::max(placed.width, best.x), std::max(placed.height, best.y));
        mIdEditorButton->SetSize(placed.x, placed.y + (placed.height - size.y) / 2, size.x, size.y);
    }
    new wxStaticText(page, kDlcLabel, "DLC:", Position(7, 69), Size(45, 8));
    mDlcEdit = new wxTextCtrl(page, kDlcEdit, wxEmptyString, Position(60, 67), Size(40, 12));
    // the toolkit draws its up-down pair side by side: it gets the room it asks for, beside the field
    mDlcSpin = new wxSpinButton(page, kDlcSpin, Position(100, 67), wxDefaultSize, wxSP_HORIZONTAL | wxSP_ARROW_KEYS);
    {
        const wxRect field = mDlcEdit->GetRect();
        const wxSize best = mDlcSpin->GetBestSize();
        mDlcSpin->SetSize(field.GetRight() + 3, field.y + (field.height - best.y) / 2, best.x, best.y);
    }
    mDlcCombo = new wxComboBox(page, kDlcCombo, wxEmptyString, Position(60, 66), wxSize(Size(60, 12).x, -1));
    mTransmitterLabel = new wxStaticText(page, kTransmitterLabel, "Transmitter:", Position(7, 89), Size(50, 8));
    mTransmitterCombo = new wxChoice(page, kTransmitter, Position(60, 85), wxSize(Size(148, 12).x, -1));
    new wxStaticText(page, kTxMethodLabel, "Tx Method:", Position(7, 109), Size(50, 8));
    mTxMethodCombo = new wxChoice(page, kTxMethod, Position(60, 105), wxSize(Size(148, 12).x, -1));
    new wxStaticText(page, kCycleTimeLabel, "Cycle Time:", Position(7, 129), Size(50, 8));
    mCycleTimeEdit = new wxTextCtrl(page, kCycleTime, wxEmptyString, Position(60, 127), Size(148, 12));

    // Changes the page itself makes during a data exchange must not count as edits, or merely
    // showing the values would mark the page modified.
    const auto modified = [this](wxCommandEvent&) {
        if (!IsExchanging())
            SetModified(1);
    };
    mNameEdit->Bind(wxEVT_TEXT, modified);
    mDlcEdit->Bind(wxEVT_TEXT, modified);
    mCycleTimeEdit->Bind(wxEVT_TEXT, modified);
    mDlcCombo->Bind(wxEVT_TEXT, modified);
    mDlcCombo->Bind(wxEVT_COMBOBOX, modified);
    mTxMethodCombo->Bind(wxEVT_CHOICE, modified);
    mTransmitterCombo->Bind(wxEVT_CHOICE, modified);
    // The type is committed at once because it changes which controls are shown and how the
    // identifier is read.
    mTypeCombo->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnFrameFormatOrIdCommitted(); });
    mIdEdit->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        if (!IsExchanging())
            OnIdChanged();
    });
    // Typing just refreshes the info rows; the identifier is taken over and rewritten in its
    // normal form when the field loses the focus.
    mIdEdit->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        event.Skip();
        // a text that is no identifier stays as typed, for OK or Apply to refuse with its box
        std::uint32_t bits = 0;
        if (!IsExchanging() && GetSafeWnd()
            && ReadWholeNumber(mIdEdit->GetValue().utf8_string(), GetNumberFormat(), true, bits))
            OnFrameFormatOrIdCommitted();
    });
    mIdEditorButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnIdEditor(); });
    mDlcSpin->Bind(wxEVT_SPIN, [this](wxSpinEvent& event) {
        // ChangeValue sends no text event, so the handler bound to the edit field doesn't run and
        // the page is marked modified here.
        mDlcEdit->ChangeValue(std::to_string(event.GetPosition()));
        SetModified(1);
    });
    // long names: part of the page's layout, never shown or used
    wxWindow* longNameLabel = new wxStaticText(page, wxID_ANY, "Long Name:", Position(7, 9), Size(45, 8));
    wxWindow* longNameEdit = new wxTextCtrl(page, kLongName, wxEmptyString, Position(60, 7), Size(148, 12));
    wxWindow* longNamesButton
        = new wxButton(page, kUseLongNames, "Use 'Long Names' ...", Position(60, 7), Size(148, 12));
    // Hidden and disabled, so they take neither clicks nor the keyboard focus although they lie
    // over the name field.
    for (wxWindow* hidden : { longNameLabel, longNameEdit, longNamesButton }) {
        hidden->Hide();
        hidden->Enable(false);
    }
}

bool VSgbMessageDialog::OnInitDialog()
{
    VSgbPropertyPage::OnInitDialog();
    RefreshIdInfo(mCanId);
    for (int dlc : kFdDlcs)
        mDlcCombo->Append(std::to_string(dlc));
    VSgbDatabase& database = mViewMessage->GetDatabase();
    // A provider that can save limits the choice to the types selectable for the current type and
    // the protocol of the first network. Otherwise every format number from -1 up to
    // kFrameArinc429 is offered.
    if (mViewMessage->GetDocument().ProviderCanSave()) {
        VSgbMessageTypeChoice choice;
        choice.messageType = mViewMessage->GetData().GetIdFormat();
        if (const VNetworkAd* network = database.GetFirstNetwork())
            choice.protocolName = network->GetProtocolTypeAttribute();
        for (const std::string* text : GetSelectableMessageTypes(choice))
            mTypeCombo->Append(wxString::FromUTF8(*text));
    } else {
        for (int format = -1; format <= kFrameArinc429; ++format)
            mTypeCombo->Append(wxString::FromUTF8(FrameFormatText(format)));
    }
    // The full list is offered under the same conditions as in TxFieldsEditable. In the other
    // cases the combo box holds just the current text, which gives the exchange something to
    // select.
    if (!mViewMessage->GetDocument().ProviderCanSave() && !IsAttributeMode() && mModifiable)
        for (const char* text : kTxMethods)
            mTxMethodCombo->Append(text);
    else
        mTxMethodCombo->Append(wxString::FromUTF8(mTxMethodText));
    // The list has to be filled before OnSetActive, which picks a position in it, and the closing
    // UpdateData then shows that position.
    FillTransmitterCombo();
    OnSetActive();
    UpdateControls();
    UpdateData(false);
    return true;
}

// Entry 0 stands for no transmitter, so the node at position n of mTransmitterNodes is entry n + 1
// of the combo box. The two must be filled together, since the exchange turns a selection into a
// node by subtracting 1.
void VSgbMessageDialog::FillTransmitterCombo()
{
    VSgbDatabase& database = mViewMessage->GetDatabase();
    mTransmitterCombo->Clear();
    mTransmitterNodes.clear();
    mTransmitterCombo->Append(kNoTransmitter);
    mTransmitterIndex = 0;
    const VMessageAd& message = mViewMessage->GetData();
    for (VNodeAd* node : database.GetNodeList()) {
        mTransmitterNodes.push_back(node);
        mTransmitterCombo->Append(wxString::FromUTF8(node->GetName()));
        // Taken after the push, so the size is already the entry number: the third node gives 3
        // and is found again at position 2. If several nodes transmit the message, the last one
        // stays selected.
        if (message.IsTransmitter(*node))
            mTransmitterIndex = static_cast<int>(mTransmitterNodes.size());
    }
    mTransmitterAd = mTransmitterIndex > 0 ? mTransmitterNodes[static_cast<std::size_t>(mTransmitterIndex - 1)] : nullptr;
    // A database with such a table can hold several transmitters, which one selection can't
    // express. The combo box then just displays, and mSingleTransmitter set to false keeps the
    // exchange from reading it back.
    if (database.HasNodeTxMsgTable()) {
        mTransmitterCombo->Append(kMultipleTransmitters);
        mTransmitterCombo->Enable(false);
        mSingleTransmitter = false;
    }
}

bool VSgbMessageDialog::OnSetActive()
{
    // Follows the caller's list each time the page comes to the front, since it may have changed
    // while the page was in the background.
    if (mTransmitterCombo && !mSingleTransmitter && mpTxNodes) {
        if (mpTxNodes->empty()) {
            mTransmitterIndex = 0;
            mTransmitterAd = nullptr;
        } else if (mpTxNodes->size() == 1) {
            // A node that isn't among the database's nodes falls back to entry 0 and no
            // transmitter. Otherwise the position is raised by 1 for the leading entry.
            const auto it = std::find(mTransmitterNodes.begin(), mTransmitterNodes.end(), mpTxNodes->front());
            mTransmitterIndex = it == mTransmitterNodes.end() ? 0 : static_cast<int>(it - mTransmitterNodes.begin()) + 1;
            mTransmitterAd = mTransmitterIndex > 0 ? mpTxNodes->front() : nullptr;
        } else {
            // The entry for multiple transmitters was appended last, so it is found through the
            // count; the first node of the list stands in as mTransmitterAd.
            mTransmitterIndex = static_cast<int>(mTransmitterCombo->GetCount()) - 1;
            mTransmitterAd = mpTxNodes->front();
        }
    }
    VSgbPropertyPage::OnSetActive();
    if (GetSafeWnd() && mNameEdit)
        UpdateData(false);
    return true;
}

bool VSgbMessageDialog::TxFieldsEditable() const
{
    return !mViewMessage->GetDocument().ProviderCanSave() && mModifiable && !IsAttributeMode();
}

void VSgbMessageDialog::UpdateControls()
{
    // A null mNameEdit tells that the controls don't exist, either not yet or no longer after
    // OnDestroy. Other methods rely on the same sign.
    if (!mNameEdit)
        return;
    const int format = GetFrameFormat();
    mNameEdit->Enable(mModifiable);
    mTypeCombo->Enable(mModifiable);
    // The identifier of this format can't be typed; it changes through the editor behind the
    // button.
    mIdEdit->Enable(mModifiable && format != kFrameQbExtended);
    UpdateDlcControls(format);
    mTransmitterCombo->Enable(mModifiable && mSingleTransmitter);
    mTxMethodCombo->Enable(mViewMessage->CheckModifiable(4).Type() == 0 && TxFieldsEditable());
    mCycleTimeEdit->Enable(mViewMessage->CheckModifiable(5).Type() == 0 && TxFieldsEditable());
    // The upper limit follows the frame format, so it is set again after each committed change of
    // type; a negative maximum is raised to 0 to keep the range valid.
    mDlcSpin->SetRange(0, std::max(0, static_cast<int>(GetMaxDlc(format))));
    VSgbDatabase& database = mViewMessage->GetDatabase();
    bool shown = format == kFrameJ1939Pg || format == kFrameQbExtended || format == kFrameJ1939Ext || format == kFrameJ1587;
    if (format == kFrameJ1587Proprietary)
        shown = true; // the proprietary J1587 kinds are offered by the J1587 editor itself
    if (arinc825Version(database) != 0)
        shown = true;
    mIdEditorButton->Show(shown);
    mIdEditorButton->Enable(shown && mModifiable);
}

// The edit field with its spin button and the combo box share one place on the page, so exactly
// one of the two sets is shown. The hidden set is disabled as well.
void VSgbMessageDialog::UpdateDlcControls(int frameFormat)
{
    const bool fd = IsCanFdFormat(frameFormat);
    mDlcEdit->Show(!fd);
    mDlcSpin->Show(!fd);
    mDlcCombo->Show(fd);
    if (fd) {
        mDlcEdit->Enable(false);
        mDlcSpin->Enable(false);
        // A DLC that is no CAN FD length, such as 9, finds no entry and leaves the selection as it
        // is; the exchange then shows it as plain text.
        const auto it = mpDlc ? std::find(kFdDlcs.begin(), kFdDlcs.end(), *mpDlc) : kFdDlcs.end();
        if (it != kFdDlcs.end())
            mDlcCombo->SetSelection(static_cast<int>(it - kFdDlcs.begin()));
        mDlcCombo->Enable(mModifiable);
    } else {
        mDlcCombo->Enable(false);
        const bool enabled = frameFormat == kFrameArinc429 ? (!mpDlc || *mpDlc != 4) : mModifiable;
        mDlcEdit->Enable(enabled);
        mDlcSpin->Enable(enabled);
    }
}

// Runs in both directions. Writing to the controls ends with the early return; reading goes on
// below. With full set and a modifiable page the values are also checked and a bad one is refused,
// otherwise unreadable numbers simply leave the old values in place.
void VSgbMessageDialog::DoDataExchange(CDataExchange* pDX, bool full)
{
    VSgbPropertyPage::DoDataExchange(pDX, full);
    if (!mNameEdit)
        return;
    VSgbDatabase& database = mViewMessage->GetDatabase();
    const VMessageAd& message = mViewMessage->GetData();
    if (!pDX->m_bSaveAndValidate) {
        try {
            DDX_MessageName(pDX, kName, mName, database, &message, true);
        } catch (const VDataExchangeFailure&) {
            // a stored name that fails its checks only beeps
        }
        mTypeCombo->SetStringSelection(wxString::FromUTF8(mFrameFormatText));
        const std::string idText = IdTextOf(mCanId);
        // Writing an equal text again would needlessly disturb the caret and selection of the
        // field the user may be typing in.
        if (mIdEdit->GetValue().utf8_string() != idText)
            mIdEdit->ChangeValue(wxString::FromUTF8(idText));
        const std::string dlcText = std::to_string(mpDlc ? *mpDlc : 0);
        if (IsCanFdFormat(GetFrameFormat()))
            mDlcCombo->ChangeValue(dlcText);
        else
            mDlcEdit->ChangeValue(dlcText);
        mTxMethodCombo->SetStringSelection(wxString::FromUTF8(mTxMethodText));
        mCycleTimeEdit->ChangeValue(mCycleTimeKnown ? wxString(std::to_string(mCycleTime))
                                                    : wxString::FromUTF8(mAttributeCycleTimeText));
        mTransmitterCombo->SetSelection(mTransmitterIndex);
        return;
    }

    pDX->PrepareEditCtrl(kName);
    if (full && mModifiable)
        DDX_MessageName(pDX, kName, mName, database, &message, true);
    else
        mName = mNameEdit->GetValue().utf8_string();

    // The type is read before DLC and identifier because both depend on it: it selects the DLC
    // control to read, and ReadShownId interprets the identifier by it.
    const int oldFormat = GetFrameFormat();
    mFrameFormatText = mTypeCombo->GetStringSelection().utf8_string();
    const int newFormat = GetFrameFormat();
    // When the type crosses between CAN FD and the others, the DLC moves into the control that is
    // read from now on. Going from a plain type with 8 to CAN FD puts 8 into the combo box;
    // without this its old text would be taken.
    if (IsCanFdFormat(oldFormat) != IsCanFdFormat(newFormat)) {
        if (IsCanFdFormat(newFormat))
            mDlcCombo->ChangeValue(mDlcEdit->GetValue());
        else
            mDlcEdit->ChangeValue(mDlcCombo->GetValue());
    }
    bool ok = true;
    const wxString dlcText = IsCanFdFormat(newFormat) ? mDlcCombo->GetValue() : mDlcEdit->GetValue();
    const int dlc = readInt(dlcText, ok);
    if (!ok && full) {
        pDX->PrepareEditCtrl(kDlcEdit);
        platform::ui::messageBox("Please enter an integer.", {}, platform::ui::MB_OK | platform::ui::MB_ICONWARNING);
        pDX->Fail();
    }
    // a text that is no number keeps the old value until it is corrected
    if (mpDlc && ok)
        *mpDlc = dlc;
    if (mTxMethodCombo->GetSelection() != wxNOT_FOUND)
        mTxMethodText = mTxMethodCombo->GetStringSelection().utf8_string();
    // an empty field of a cycle time the database keeps none of is left as it is
    // nor is the field still showing what the attribute gives
    const wxString cycleText = mCycleTimeEdit->GetValue().Trim().Trim(false);
    // Keeping such a field out of the conversion matters for an empty text, which is no integer
    // and would be refused, and for an attribute's text, which would otherwise turn into an edited
    // cycle time.
    const bool unknownKept
        = !mCycleTimeKnown && (cycleText.empty() || cycleText.utf8_string() == mAttributeCycleTimeText);
    // When the value is kept, ok still tells about the DLC. That does no harm, because cycle is
    // then mCycleTime itself and the assignment below changes nothing.
    const int cycle = unknownKept ? mCycleTime : readInt(mCycleTimeEdit->GetValue(), ok);
    if (!ok && full) {
        pDX->PrepareEditCtrl(kCycleTime);
        platform::ui::messageBox("Please enter an integer.", {}, platform::ui::MB_OK | platform::ui::MB_ICONWARNING);
        pDX->Fail();
    }
    if (ok)
        mCycleTime = cycle;
    const std::string idText = mIdEdit->GetValue().utf8_string();
    std::uint32_t idBits = 0;
    // Checks just whether the whole text is a number; the value comes from ReadShownId, which also
    // merges a J1939 group number.
    const bool idRead = ReadWholeNumber(idText, GetNumberFormat(), true, idBits);
    if (idRead)
        mCanId = ReadShownId(idText);
    else if (full && mModifiable)
        checkCode(pDX, kId, VValidationResult(191));
    // With multiple transmitters possible the caller's list decides, so the display entry must not
    // be read back as a node. No selection is -1 and becomes 0, no transmitter.
    if (mSingleTransmitter) {
        mTransmitterIndex = std::max(0, mTransmitterCombo->GetSelection());
        mTransmitterAd = mTransmitterIndex > 0 ? mTransmitterNodes[static_cast<std::size_t>(mTransmitterIndex - 1)] : nullptr;
    }
    if (!full || !mModifiable)
        return;

    pDX->PrepareEditCtrl(kType);
    checkCode(pDX, kType, VValidationResult(CheckIdFormat(newFormat)));
    pDX->PrepareEditCtrl(kId);
    // The check wants the parameter number as the message stores it, bits 13 to 25 of the
    // identifier: 0x0C246000 shifted by 13 is 0x6123, and the mask leaves 0x123.
    const std::int32_t judged = newFormat == kFrameQbExtended ? ((mCanId & 0x1FFFFFFF) >> 13) & 0x1FFF : mCanId;
    checkCode(pDX, kId, CheckMessageId(judged, newFormat, *message.GetDbID(), database));
    pDX->PrepareEditCtrl(kDlcEdit);
    checkCode(pDX, kDlcEdit, CheckDlc(dlc, newFormat));
    // Runs when a source for the needed DLC is set. The judgement may change the DLC, and then
    // both the caller's value and the field follow, so that the page shows what will be stored.
    if (mNeededDlc && mpDlc) {
        int adjusted = dlc;
        checkCode(pDX, kDlcEdit, JudgeDlcBelowSignals(mName, mNeededDlc(), adjusted));
        if (adjusted != dlc) {
            *mpDlc = adjusted;
            ShowDlc();
        }
    }
    // The method and the cycle time are checked just when the view lets them be modified, so
    // values the user can't change don't block the page.
    if (mViewMessage->CheckModifiable(4).Type() == 0) {
        pDX->PrepareEditCtrl(kTxMethod);
        const auto it = std::find(kTxMethods.begin(), kTxMethods.end(), mTxMethodText);
        checkCode(pDX, kTxMethod, VValidationResult(CheckTxType(it == kTxMethods.end() ? 0 : static_cast<int>(it - kTxMethods.begin()))));
    }
    if (mViewMessage->CheckModifiable(5).Type() == 0) {
        pDX->PrepareEditCtrl(kCycleTime);
        checkCode(pDX, kCycleTime, VValidationResult(CheckCycleTime(mCycleTime)));
    }
}

// Puts the caller's DLC into the visible control without a full exchange, so text typed in other
// fields stays untouched.
void VSgbMessageDialog::ShowDlc()
{
    if (!mDlcEdit)
        return;
    const wxString text = std::to_string(mpDlc ? *mpDlc : 0);
    if (IsCanFdFormat(GetFrameFormat()))
        mDlcCombo->ChangeValue(text);
    else
        mDlcEdit->ChangeValue(text);
}

void VSgbMessageDialog::OnFrameFormatOrIdCommitted()
{
    // The order matters: reading first gives UpdateControls the new frame format, and writing last
    // fills the DLC control it has just made visible and shows the identifier in its normal form.
    UpdateData(true);
    UpdateControls();
    UpdateData(false);
    SetModified(1);
    RefreshIdInfo(mCanId);
}

void VSgbMessageDialog::OnIdChanged()
{
    // Just the info rows follow each keystroke; mCanId keeps its value until the identifier is
    // committed, so a half-typed number isn't taken over.
    RefreshIdInfo(ReadShownId(mIdEdit->GetValue().utf8_string()));
    SetModified(1);
}

void VSgbMessageDialog::OnIdEditor()
{
    VSgbDatabase& database = mViewMessage->GetDatabase();
    const std::int32_t typed = ReadIdText(mIdEdit->GetValue().utf8_string(), GetNumberFormat());
    const int format = GetFrameFormat();
    const bool hex = GetNumberFormat() == 2;
    wxWindow* parent = GetSafeWnd();
    if (format == kFrameJ1939Pg || format == kFrameJ1939Ext) {
        VJ1939MsgDlg editor(hex, &database, parent);
        // The editor works with a complete CAN identifier, so the internal form of a parameter
        // group is composed with the priority first and converted back after OK.
        const std::uint32_t start = format == kFrameJ1939Pg ? ComposeJ1939Id(static_cast<std::uint32_t>(mCanId))
                                                            : static_cast<std::uint32_t>(mCanId);
        editor.SetIds(start, static_cast<std::uint32_t>(mFullId));
        editor.SetJ1939PgMode(format == kFrameJ1939Pg);
        editor.SetMessageName(mName);
        // OK without a change is treated like Cancel, so the page isn't marked modified.
        if (editor.ShowModal() == wxID_OK && editor.GetId() != start) {
            const std::uint32_t id = editor.GetId();
            // The priority is in bits 26 to 28: 0x18FEF100 gives 6. The caller's value has to be
            // set before TakeEditedId, which refreshes and marks the page.
            if (mpPriority)
                *mpPriority = static_cast<int>((id >> 26) & 7u);
            TakeEditedId(static_cast<std::int32_t>(format == kFrameJ1939Pg ? J1939CanIdToInternalId(id) : id), true);
        }
        // After Cancel too the field shows the identifier the page holds, replacing a text that
        // was typed but not committed.
        mIdEdit->ChangeValue(wxString::FromUTF8(IdTextOf(mCanId)));
    } else if (format == kFrameJ1587 || format == kFrameJ1587Proprietary) {
        VJ1587MsgDlg editor(hex, &database, format == kFrameJ1587Proprietary, parent);
        if (editor.ShowModal() == wxID_OK)
            TakeEditedId(static_cast<std::int32_t>(editor.GetId()), false);
    } else if (format == kFrameQbExtended) {
        VSgbQbExtendedIdDlg editor(mModifiable, IsPriorityAttributeDefined(), parent);
        editor.SetExtId(static_cast<std::uint32_t>(typed) & 0x1FFFFFFFu);
        if (editor.DoModal() == IDOK) {
            if (mpPriority)
                *mpPriority = static_cast<int>((editor.GetExtId() >> 26) & 7u);
            // The flag is set whenever there is a caller's priority, since that has just been
            // written; OK then marks the page modified even if the identifier is the same.
            TakeEditedId(static_cast<std::int32_t>(editor.GetExtId()), mpPriority != nullptr);
        }
    }
    const int version = arinc825Version(database);
    if (version == 0)
        return;
    // The ARINC 825 editor works on extended CAN identifiers, so for other types the user gets a
    // message instead.
    if (format != kFrameCanExtended) {
        platform::ui::messageBox(VResString(34625).str(), {}, platform::ui::MB_OK | platform::ui::MB_ICONWARNING);
        return;
    }
    const int rciBits = GetArinc825RciBitSize(database);
    VSgbARINC825ExtIDDlg editor(rciBits, version, mModifiable, parent);
    Arinc825Id start(static_cast<std::uint32_t>(typed), version, rciBits);
    editor.SetCanId(start);
    if (editor.DoModal() == IDOK) {
        // Built with the same version and RCI size as the start value, so that the editor's answer
        // is read with the same field layout.
        Arinc825Id result(0, version, rciBits);
        editor.GetCanId(result);
        TakeEditedId(static_cast<std::int32_t>(result.GetId()), false);
    }
}

void VSgbMessageDialog::TakeEditedId(std::int32_t canId, bool otherFieldsChanged)
{
    // The editor's identifier takes the way of a typed one: the field shows it, the "Add. Info:"
    // block follows it and the page is modified, so that Apply and OK store it.
    const bool changed = canId != mCanId || otherFieldsChanged;
    mCanId = canId;
    mIdEdit->ChangeValue(wxString::FromUTF8(IdTextOf(mCanId)));
    if (!changed)
        return;
    RefreshIdInfo(mCanId);
    SetModified(1);
}

// Moves the rows below the DLC by dy pixels, downwards for a positive value. Labels and fields
// move together, and an id without a window is passed over.
void VSgbMessageDialog::MoveLowerControls(int dy)
{
    wxWindow* page = GetSafeWnd();
    for (int id : { kTransmitterLabel, kTransmitter, kTxMethodLabel, kTxMethod, kCycleTimeLabel, kCycleTime })
        if (wxWindow* control = page->FindWindow(id))
            control->Move(control->GetPosition() + wxPoint(0, dy));
}

void VSgbMessageDialog::RemoveInfoBlock()
{
    for (auto& pair : mFadeInControls) {
        pair.first->Destroy();
        pair.second->Destroy();
    }
    mFadeInControls.clear();
    if (mInfoGroup)
        mInfoGroup->Destroy();
    if (mInfoCaption)
        mInfoCaption->Destroy();
    mInfoGroup = nullptr;
    mInfoCaption = nullptr;
    // Takes back exactly the shift made for the block. Setting it to 0 afterwards makes a second
    // call harmless, as it finds nothing to move.
    if (mInfoShift != 0)
        MoveLowerControls(-mInfoShift);
    mInfoShift = 0;
}

// Decodes the given identifier into rows of name and value and shows them between DLC and
// transmitter. The identifier is a parameter because OnIdChanged passes one that mCanId doesn't
// hold yet.
void VSgbMessageDialog::RefreshIdInfo(std::int32_t canId)
{
    IdInfoContext context;
    VSgbDatabase& database = mViewMessage->GetDatabase();
    context.j1939Network = database.HasJ1939Network();
    if (const VNetworkAd* first = database.GetFirstNetwork())
        context.j1939FdRows = database.ProviderCanSave() && first->GetProtocolTypeAttribute() == "J1939";
    context.arinc825Version = arinc825Version(database);
    if (context.arinc825Version == 2 && std::any_of(database.GetNetworkList().begin(), database.GetNetworkList().end(),
                                           [](const VNetworkAd* n) { return n->GetProtocolTypeAttribute() == "ARINC825V3"; }))
        context.arinc825Version = 3;
    context.arinc825RciBits = GetArinc825RciBitSize(database);
    mInfoTexts = IdInfoRows(GetFrameFormat(), static_cast<std::uint32_t>(canId), context);
    wxWindow* page = GetSafeWnd();
    // Without a window the texts are still renewed, but there is nothing to show them in.
    if (!page || !mTransmitterLabel)
        return;
    if (mInfoTexts.empty()) {
        RemoveInfoBlock();
        return;
    }
    // The controls are built again just when the number of rows changes; with the same number new
    // labels are enough, which spares moving the lower controls while the user types.
    if (mInfoTexts.size() != mFadeInControls.size()) {
        RemoveInfoBlock();
        // Measured after the old block is gone and before the new shift, so these are the
        // unshifted places of the transmitter row. The block takes that place and the row moves
        // below it.
        const wxRect label = mTransmitterLabel->GetRect();
        const wxRect combo = mTransmitterCombo->GetRect();
        const int h = label.height;
        const int w = label.width;
        const int n = static_cast<int>(mInfoTexts.size());
        // Room for n rows and one more for the frame: with a label height of 15 and 3 rows the
        // lower controls move by 16 * 4 = 64 pixels.
        mInfoShift = (h + 1) * (n + 1);
        MoveLowerControls(mInfoShift);
        mInfoCaption = new wxStaticText(page, wxID_ANY, wxString::FromUTF8(VResString(1502).str()), label.GetPosition(), label.GetSize());
        mInfoGroup = new wxStaticBox(page, kInfoGroup, wxEmptyString, wxPoint(combo.x, combo.y - 8),
            wxSize(combo.width, h + (h + 1) * n + 2));
        for (int i = 0; i < n; ++i) {
            // The added 0.2 keeps the first row off the upper edge of the frame. With a label
            // height of 15 the rows start 3, 19 and 35 pixels below the combo box's old top.
            const int d = static_cast<int>((i + 0.2) * (h + 1));
            auto* name = new wxStaticText(page, wxID_ANY, wxEmptyString, wxPoint(combo.x + 2, combo.y + d), wxSize(w + 10, h),
                wxST_NO_AUTORESIZE);
            auto* value = new wxStaticText(page, wxID_ANY, wxEmptyString, wxPoint(combo.x + w + 14, combo.y + d),
                wxSize(std::max(10, combo.width - w - 19), h), wxST_NO_AUTORESIZE);
            mFadeInControls.emplace_back(name, value);
        }
    }
    // The loop below indexes both lists with one counter, so they must be equally long, either
    // unchanged or built anew above.
    SgbAssert(mFadeInControls.size() == mInfoTexts.size(), "mFadeInControls.size() == vecElementsOfId.size()",
        kDefinitionSource, 900);
    for (std::size_t i = 0; i < mInfoTexts.size(); ++i) {
        mFadeInControls[i].first->SetLabel(wxString::FromUTF8(mInfoTexts[i].first));
        mFadeInControls[i].second->SetLabel(wxString::FromUTF8(mInfoTexts[i].second));
    }
}

// Stores the page's members in the given copy and doesn't read the controls, so a full exchange
// has to come first. A setter's refusal at this point counts as a broken assumption and is
// asserted, not shown to the user as an input error.
void VSgbMessageDialog::WriteToMessage(VMessageAd& copy)
{
    VSgbDatabase& database = mViewMessage->GetDatabase();
    // Codes below 120 pass; 120 and above trip the assertion.
    const auto require = [](const VValidationResult& result, const char* expression) {
        SgbAssert(result.Code() < 120, expression, kDefinitionSource, 1000);
    };
    require(copy.SetName(mName).Type() < 120 ? VValidationResult(0) : VValidationResult(120), "SetName");
    // Set before the identifier, since the format read back from the copy decides below how the
    // identifier is stored.
    require(copy.SetIdFormat(GetFrameFormat()), "SetFrameformat");
    require(copy.SetDlc(mpDlc ? *mpDlc : copy.GetDlc()), "SetDLC");
    if (!IsAttributeMode()) {
        // An untouched cycle time isn't written, so a database that keeps none isn't given the 0
        // that LoadFromMessage put in its place. The transmission method below is treated alike.
        if (mCycleTime != mLoadedCycleTime)
            require(copy.SetCycleTime(mCycleTime), "SetCycletime");
        const auto it = std::find(kTxMethods.begin(), kTxMethods.end(), mTxMethodText);
        if (mTxMethodText != mLoadedTxMethodText)
            require(copy.SetTxType(it == kTxMethods.end() ? 0 : static_cast<int>(it - kTxMethods.begin())), "SetTxType");
    }
    if (mTransmitterIndex > 0)
        SgbAssert(mTransmitterAd != nullptr, "transmitter", kDefinitionSource, 1010);
    require(copy.SetTransmitter(mTransmitterIndex > 0 ? mTransmitterAd : nullptr), "SetTransmitter");
    const int format = copy.GetIdFormat();
    if (format == kFrameJ1939Pg || format == kFrameQbExtended) {
        // Reverses what LoadFromMessage composed: the extended format gives back just its 13-bit
        // parameter number, while the priority goes separately through SetPriority if the database
        // defines the attribute.
        const std::int32_t id = format == kFrameJ1939Pg ? mCanId : ((mCanId & 0x1FFFFFFF) >> 13) & 0x1FFF;
        require(copy.SetCanId(id, database), "SetCanID");
        if (IsPriorityAttributeDefined())
            copy.SetPriority(mpPriority ? *mpPriority : 0);
    } else {
        require(copy.SetCanId(mCanId, database), "SetCanID");
    }
}

void VSgbMessageDialog::OnDestroy()
{
    // The controls are children of the page's window and go down with it, so the pointers are just
    // dropped here, not deleted. Clearing them lets the null checks in UpdateControls,
    // DoDataExchange, ShowDlc and RefreshIdInfo stop later calls.
    VSgbPropertyPage::OnDestroy();
    mFadeInControls.clear();
    mInfoGroup = nullptr;
    mInfoCaption = nullptr;
    // Cleared without moving anything back, so that a window created again starts from the
    // unshifted layout.
    mInfoShift = 0;
    mNameEdit = nullptr;
    mTypeCombo = nullptr;
    mIdEdit = nullptr;
    mDlcCombo = nullptr;
    mDlcEdit = nullptr;
    mDlcSpin = nullptr;
    mTransmitterCombo = nullptr;
    mTxMethodCombo = nullptr;
    mCycleTimeEdit = nullptr;
    mIdEditorButton = nullptr;
    mTransmitterLabel = nullptr;
}

} // namespace editor
