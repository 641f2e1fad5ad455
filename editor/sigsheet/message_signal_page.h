// The "Definition" page of a signal placed in a message: the start bit and the multiplexing role,
// classic (plain signal, the multiplexor switch, or multiplexed with one value) or extended (the
// multiplexor signal that switches this one and the value ranges, typed such as "5-7;1;2").
#pragma once

#include "editor/gui/property_sheets.h"

#include <memory>
#include <string>

class wxChoice;
class wxComboBox;
class wxTextCtrl;

namespace editor {

class VMessageSignalAd;
class VSgbViewMessageSignal;
class VSgbViewVirtMessageSignal;
class VSignalAd;

class VSgbMessageSignalDialog : public VSgbPropertyPage
{
public:
    enum : int {
        kTemplateId = 145,
        kMessageName = 1041,
        kSignalName = 1043,
        kStartBit = 1045,
        kTypeLabel = 1155,
        // the toolkit takes ids up to 32767: the template's 33410 and 33794 less 32768
        kMultiplexorType = 33410 - 32768,
        kValueLabel = 33794 - 32768,
        kMultiplexValue = 1177,
        kMultiplexRanges = 1156,
        kHint = 1491,
    };
    enum : int { kIdxSignal = 0, kIdxMultiplexor = 1, kIdxMultiplexed = 2 };

    explicit VSgbMessageSignalDialog(VSgbViewMessageSignal& view);
    ~VSgbMessageSignalDialog() override;

    void ReadFromMessageSignal(const VMessageSignalAd& messageSignal);
    /// Writes the checked placement into the copy; the chosen multiplexor and ranges go out.
    void WriteToMessageSignal(VMessageSignalAd& messageSignal, VMessageSignalAd*& multiplexor, std::string& ranges);
    /// Before the page is shown: the row's extended multiplexing.
    void SetExtendedMultiplexing(VMessageSignalAd* multiplexor, const std::string& ranges);
    /// The start bit shown (marks the page modified) and the signal's byte order, from the sheet.
    void SetStartBit(int startBit);
    void SetByteOrder(int byteOrder) { mByteOrder = byteOrder; }

    int GetStartBit() const { return mStartBit; }
    bool UsesExtendedMultiplexing() const { return mExtendedMultiplexing; }
    VMessageSignalAd* GetMultiplexor() const { return mMultiplexor; }
    const std::string& GetMultiplexRanges() const { return mMultiplexRanges; }
    int GetMultiplexorTypeIdx() const { return mMultiplexorTypeIdx; }

    void OnMultiplexorTypeChanged();
    void OnMultiplexValueSelected();
    wxTextCtrl* Edit(int id) const;
    wxChoice* TypeChoice() const;
    wxComboBox* RangesCombo() const;

protected:
    void CreateControls() override;
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX, bool full) override;

private:
    void FillMultiplexorTypes();
    void UpdateControls();
    void ShowValueControls(bool show);
    void ShowValueControlsForType(int type);
    void FillMultiplexValues(const VSignalAd& multiplexor);
    void SaveExtended(CDataExchange* pDX, bool full);
    bool Editable() const;
    VMessageSignalAd* SelectedMultiplexor() const;

    std::string mMessageName;
    std::string mSignalName;
    int mStartBit = 0;
    int mMultiplexorTypeIdx = kIdxSignal;
    int mMultiplexValue = 0;
    std::unique_ptr<VSgbViewMessageSignal> mView;
    bool mMultiplexEditable = false;
    int mByteOrder = 0;
    bool mExtendedMultiplexing = false;
    VMessageSignalAd* mMultiplexor = nullptr;
    std::string mMultiplexRanges;
    std::string mPreviousRangesText;
};

/// The same page for a sub-signal at its place in a message that carries its packet: everything
/// shown, nothing editable, nothing written. A database read from a file holds them in memory too.
class VSgbVirtMessageSignalDialog : public VSgbPropertyPage
{
public:
    enum : int {
        kTemplateId = VSgbMessageSignalDialog::kTemplateId,
        kMessageName = VSgbMessageSignalDialog::kMessageName,
        kSignalName = VSgbMessageSignalDialog::kSignalName,
        kStartBit = VSgbMessageSignalDialog::kStartBit,
        kMultiplexorType = VSgbMessageSignalDialog::kMultiplexorType,
        kValueLabel = VSgbMessageSignalDialog::kValueLabel,
        kMultiplexValue = VSgbMessageSignalDialog::kMultiplexValue,
    };

    /// Start bit: the packet signal's start bit in the message plus the sub-signal's offset.
    explicit VSgbVirtMessageSignalDialog(VSgbViewVirtMessageSignal& view);
    ~VSgbVirtMessageSignalDialog() override;

    int GetStartBit() const { return mStartBit; }
    wxTextCtrl* Edit(int id) const;
    wxChoice* TypeChoice() const;

protected:
    void CreateControls() override;
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX, bool full) override;

private:
    std::string mMessageName;
    std::string mSignalName;
    int mStartBit = 0;
    int mMultiplexorTypeIdx = VSgbMessageSignalDialog::kIdxSignal;
    int mMultiplexValue = 0;
    std::unique_ptr<VSgbViewVirtMessageSignal> mView;
};

} // namespace editor
