// The message-signal adapter: one signal mapped into one message at a start bit, with its multiplexing
// role; start bit forms, the layout checks of a message and the free position of a new mapping.
#pragma once

#include "editor/data/data_ad_templates.h"
#include "editor/data/pointer_list.h"
#include "editor/data/row_records.h"

#include <vector>

namespace editor {

class VSgbRowsetMessageSignal;
class VMessageAd;
class VSignalAd;
class VMultiplexExtAd;
class VNodeRxSignalAd;

/// A bit index reflected within its byte: (x / 8) * 8 + 7 - x % 8.
int ReflectBit(int bit);
/// The displayed start bit of a stored one and back, by byte order (1 Motorola), length and DLC under the
/// MotSigDisplayFormat and IntelSigDisplayFormat settings.
int DisplayedStartBit(int stored, int byteOrder, int length, int dlc);
int StoredStartBit(int displayed, int byteOrder, int length, int dlc);
/// The stored start bit of a mapping whose signal turns from `oldOrder` to the other byte order and
/// from `oldLength` to `newLength` bits: a signal inside one byte keeps its lowest bit, and so its
/// bits while it stays inside that byte; any other keeps its bytes, its start mirrored within its
/// byte. A negative start stays as it is.
int StartBitForOtherByteOrder(int stored, int oldOrder, int oldLength, int newLength);

/// The bytes the mappings reach into: the end bit of the last one over 8, plus 1; 0 for none.
int BytesUsedByMappings(const std::vector<VMessageSignalAd*>& mappings);
/// Judges a DLC below the `needed` bytes a message's placed signals reach into: with the automatic
/// DLC adjustment on and its question (asked once a run) answered Yes, `dlc` becomes `needed` and
/// the result is empty; otherwise code 290 with the message's name and `needed` refuses it. A DLC
/// that holds the signals is left alone (empty result).
VValidationResult JudgeDlcBelowSignals(const std::string& messageName, int needed, int& dlc);

/// The reception after this one in its mapping's chain, or null.
VNodeRxSignalAd* NextRxSignalOfMapping(const VNodeRxSignalAd* relation);

/// A forward range over a mapping's chain of receptions.
class VRxSignalChain
{
public:
    class iterator
    {
    public:
        explicit iterator(VNodeRxSignalAd* at)
            : mAt(at)
        {
        }
        VNodeRxSignalAd* operator*() const { return mAt; }
        iterator& operator++()
        {
            mAt = NextRxSignalOfMapping(mAt);
            return *this;
        }
        bool operator!=(const iterator& other) const { return mAt != other.mAt; }

    private:
        VNodeRxSignalAd* mAt;
    };
    explicit VRxSignalChain(VNodeRxSignalAd* first)
        : mFirst(first)
    {
    }
    iterator begin() const { return iterator(mFirst); }
    iterator end() const { return iterator(nullptr); }
    bool empty() const { return mFirst == nullptr; }

private:
    VNodeRxSignalAd* mFirst;
};

class VMessageSignalAd : public VDataAdRelImp<VMessageSignal, VSgbRowsetMessageSignal, 9>
{
    using Base = VDataAdRelImp<VMessageSignal, VSgbRowsetMessageSignal, 9>;

public:
    /// A new mapping at stored bit 0, no multiplexing; holds a reference on both adapters.
    VMessageSignalAd(
        VMessageAd& message, VSignalAd& signal, VSgbRowsetMessageSignal* rowset, VSgbDatabase& database);
    VMessageSignalAd(const VMessageSignal& row, VMessageAd& message, VSignalAd& signal,
        VSgbRowsetMessageSignal* rowset, VSgbDatabase& database);
    VMessageSignalAd(const VMessageSignalAd& other);
    ~VMessageSignalAd() noexcept(false) override;

    /// Start bit, flags and multiplex value with their statuses, attributes and multiplexing links.
    VMessageSignalAd& operator=(const VMessageSignalAd& other);
    bool IsEqual(const VMessageSignalAd& other) const;
    bool operator==(const VMessageSignalAd& other) const { return IsEqual(other); }

    std::string GetName() const override;
    std::string GetOwnerName() const override;
    std::string GetQualifiedName() const override;
    std::string GetDisplayName() const override;
    const VSgbKey* GetDbID() const override { return &mRow.message; }
    const VSgbKey* GetOptID1() const override { return &mRow.signal; }
    const VSgbKey* GetOptID2() const override { return &NullKey(); }
    bool IsRelation() const override { return true; }
    VValidationResultSet Validate(VSgbDatabase& database) override;

    VMessageAd& GetMessageAd() const { return *mMessage; }
    VSignalAd& GetSignalAd() const { return *mSignal; }
    int GetStartBit() const;
    int GetLinearStartBit() const;
    int GetEndBit() const;
    int GetMultiplexValue() const { return mRow.multiplexorValue.value; }
    bool IsMultiplexedSignal() const
    {
        return mRow.multiplexDependent.value == 1 && mRow.multiplexDependent.status == DBSTATUS_S_OK;
    }
    bool IsMultiplexor() const;
    VMultiplexExtAd* GetMultiplexExtAd() const;
    /// The multiplexor of this message signal, or null.
    VMessageSignalAd* GetMultiplexor() const;
    bool HasUniqueMultiplexor() const;

    /// CheckMessageSignalLayout at the displayed start; stored below 120.
    VValidationResultSet SetOffset(int displayed, VSgbDatabase& database);
    VValidationResultSet SetStoredStartBit(int stored);
    void SetStoredStartBitUnchecked(int stored) { mRow.offset.Set(stored, DBSTATUS_S_OK); }
    void SetLinearStartBit(int position);
    void SetMultiplexor(bool on);
    void SetMultiplexed(bool on);
    void SetMultiplexValue(int value) { mRow.multiplexorValue.Set(value, DBSTATUS_S_OK); }

    /// 28 for a signal of 2 to 7 bits that crosses a byte.
    int CheckWithinByte() const;
    /// 27 for a signal of 8 bits or more off its byte (16-bit) grid.
    int CheckByteAligned() const;

    // Links kept by the database.
    void SetMultiplexExtAd(VMultiplexExtAd* row) { mMultiplexExt = row; }
    void AddMultiplexorExtAd(VMultiplexExtAd* row)
    {
        if (row)
            mMultiplexorOf.push_back(row);
    }
    void ClearMultiplexLinks()
    {
        mMultiplexExt = nullptr;
        mMultiplexorOf.clear();
    }
    /// The node receptions (base objects) of this mapping in the order added, kept by the database
    /// and chained through the receptions themselves; not counted.
    /// The database makes the receptions it read but did not make yet first (so do the three below).
    VRxSignalChain GetRxSignals() const;
    void AddRxSignal(VNodeRxSignalAd* relation);
    void RemoveRxSignal(const VNodeRxSignalAd* relation);
    void ClearRxSignals();
    /// The multiplexing view text ("Multiplexing/Group").
    std::string GetMultiplexingText() const;

private:
    VMessageAd* mMessage;
    VSignalAd* mSignal;
    VMultiplexExtAd* mMultiplexExt = nullptr;
    VPointerList<VMultiplexExtAd> mMultiplexorOf;
    VNodeRxSignalAd* mFirstRx = nullptr;
    VNodeRxSignalAd* mLastRx = nullptr;
};

/// The layout checks at a displayed start bit: negative positions (62, 63), the frame type's payload
/// (64), the DLC (59, 60, 61) and overlaps (65).
void CheckMessageSignalLayout(VValidationResultSet& result, int displayed,
    const VMessageSignalAd& messageSignal, VSgbDatabase& database);
/// 65 against the other message signals of the message.
void CheckOverlap(VValidationResultSet& result, int displayed, const VMessageSignalAd& messageSignal,
    VSgbDatabase& database);
void CheckOverlapWith(VValidationResultSet& result, int displayed, const VMessageSignalAd& messageSignal,
    const std::vector<VMessageSignalAd*>& others);
/// The layout findings (59 to 65) that the signal's placements would have with the edited copy's
/// length, byte order and value type and do not have now, each once, in placement order; empty when
/// the edit changes none of the three. The signal's row is the edited one only while they are found.
std::vector<VValidationResult> NewLayoutFindings(VSignalAd& signal, const VSignalAd& edited);
/// The first displayed start bit where the mapping fits (list null: the message's own message signals).
int FindFreeStartBit(const VMessageSignalAd& messageSignal, const std::vector<VMessageSignalAd*>* others,
    bool keepWithinByte, bool align);

} // namespace editor
