// Number fields that switch between decimal and hexadecimal display: VEditCtrl normalises its number
// on Enter and when it loses the focus; VComboBox converts its entries when the base changes and
// selects the entry that matches what was typed. Both tell their parent through posted
// VUserMessageEvents carrying the message numbers below.
#pragma once

#include <wx/combobox.h>
#include <wx/event.h>
#include <wx/textctrl.h>

#include <string>
#include <vector>

namespace editor {

/// Messages posted to the parent.
enum : int {
    kMsgEnterTyped = 1054, ///< Enter in an edit, or in a combo box whose text matched no entry
    kMsgCharTyped = 1055, ///< every character typed into an edit (value: the character)
    kMsgTextUpdated = 1056, ///< the edit's text changed
    kMsgEditLeft = 1057, ///< the edit lost the focus, after reformatting
    kMsgValueChanged = 1064, ///< the combo box's value changed (value: its control id)
};

class VUserMessageEvent : public wxEvent
{
public:
    VUserMessageEvent(int message, wxWindow* sender, long value);
    wxEvent* Clone() const override { return new VUserMessageEvent(*this); }
    int GetMessage() const { return mMessage; }
    wxWindow* GetSender() const { return mSender; }
    long GetValue() const { return mValue; }

private:
    int mMessage;
    wxWindow* mSender;
    long mValue;
};

wxDECLARE_EVENT(EVT_SGB_USER_MESSAGE, VUserMessageEvent);

class VEditCtrl : public wxTextCtrl
{
public:
    /// style: bit 0 starts in base 10; any of the bits 0x3E turns reformatting off.
    explicit VEditCtrl(unsigned style);
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
        const wxSize& size = wxDefaultSize);

    /// A base other than 10 or 16 becomes 0 (no conversion); a new base first converts the text.
    void SetNumberBase(int base);
    int GetNumberBase() const { return mBase; }
    void SetUpperCaseHex(bool upper) { mUpperCase = upper; }
    /// Writes the number in the target base (nothing with reformatting off or without a base).
    void ReformatText(int targetBase);

private:
    void OnChar(wxKeyEvent& event);
    void OnKillFocus(wxFocusEvent& event);
    void OnText(wxCommandEvent& event);
    void Post(int message, long value);

    unsigned mStyle;
    int mBase;
    bool mUpperCase = false;
};

class VComboBox : public wxComboBox
{
public:
    /// editStyle as VEditCtrl's; mode 1 matches texts, 2 numbers; displayKind pads hexadecimal
    /// entries to two (1) or four (2) digits.
    VComboBox(unsigned editStyle, int mode, int displayKind);
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
        const wxSize& size = wxDefaultSize);

    /// A base other than 10 or 16 becomes 0; a different new base first converts every entry.
    void SetNumberBase(int base);
    int GetNumberBase() const { return mBase; }
    void SetUpperCaseHex(bool upper) { mUpperCase = upper; }
    /// The edit part (the combo box's own text field).
    wxTextEntry* GetEditPart() { return this; }

    /// Selects the entry the text matches and posts kMsgValueChanged; otherwise puts the text back and
    /// gives false.
    bool SelectMatchingItem(const std::string& text);
    /// What Enter in the edit part does.
    void OnEnterTyped();
    /// What losing the focus does.
    void OnFocusLeft();

private:
    void ReformatItems(int newBase);
    /// The edit part's own normalising, unless its style turns it off.
    void ReformatEditPart();
    std::vector<std::string> Entries() const;
    void OnChar(wxKeyEvent& event);
    void OnKillFocus(wxFocusEvent& event);
    void OnSelChange(wxCommandEvent& event);
    void Post(int message, long value);

    unsigned mEditStyle;
    int mMode;
    int mBase;
    int mDisplayKind;
    bool mUpperCase = false;
};

} // namespace editor
