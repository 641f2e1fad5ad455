// The message adapter and the message rules: identifier formats by protocol kind, identifier and DLC
// checks, uniqueness of full identifiers, cycle time and transmission type from the row or (in
// attribute mode) from the plug-ins and attributes, network-management messages and frame formats.
#pragma once

#include "editor/data/data_ad_templates.h"
#include "editor/data/row_records.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace editor {

class VSgbRowsetMessage;
class VMessageSignalAd;
class VNetworkAd;

// The identifier formats.
std::int64_t GetMaxCanId(int format);
/// 0x1000000 for 12, 1 for 16, else 0.
std::int64_t GetMinCanId(int format);
std::int32_t GetMaxDlc(int format);
int GetIdErrorCode(int format);
/// Bit 31 for the extended formats 1, 3, 5, 9, 15; format 8 also moves the id's low 18 bits to 13-30.
std::uint32_t MakeFullCanId(std::int32_t id, int format);
/// 0 to 8, 12, 16, 20, 24, 32, 48, 64.
bool IsValidFdDlc(int dlc);
/// The identifier's range for its format, and with a saving provider its uniqueness (139 naming the
/// other message).
VValidationResult CheckMessageId(std::int32_t id, int format, const VSgbKey& ownKey, VSgbDatabase& database);

/// While it lives, CheckMessageId finds the database's other messages by full identifier in an index
/// made once instead of walking every message; the same message is named as by the walk. The
/// messages and their identifiers must not change meanwhile. Scopes nest; one thread only.
class VMessageIdIndexScope
{
public:
    explicit VMessageIdIndexScope(VSgbDatabase& database);
    ~VMessageIdIndexScope();
    VMessageIdIndexScope(const VMessageIdIndexScope&) = delete;
    VMessageIdIndexScope& operator=(const VMessageIdIndexScope&) = delete;

    struct Index;

private:
    Index* mIndex;
    Index* mOuter;
};
VValidationResult CheckDlc(int dlc, int format);
/// 145 below 0.
int CheckCycleTime(int cycleTime);
/// 11 for -1, 0 for 0..16, else 5.
int CheckIdFormat(int format);
/// Attribute mode 0; else 10 for 0, 0 for 1..5, 5 otherwise.
int CheckTxType(int txType);
/// 45 for a null sender.
int CheckTransmitterKey(const VSgbKey& sender);
/// The strict identifier rules; 188 over the MessageNameLen setting when limited.
int CheckMessageName(const std::string& name, bool limitLength);

class VMessageAd : public VDataAdEntityImp<VMessage, VSgbRowsetMessage, 8>
{
    using Base = VDataAdEntityImp<VMessage, VSgbRowsetMessage, 8>;

public:
    /// A new message of the global protocol kind.
    VMessageAd(VSgbRowsetMessage* rowset, VSgbDatabase& database);
    VMessageAd(const VMessage& row, VSgbRowsetMessage* rowset, VSgbDatabase& database);
    /// The copy's signal list starts empty.
    VMessageAd(const VMessageAd& other);
    ~VMessageAd() noexcept(false) override = default;

    VMessageAd& operator=(const VMessageAd& other);
    bool IsEqual(const VMessageAd& other) const;
    bool operator==(const VMessageAd& other) const { return IsEqual(other); }

    std::string GetDisplayName() const override;
    VValidationResultSet SetName(const std::string& name) override;
    using VDataAdRoot::ValidateChecked;
    void ValidateChecked(VValidationResultSet& result, VSgbDatabase& database, const std::set<int>& skipped);
    VValidationResultSet Validate(VSgbDatabase& database) override;
    /// Passes a change on to the transmitting node (its networks and control units); none without one.
    void MarkModified(VSgbDatabase& database) override;

    std::int32_t GetCanId() const { return mRow.messageId.value; }
    int GetDlc() const { return mRow.dlc.value; }
    int GetIdFormat() const;
    std::uint32_t GetFullCanId() const { return MakeFullCanId(GetCanId(), mRow.messageFormat.value); }
    int GetCycleTime() const;
    /// Whether GetCycleTime has a source: attribute mode, or a cycle time stored in the row (a file
    /// read leaves the row's empty, and so does a new message of a file that cannot keep one).
    bool HasCycleTime() const;
    /// Where the database keeps no cycle time of the message: the one its cycle-time attribute
    /// (GenMsgCycleTime) gives, in decimal; the definition's default, which the message inherits,
    /// marked with "*" as attribute defaults are. Empty without a number definition of that name.
    std::string GetAttributeCycleTimeText() const;
    /// source (may be null): 0 row, 1 plug-in, 2 attribute.
    int GetTxType(int* source = nullptr) const;
    /// Whether GetTxType has a source, as HasCycleTime for the transmission type.
    bool HasTxType() const;
    std::string GetTxMethodText() const;
    std::string GetTransmissionText() const;
    /// The transmission as lists show it: GetTransmissionText with a source, else the text of
    /// "Unspecified".
    std::string GetKeptTransmissionText() const;
    int GetPriority() const;
    /// 146 unless 0..7; formats 3 and 8 store the priority attribute.
    VValidationResult SetPriority(const int& priority);
    /// The name when CompareMessages is 1, else the identifier in the number format.
    std::string GetCompareKey() const;
    /// The first message signal whose signal has the signal's key, or null.
    VMessageSignalAd* FindMessageSignal(const VDataAdRoot& signal) const;
    bool IsFdFrame() const;
    bool IsDiagnostic() const;
    bool IsNetworkInitialization() const;
    bool IsTpMessage(const VNetworkAd& network) const;
    VDataAdRoot* GetTransmitterAd(VSgbDatabase& database) const;
    bool IsTransmitter(const VDataAdRoot& node) const { return *node.GetDbID() == mRow.sender; }
    std::string GetCaption() const;
    bool IsNmMessage(const VNetworkAd& network) const;
    bool IsFormatCompatible(int protocolType, const std::string& protocolText) const;
    /// 33 with the format and protocol texts when the one network's protocol does not take the format.
    VValidationResult CheckFrameFormat(VSgbDatabase& database) const;
    /// 29 when the message holds Intel and Motorola signals longer than one bit.
    int CheckByteOrderMix() const;
    /// One 67 per signal name mapped more than once.
    void CheckDuplicateSignalNames(VValidationResultSet& result) const;

    VValidationResult SetCanId(std::int32_t id, VSgbDatabase& database);
    VValidationResult SetIdFormat(int format);
    VValidationResult SetDlc(int dlc);
    VValidationResult SetCycleTime(int cycleTime);
    VValidationResult SetTxType(int txType);
    VValidationResult SetTransmitter(const VDataAdRoot* node);
    void SetRow(const VMessage& row) { mRow = row; }

    void AddMessageSignal(VMessageSignalAd* messageSignal) { mMessageSignals.push_back(messageSignal); }
    void RemoveMessageSignal(VMessageSignalAd* messageSignal);
    const std::vector<VMessageSignalAd*>& GetMessageSignals() const { return mMessageSignals; }

private:
    /// The numeric value of the message's attribute of that name (message definitions), or initial.
    double MessageAttributeNumber(const std::string& name, double initial) const;
    /// Sets the number of the message's value of the definition (a copy of its own, or a new one when
    /// it differs from the default).
    void StoreAttributeNumber(VAttrDefAd& definition, double number);

    std::vector<VMessageSignalAd*> mMessageSignals; ///< not owned, not counted
};

} // namespace editor
