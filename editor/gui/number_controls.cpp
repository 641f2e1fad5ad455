/*
 * Runs an edit field and a combo box whose numbers are rewritten in the current base, 10 or 16,
 * with 0 meaning no base. Keyboard and focus handlers normalise the text first; the combo box then
 * looks for a matching entry. Results reach the parent as queued events, so it handles them after
 * the control has finished its own changes. Text is replaced with ChangeValue, which raises no
 * text event, so the controls do not react to their own rewriting.
 */
#include "editor/gui/number_controls.h"

#include "editor/controls/number_text.h"

#include <optional>

namespace editor {

wxDEFINE_EVENT(EVT_SGB_USER_MESSAGE, VUserMessageEvent);

namespace {

constexpr unsigned kNoReformatBits = 0x3E;

// Goes through wxString so that letters outside ASCII also compare without regard to case.
bool sameNoCase(const std::string& a, const std::string& b)
{
    return wxString::FromUTF8(a).IsSameAs(wxString::FromUTF8(b), false);
}

} // namespace

// Without a sender the event carries the id 0.
VUserMessageEvent::VUserMessageEvent(int message, wxWindow* sender, long value)
    : wxEvent(sender ? sender->GetId() : 0, EVT_SGB_USER_MESSAGE)
    , mMessage(message)
    , mSender(sender)
    , mValue(value)
{
    SetEventObject(sender);
}

// ---- VEditCtrl

VEditCtrl::VEditCtrl(unsigned style)
    : mStyle(style)
    , mBase(style & 1 ? 10 : 0)
{
}

bool VEditCtrl::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
{
    if (!wxTextCtrl::Create(parent, id, wxEmptyString, pos, size, wxTE_PROCESS_ENTER))
        return false;
    // The handlers are bound only once the native control exists.
    Bind(wxEVT_CHAR, &VEditCtrl::OnChar, this);
    Bind(wxEVT_KILL_FOCUS, &VEditCtrl::OnKillFocus, this);
    Bind(wxEVT_TEXT, &VEditCtrl::OnText, this);
    Bind(wxEVT_TEXT_ENTER, [](wxCommandEvent&) { }); // handled on the character
    return true;
}

void VEditCtrl::SetNumberBase(int base)
{
    if (base != 10 && base != 16)
        base = 0;
    // The text is converted before mBase changes, because ReformatText reads it in the old base.
    // Setting the same base again still normalises the text.
    if (base != 0)
        ReformatText(base);
    mBase = base;
}

void VEditCtrl::ReformatText(int targetBase)
{
    // Before Create there is no text to convert, yet SetNumberBase still stores the base.
    if (!GetHandle() || (mStyle & kNoReformatBits) != 0)
        return;
    const std::optional<std::string> text
        = ReformatNumberText(GetValue().utf8_string(), mBase, targetBase, mUpperCase);
    // An unchanged text is not written back, which leaves the caret where it is.
    if (text && wxString::FromUTF8(*text) != GetValue())
        ChangeValue(wxString::FromUTF8(*text));
}

void VEditCtrl::Post(int message, long value)
{
    // wxQueueEvent takes ownership of the event.
    if (wxWindow* parent = GetParent())
        wxQueueEvent(parent->GetEventHandler(), new VUserMessageEvent(message, this, value));
}

void VEditCtrl::OnChar(wxKeyEvent& event)
{
    // Keys without a character, such as the arrows, are reported by their key code.
    const long code = event.GetUnicodeKey() != WXK_NONE ? static_cast<long>(event.GetUnicodeKey()) : event.GetKeyCode();
    Post(kMsgCharTyped, code);
    if (event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER) {
        Post(kMsgEnterTyped, 0);
        // Both messages for Enter are still queued here, so the parent finds the reformatted text
        // when they arrive.
        ReformatText(mBase);
        return;
    }
    event.Skip();
}

void VEditCtrl::OnKillFocus(wxFocusEvent& event)
{
    event.Skip();
    ReformatText(mBase);
    Post(kMsgEditLeft, 0);
}

void VEditCtrl::OnText(wxCommandEvent& event)
{
    event.Skip();
    Post(kMsgTextUpdated, 0);
}

// ---- VComboBox

VComboBox::VComboBox(unsigned editStyle, int mode, int displayKind)
    : mEditStyle(editStyle)
    , mMode(mode)
    , mBase(mode == 2 ? 10 : 0)
    , mDisplayKind(displayKind)
{
}

bool VComboBox::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
{
    if (!wxComboBox::Create(parent, id, wxEmptyString, pos, size, 0, nullptr, wxCB_DROPDOWN | wxTE_PROCESS_ENTER))
        return false;
    Bind(wxEVT_CHAR, &VComboBox::OnChar, this);
    // Enter can arrive as this command or as a character in OnChar; both lead to OnEnterTyped.
    Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { OnEnterTyped(); });
    Bind(wxEVT_KILL_FOCUS, &VComboBox::OnKillFocus, this);
    Bind(wxEVT_COMBOBOX, &VComboBox::OnSelChange, this);
    return true;
}

std::vector<std::string> VComboBox::Entries() const
{
    std::vector<std::string> entries;
    for (unsigned i = 0; i < GetCount(); ++i)
        entries.push_back(GetString(i).utf8_string());
    return entries;
}

void VComboBox::SetNumberBase(int base)
{
    if (base != 10 && base != 16)
        base = 0;
    // ReformatItems needs the old base in mBase, so the new one is stored last. Coming from base 0
    // there is nothing to convert from, and the entries stay as they are.
    if (base != 0 && base != mBase)
        ReformatItems(base);
    mBase = base;
}

void VComboBox::ReformatItems(int newBase)
{
    if (!GetHandle() || (mBase != 10 && mBase != 16) || (newBase != 10 && newBase != 16))
        return;
    int selected = GetSelection();
    // With no entry selected, the first one that begins with the typed text is taken, ignoring
    // case. An empty text is a prefix of every entry and so takes the first.
    if (selected == wxNOT_FOUND) {
        const std::string typed = GetValue().utf8_string();
        const std::vector<std::string> entries = Entries();
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (wxString::FromUTF8(entries[i]).Lower().StartsWith(wxString::FromUTF8(typed).Lower())) {
                selected = static_cast<int>(i);
                break;
            }
    }
    for (unsigned i = 0; i < GetCount(); ++i) {
        const std::optional<std::string> converted
            = ConvertItemText(GetString(i).utf8_string(), mBase, newBase, mDisplayKind, mUpperCase);
        // An entry that cannot be converted keeps its text and its position, so the remembered
        // index stays valid.
        if (converted)
            SetString(i, wxString::FromUTF8(*converted));
    }
    // Selecting again shows the entry's converted text; only a text without an entry is converted
    // by itself.
    if (selected != wxNOT_FOUND) {
        SetSelection(selected);
    } else if (const std::optional<std::string> text
               = ConvertItemText(GetValue().utf8_string(), mBase, newBase, mDisplayKind, mUpperCase)) {
        ChangeValue(wxString::FromUTF8(*text));
    }
}

bool VComboBox::SelectMatchingItem(const std::string& text)
{
    // ChangeValue moves the caret, so its position is kept and put back when nothing matches.
    const long insertion = GetInsertionPoint();
    const int index = FindMatchingEntry(Entries(), text, mMode, mBase);
    if (index >= 0) {
        SetSelection(index);
        Post(kMsgValueChanged, GetId());
        return true;
    }
    if (!text.empty())
        ChangeValue(wxString::FromUTF8(text));
    SetInsertionPoint(insertion);
    return false;
}

void VComboBox::ReformatEditPart()
{
    if ((mEditStyle & kNoReformatBits) != 0)
        return;
    // The same base on both sides makes this a normalisation, not a conversion.
    const std::optional<std::string> text = ReformatNumberText(GetValue().utf8_string(), mBase, mBase, mUpperCase);
    if (text && wxString::FromUTF8(*text) != GetValue())
        ChangeValue(wxString::FromUTF8(*text));
}

void VComboBox::OnEnterTyped()
{
    ReformatEditPart();
    // The parent gets one message per Enter: kMsgValueChanged from the match, or kMsgEnterTyped
    // without one.
    if (!SelectMatchingItem(GetValue().utf8_string()))
        Post(kMsgEnterTyped, 0);
}

void VComboBox::OnFocusLeft()
{
    ReformatEditPart();
    const std::string typed = GetValue().utf8_string();
    const std::vector<std::string> entries = Entries();
    int firstEqual = wxNOT_FOUND;
    for (std::size_t i = 0; i < entries.size() && firstEqual == wxNOT_FOUND; ++i)
        if (sameNoCase(entries[i], typed))
            firstEqual = static_cast<int>(i);
    // Leaving with the matching entry already selected posts nothing. Among equal entries only the
    // first counts, so a selected later duplicate goes through the matching again.
    if (GetSelection() != wxNOT_FOUND && GetSelection() == firstEqual)
        return;
    if (!SelectMatchingItem(typed)) {
        // Clearing the selection can clear the text as well, so the typed text is written back
        // after it.
        SetSelection(wxNOT_FOUND);
        ChangeValue(wxString::FromUTF8(typed));
        Post(kMsgValueChanged, GetId());
    }
}

void VComboBox::Post(int message, long value)
{
    if (wxWindow* parent = GetParent())
        wxQueueEvent(parent->GetEventHandler(), new VUserMessageEvent(message, this, value));
}

void VComboBox::OnChar(wxKeyEvent& event)
{
    if (event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER) {
        OnEnterTyped();
        return;
    }
    event.Skip();
}

void VComboBox::OnKillFocus(wxFocusEvent& event)
{
    event.Skip();
    OnFocusLeft();
}

void VComboBox::OnSelChange(wxCommandEvent& event)
{
    event.Skip();
    // wxEVT_COMBOBOX comes from the user's choice only; SetSelection does not raise it, which is
    // why SelectMatchingItem posts this message itself.
    Post(kMsgValueChanged, GetId());
}

} // namespace editor
