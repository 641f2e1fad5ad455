// The J1939 and J1587 message dialogs that the message dialog's identifier button opens: each composes
// an identifier from its parts, refuses out-of-range parts and identifiers another message uses, and
// hands the identifier back after OK. Primed through the setters before the window exists.
#pragma once

#include "editor/matrix/j1587_id_form.h"
#include "editor/matrix/j1939_id_form.h"

#include <wx/combobox.h>
#include <wx/dialog.h>

#include <cstdint>
#include <optional>
#include <string>

namespace editor {

class VComboBox;
class VEditCtrl;
class VSgbDatabase;
class VUserMessageEvent;

/// The name of a message of the database whose identifier is id; nothing without the provider's
/// save interface.
std::optional<std::string> FindMessageUsingId(VSgbDatabase* database, std::uint32_t id);

class VJ1939MsgDlg : public wxDialog
{
public:
    /// Control ids: the toolkit takes ids below 32767, so the resource's numbers lose 20000.
    enum : int { kPgnId = 14133, kPriorityId = 14134, kSourceId = 14135, kDestinationId = 14136 };

    /// database may be null (no duplicate test).
    VJ1939MsgDlg(bool hexDisplay, VSgbDatabase* database, wxWindow* parent);

    /// Before the window exists: splits the identifier. A source address of 255 is reset to 0 and
    /// message 34220 is shown.
    void SetIds(std::uint32_t id, std::uint32_t storedId);
    void SetJ1939PgMode(bool pgMode);
    void SetMessageName(const std::string& name);

    /// Builds the window (once); ShowModal does it when needed.
    bool Build();
    int ShowModal() override;
    /// The composed identifier, valid after OK.
    std::uint32_t GetId() const { return mForm.GetId(); }

    VEditCtrl* PgnEdit() const { return mPgn; }
    VComboBox* PriorityBox() const { return mPriority; }
    VComboBox* SourceBox() const { return mSource; }
    VComboBox* DestinationBox() const { return mDestination; }
    /// Runs the OK checks as the button does; true when the dialog ended.
    bool TryAccept();
    /// What leaving the PGN edit does.
    /// False when the typed group was refused (its box shown).
    bool PgnEditLeft();
    /// What a typed address that is no entry does.
    void AddressTyped(VComboBox* box);

private:
    void ShowControls();
    void ReadControls();
    void OnUserMessage(VUserMessageEvent& event);
    void FocusField(J1939IdForm::Field field);

    J1939IdForm mForm;
    VSgbDatabase* mDatabase;
    wxWindow* mOwner;
    VEditCtrl* mPgn = nullptr;
    VComboBox* mPriority = nullptr;
    VComboBox* mSource = nullptr;
    VComboBox* mDestination = nullptr;
};

class VJ1587MsgDlg : public wxDialog
{
public:
    enum : int { kKindId = 14508, kNumberId = 14509, kPageId = 14510 };

    VJ1587MsgDlg(bool hexDisplay, VSgbDatabase* database, bool proprietaryKinds, wxWindow* parent);

    void SetIds(std::uint32_t id, std::uint32_t storedId);
    bool Build();
    int ShowModal() override;
    std::uint32_t GetId() const { return mForm.GetId(); }
    bool GetIdFormat(int& format) const { return mForm.GetIdFormat(format); }

    wxComboBox* KindBox() const { return mKind; }
    VEditCtrl* NumberEdit() const { return mNumber; }
    VEditCtrl* PageEdit() const { return mPage; }
    bool TryAccept();
    void NumberEditLeft();
    void KindChanged();

private:
    void ShowControls();
    void OnUserMessage(VUserMessageEvent& event);

    J1587IdForm mForm;
    bool mHex;
    VSgbDatabase* mDatabase;
    wxWindow* mOwner;
    wxComboBox* mKind = nullptr;
    VEditCtrl* mNumber = nullptr;
    VEditCtrl* mPage = nullptr;
};

} // namespace editor
