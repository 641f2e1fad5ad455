// The J1939 message dialog: PGN, priority, source and destination of one message identifier, in
// number fields that follow the editor's number format.
#pragma once

#include "plugins/j1939/j1939_database.h"
#include "plugins/j1939/j1939_numbers.h"

#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/textctrl.h>

#include <cstdint>
#include <functional>
#include <string>

namespace j1939 {

enum : int {
    kIdPgn = 3002,
    kIdPriority = 3004,
    kIdSource = 3006,
    kIdDestination = 3007,
};

/// A one-line number field that rewrites its text in its base on Enter and when left (unless one of
/// the flag bits 0x3E is set). Flag bit 0 starts it in base 10.
class NumberEdit : public wxTextCtrl
{
public:
    NumberEdit(wxWindow* parent, wxWindowID id, unsigned flags);
    /// A base other than 0 first rewrites the text from the current base.
    void SetBase(int base);
    int GetBase() const { return mBase; }
    void SetUpperCase(bool upper) { mUpperCase = upper; }
    /// What leaving the field does: the text in the base, then onLeave.
    void LeaveField();
    std::function<void()> onLeave;

private:
    void Rewrite(int targetBase);

    unsigned mFlags;
    int mBase;
    bool mUpperCase = false;
};

/// An editable list of numbers: mode 2 selects the entry of a typed number when left; a base change
/// rewrites the entries (zeroFill 1 or 2 pads hexadecimal to two or four digits).
class NumberCombo : public wxComboBox
{
public:
    NumberCombo(wxWindow* parent, wxWindowID id, int mode, int zeroFill);
    /// A base other than 10 and 16 counts as 0; a new base rewrites the entries.
    void SetBase(int base);
    int GetBase() const { return mBase; }
    void SetUpperCase(bool upper) { mUpperCase = upper; }
    /// What leaving the box does: the entry of the typed text is selected; then onValue.
    void LeaveField();
    /// A finished entry (selection, or the box left).
    std::function<void()> onValue;

private:
    int mMode;
    int mZeroFill;
    int mBase;
    bool mUpperCase = false;
};

class MessageDialog : public wxDialog
{
public:
    /// id: the 29-bit identifier the dialog opens with.
    MessageDialog(wxWindow* parent, ISigbaseDatabase* database, std::uint32_t id, const std::string& name, bool legacy,
        bool hex);
    ~MessageDialog() override;

    /// The identifier of the fields; valid after OK.
    std::uint32_t ResultId() const { return mResult; }
    /// The checks of OK: each failure is shown, focuses its field and gives false.
    bool CheckFields();
    NumberEdit* Pgn() const { return mPgn; }
    NumberCombo* Priority() const { return mPriority; }
    NumberCombo* Source() const { return mSource; }
    NumberCombo* Destination() const { return mDestination; }

private:
    void SelectAddress(NumberCombo* box, std::uint32_t address);
    void ApplyPgnField();
    void NormaliseAddress(NumberCombo* box);
    void OnOk(wxCommandEvent& event);

    ISigbaseDatabase* mDatabase;
    std::uint32_t mOpening;
    bool mLegacy;
    bool mHex;
    std::uint32_t mResult = 0;
    NumberEdit* mPgn = nullptr;
    NumberCombo* mPriority = nullptr;
    NumberCombo* mSource = nullptr;
    NumberCombo* mDestination = nullptr;
};

} // namespace j1939
