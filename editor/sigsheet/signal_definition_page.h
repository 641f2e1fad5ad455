// The "Definition" page of a signal: name, length in the value type's unit, byte order, value type,
// unit, initial value, factor and offset, minimum and maximum with "Calculate minimum and maximum",
// and the value table. It checks everything in its saving exchange and writes into the sheet's copy
// of the signal; the initial value travels to and from the other pages through the sheet.
#pragma once

#include "editor/gui/property_sheets.h"
#include "editor/sheets/initial_value_links.h"

#include <memory>
#include <string>
#include <vector>

class wxChoice;
class wxOwnerDrawnComboBox;
class wxStaticText;
class wxTextCtrl;

namespace editor {

class VSgbByteOrderListener;
class VSgbViewDataRoot;
class VSgbViewSignal;
class VSignalAd;
class VSignalSubsignalAd;
class VValueTableAd;

/// Told when the byte order changes on the definition page (the message-signal sheet).
class VSgbByteOrderListener
{
public:
    virtual void OnSignalByteOrderChanged(const std::string& byteOrderText) = 0;

protected:
    ~VSgbByteOrderListener() = default;
};

class VSgbSignalDialog : public VSgbPropertyPage, public IInitialValueObserver, public IValidationPublisher
{
public:
    enum : int {
        kTemplateId = 143,
        kName = 1003,
        // the toolkit takes ids up to 32767: the template's 33688, 33687 and 33692 less 32768
        kLengthLabel = 33688 - 32768,
        kLength = 1032,
        kFixedLength = 33687 - 32768,
        kByteOrder = 1033,
        kUnit = 1042,
        kValueType = 1034,
        kInitialLink = 1221,
        kInitialValue = 1035,
        kBoolInitial = 33692 - 32768,
        kFactor = 1037,
        kOffset = 1039,
        kMinimum = 1038,
        kMaximum = 1040,
        kCalculate = 1279,
        kValueTable = 1165,
    };
    using SubsignalList = std::vector<VSignalSubsignalAd*>;

    /// The signal sheet's page: the sheet's value-table slot, sub-signal list and packet flag.
    VSgbSignalDialog(VSgbViewSignal& view, VValueTableAd** valueTable, SubsignalList* subsignals, bool* isPacket,
        unsigned captionId, bool modifiable);
    /// A page on another view's signal (a message signal): slots of its own for the packet data.
    VSgbSignalDialog(VSgbViewDataRoot& view, VSignalAd& signal, VValueTableAd** valueTable, unsigned captionId,
        bool modifiable);
    ~VSgbSignalDialog() override;

    void ReadFromSignal(const VSignalAd& signal, const std::string& valueTableName);
    /// Writes the checked values into the copy; a refused setter is an internal error.
    void WriteToSignal(VSignalAd& signal, std::string& valueTableName);

    void SetInitialValuePublisher(IInitialValuePublisher* publisher);
    void SetByteOrderListener(VSgbByteOrderListener* listener) { mByteOrderListener = listener; }
    void OnInitialValueChanged(double raw) override;
    bool AttachValidationObserver(IValidationObserver* observer) override;
    bool DetachValidationObserver(IValidationObserver* observer) override;

    // what the handlers do, also for tests
    void OnValueTypeChanged();
    void OnByteOrderChanged();
    void OnValueTableChanged();
    void OnCalculateMinMax();
    void OnInitialValueNote();

    int GetValueType() const;
    double GetInitialValue() const { return mInitialValue; }
    double GetFactor() const { return mFactor; }
    double GetOffset() const { return mOffset; }
    bool IsModifiable() const { return mModifiable; }
    wxTextCtrl* Edit(int id) const;
    wxChoice* Choice(int id) const;
    /// The value-table list: drawn by the editor, so that thousands of tables fill and open at once.
    wxOwnerDrawnComboBox* TableChoice() const;
    wxStaticText* LengthLabelControl() const;

protected:
    void CreateControls() override;
    bool OnInitDialog() override;
    /// A later activation fills the controls again (an initial value published meanwhile shows).
    bool OnSetActive() override;
    void DoDataExchange(CDataExchange* pDX, bool full) override;

private:
    void Construct();
    void UpdateControls(int valueType);
    void ShowFixedLength(int valueType);
    int ComputePacketLength() const;
    bool InitEditable() const;
    void SaveAndCheck(CDataExchange* pDX);
    void SetEditText(int id, const std::string& text);
    std::string SelectedText(int id) const;

    std::string mName;
    int mBitsize = 0;
    int mFixBitsize = 0;
    std::string mByteOrderText;
    std::string mValueTypeName;
    double mInitialValue = 0;
    double mFactor = 1;
    double mOffset = 0;
    double mMinimum = 0;
    double mMaximum = 0;
    std::string mUnit;
    std::string mValueTableName;
    int mInitialBoolVal = 0;
    std::unique_ptr<VSgbViewSignal> mViewSignal;
    VValueTableAd** mValueTable;
    int mValueTableIdx = 0;
    bool mModifiable;
    bool* mIsPacket;
    SubsignalList* mSubsignals;
    int mLastValueType = 0;
    VSgbByteOrderListener* mByteOrderListener = nullptr;
    IInitialValuePublisher* mInitialValuePublisher = nullptr;
    IValidationObserver* mValidationObserver = nullptr;
    bool mOwnIsPacket = false;
    bool mFirstActivation = true;
    SubsignalList mOwnSubsignals;
    std::vector<VValueTableAd*> mTableEntries; // item data of the value-table entries
};

} // namespace editor
