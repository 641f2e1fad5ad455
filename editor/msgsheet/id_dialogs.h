// The extended identifier editors behind the message page's "...": the ARINC 825 fields of a 29-bit
// identifier in a list edited in place ("ARINC825 CAN-ID"), and the four fields of the Qb extended
// identifier ("CAN-ID"). Both hand the recomposed identifier back after OK; Cancel changes nothing.
#pragma once

#include "editor/utilities/arinc825_id.h"

#include "mfc/windows.h"

#include <cstdint>
#include <string>

class wxTextCtrl;

namespace editor {

class CGridListCtrlEx;
class VSgbDatabase;

/// The first network's "A825RCIBitSize" when it lies in 0 to 2, else the default's when it does,
/// else 2 (also without definition or network).
int GetArinc825RciBitSize(VSgbDatabase& database);

class VSgbARINC825ExtIDDlg : public CDialog
{
public:
    enum : int { kTemplateId = 550, kFieldList = 551, kHelp = 9 };

    VSgbARINC825ExtIDDlg(int rciBitCount, int version, bool editable, wxWindow* parent);

    void SetCanId(const Arinc825Id& id) { mCanId = id; }
    void GetCanId(Arinc825Id& id) const { id = mCanId; }
    std::uint32_t GetIdValue() const { return mCanId.GetId(); }

    /// The end of an edit of the field's value: written when it is a whole number of the format (a
    /// list entry gives its number) not above the field's maximum; else the range message. True when
    /// taken.
    bool EditField(int kind, const std::string& text);
    /// The entries offered for a field with named values; empty for the others.
    std::vector<std::string> FieldChoices(int kind) const;
    CGridListCtrlEx* FieldList() const { return mFieldList; }

protected:
    void CreateControls() override;
    bool OnInitDialog() override;

private:
    void FillList();
    std::string ValueFormat(std::uint32_t value) const;

    CGridListCtrlEx* mFieldList = nullptr;
    Arinc825Id mCanId;
    bool mEditable;
    int mVersion;
    int mRciBitCount;
};

class VSgbQbExtendedIdDlg : public CDialog
{
public:
    enum : int { kTemplateId = 263, kPriority = 1282, kParamId = 1283, kSourceId = 1284, kReserved = 1285, kHelp = 9 };

    VSgbQbExtendedIdDlg(bool editable, bool priorityEditable, wxWindow* parent);

    /// Splits an identifier below 2^29 into the four fields.
    void SetExtId(std::uint32_t id);
    std::uint32_t GetExtId() const { return mExtendedId; }

    wxTextCtrl* Edit(int id) const;

protected:
    void CreateControls() override;
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    std::uint32_t mPriority = 0;
    std::uint32_t mParamId = 0;
    std::uint32_t mSourceId = 0;
    std::uint32_t mReserved = 0;
    std::uint32_t mExtendedId = 0;
    bool mEditable;
    bool mPriorityEditable;
};

} // namespace editor
