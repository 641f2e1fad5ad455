// The rows of the provider's 22 tables: one plain fixed-size record per table, holding one column
// status per column and then the column fields in column order, with the column lists that describe
// them, the initial values of a new row, the status operations and the bounded text transfer.
#pragma once

#include "platform/oledb/provider/columns.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace provider {

using platform::com::HRESULT;
using platform::oledb::DBACCESSORFLAGS;
using platform::oledb::DBBINDING;
using platform::oledb::DBCOLUMNFLAGS;
using platform::oledb::DBCOUNTITEM;
using platform::oledb::DBSTATUS;
using platform::oledb::DBTYPE;
using platform::oledb::ULONG;

/// One column: name, ordinal (from 1), flags, size in bytes, type, precision, scale and the offset of
/// its field in the row.
using VSigbaseColumn = platform::oledb::ProviderColumn;

/// The tables, in the order the TABLES schema lists them.
enum class VSigbaseTableId : int {
    Network,
    ControlUnit,
    EnvVar,
    Node,
    Message,
    Signal,
    MessageSignal,
    NetworkNode,
    ControlUnitNode,
    ControlUnitEnvVar,
    NodeRxSignal,
    AttrDef,
    AttrValue,
    Group,
    GroupObject,
    ObjectValueTable,
    ValueDescription,
    ValueTable,
    NodeTxMessage,
    AttrRelValue,
    GatewaySignal,
    MultiplexExt,
};
inline constexpr int kSigbaseTableCount = 22;

struct VSigbaseTableInfo
{
    VSigbaseTableId id;
    const char16_t* name;
    const char* description;
    std::span<const VSigbaseColumn> columns;
};

/// The 22 tables in order.
std::span<const VSigbaseTableInfo> SigbaseTables();
const VSigbaseTableInfo& SigbaseTable(VSigbaseTableId id);

/// Text transfer modes of GetSigbaseString.
enum VSigbaseTextMode : int {
    kTextPlain = 0, ///< copied as it stands
    kTextCrLf = 1, ///< LF becomes CR LF, CR is dropped
    kTextLf = 2, ///< CR is dropped
};

/// The invalid-number mark that a new row holds in its floating-point columns.
double InvalidNumberMark();
/// "<invalid>", the text of a new row's text columns.
inline constexpr char kInvalidText[] = "<invalid>";

/// Operations shared by every row type. Row holds `DBSTATUS mStatus[N]` as its first member; N is the
/// number of statuses (the column count, 7 for Sgb_AttributeRel_Value).
template <class Row, ULONG N> struct VSigbaseTableRowBase
{
    static constexpr ULONG kStatusCount = N;

    /// Stores the status of column colId (1..N); DBSTATUS_E_BADACCESSOR (1) and nothing stored for
    /// another id.
    DBSTATUS SetColStatus(ULONG colId, DBSTATUS status);
    /// The stored status of column colId, or DBSTATUS_E_BADACCESSOR for another id.
    DBSTATUS GetColStatus(ULONG colId) const;
    /// Sets every status; 0, or 1 when one could not be set.
    DBSTATUS SetAllColStatus(DBSTATUS status);
    /// The first status that is neither DBSTATUS_S_OK nor DBSTATUS_S_ISNULL, or 0.
    DBSTATUS GetColStatusSummary() const;

    /// Copies a library text into a text column (Part modes above). length is the character limit in
    /// mode 0 (the field holds length + 1 bytes) and the field size in modes 1 and 2. True when the
    /// whole text fitted; otherwise the text is cut, the column's status becomes
    /// DBSTATUS_S_TRUNCATED and an error record (lookup 14: column, length - 1, characters left out)
    /// is added. A null source gives the empty text.
    bool GetSigbaseString(char* destination, const char* source, std::size_t length, ULONG colId, int mode);

    /// The name of the column with that ordinal; "Column number not null!" for 0 and "Column not
    /// exists!" beyond the last.
    static const char16_t* GetColumnName(ULONG ordinal);

    /// Stores a consumer's value of sourceType into the column colIdx (from 0) of this row. A status
    /// other than DBSTATUS_S_OK stores the column type's empty value and stays. S_OK;
    /// DB_S_ERRORSOCCURRED for a text cut to the column (status DBSTATUS_S_TRUNCATED, record 14);
    /// DB_E_UNSUPPORTEDCONVERSION, nothing stored, for a refused pair or value (status and record
    /// 17, 18 or 19).
    HRESULT TransferData(ULONG colIdx, DBTYPE sourceType, const void* source, DBTYPE columnType,
        ULONG columnSize, void* destination, DBSTATUS& status);
    /// Fills the columns from a consumer's buffer, binding i feeding column i whatever its ordinal.
    /// DB_E_ERRORSOCCURRED with record 27 when the binding count is not the column count (row
    /// unchanged); E_INVALIDARG for missing bindings or data; else the first result of TransferData
    /// that is not S_OK (earlier columns keep their new values).
    HRESULT SetData(
        DBACCESSORFLAGS flags, DBCOUNTITEM bindingCount, const DBBINDING* bindings, const void* data);

protected:
    /// Every status DBSTATUS_S_DEFAULT; signed integer columns -1, unsigned 0, texts "<invalid>",
    /// floating-point columns the invalid-number mark.
    void InitRow();

private:
    /// Rows up to this size start as a copy of a prototype row.
    static constexpr std::size_t kPrototypeRowSize = 1024;
    /// The initial values of InitRow written into the bytes of a row.
    static void InitBytes(unsigned char* base);

    DBSTATUS* statuses() { return static_cast<Row*>(this)->mStatus; }
    const DBSTATUS* statuses() const { return static_cast<const Row*>(this)->mStatus; }
};

// Row types. Texts are single-byte, zero-terminated; sizes count the terminator.

struct VSigbaseTableRowNetwork : VSigbaseTableRowBase<VSigbaseTableRowNetwork, 5>
{
    static constexpr VSigbaseTableId kTable = VSigbaseTableId::Network;
    VSigbaseTableRowNetwork() { InitRow(); }
    std::int32_t DbId() const { return mDbId; }

    DBSTATUS mStatus[5];
    std::int32_t mDbId;
    char mName[257];
    char mComment[1025];
    std::int32_t mProtocol;
    std::int32_t mBaudrate;
    std::int32_t mProtocolKind = 0; ///< the frame-format mode; no column shows it
};

struct VSigbaseTableRowControlUnit : VSigbaseTableRowBase<VSigbaseTableRowControlUnit, 3>
{
    static constexpr VSigbaseTableId kTable = VSigbaseTableId::ControlUnit;
    VSigbaseTableRowControlUnit() { InitRow(); }
    std::int32_t DbId() const { return mDbId; }

    DBSTATUS mStatus[3];
    std::int32_t mDbId;
    char mName[257];
    char mComment[1025];
};

struct VSigbaseTableRowEnvVar : VSigbaseTableRowBase<VSigbaseTableRowEnvVar, 10>
{
    static constexpr VSigbaseTableId kTable = VSigbaseTableId::EnvVar;
    VSigbaseTableRowEnvVar() { InitRow(); }
    std::int32_t DbId() const { return mDbId; }

    DBSTATUS mStatus[10];
    std::int32_t mDbId;
    char mName[257];
    std::int32_t mType;
    char mUnit[257];
    double mMinimum;
    double mMaximum;
    double mStartupValue;
    std::int32_t mSize;
    std::int32_t mAccess;
    char mComment[1025];
};

struct VSigbaseTableRowNode : VSigbaseTableRowBase<VSigbaseTableRowNode, 4>
{
    static constexpr VSigbaseTableId kTable = VSigbaseTableId::Node;
    VSigbaseTableRowNode() { InitRow(); }
    std::int32_t DbId() const { return mDbId; }

    DBSTATUS mStatus[4];
    std::int32_t mDbId;
    char mName[257];
    std::uint32_t mNodeId;
    char mComment[1025];
};

struct VSigbaseTableRowMessage : VSigbaseTableRowBase<VSigbaseTableRowMessage, 9>
{
    static constexpr VSigbaseTableId kTable = VSigbaseTableId::Message;
    VSigbaseTableRowMessage() { InitRow(); }
    std::int32_t DbId() const { return mDbId; }

    DBSTATUS mStatus[9];
    std::int32_t mDbId;
    char mName[257];
    std::int32_t mMessageId;
    std::int32_t mMessageFormat;
    std::int32_t mDlc;
    std::int32_t mTransmissionType;
    std::int32_t mCycletime;
    std::int32_t mSender;
    char mComment[1025];
};

struct VSigbaseTableRowSignal : VSigbaseTableRowBase<VSigbaseTableRowSignal, 12>
{
    static constexpr VSigbaseTableId kTable = VSigbaseTableId::Signal;
    VSigbaseTableRowSignal() { InitRow(); }
    std::int32_t DbId() const { return mDbId; }

    DBSTATUS mStatus[12];
    std::int32_t mDbId;
    char mName[257];
    std::int32_t mBitsize;
    std::int32_t mByteorder;
    std::int32_t mValuetype;
    double mInitialvalue;
    double mFormulaFactor;
    double mFormulaOffset;
    double mMinimum;
    double mMaximum;
    char mUnit[257];
    char mComment[1025];
};

struct VSigbaseTableRowMessageSignal : VSigbaseTableRowBase<VSigbaseTableRowMessageSignal, 6>
{
    static constexpr VSigbaseTableId kTable = VSigbaseTableId::MessageSignal;
    VSigbaseTableRowMessageSignal() { InitRow(); }

    DBSTATUS mStatus[6];
    std::int32_t mMessage;
    std::int32_t mSignal;
    std::int32_t mOffset;
    std::int16_t mMultiplexorSignal;
    std::int16_t mMultiplexDependent;
    std::uint32_t mMultiplexorValue;
};

struct VSigbaseTableRowNetworkNode : VSigbaseTableRowBase<VSigbaseTableRowNetworkNode, 2>
{
    static constexpr VSigbaseTableId kTable = VSigbaseTableId::NetworkNode;
    VSigbaseTableRowNetworkNode() { InitRow(); }

    DBSTATUS mStatus[2];
    std::int32_t mNetwork;
    std::int32_t mNode;
};

struct VSigbaseTableRowControlUnitNode : VSigbaseTableRowBase<VSigbaseTableRowControlUnitNode, 2>
{
    static constexpr VSigbaseTableId kTable = VSigbaseTableId::ControlUnitNode;
    VSigbaseTableRowControlUnitNode() { InitRow(); }

    DBSTATUS mStatus[2];
    std::int32_t mEcu;
    std::int32_t mNode;
};

struct VSigbaseTableRowControlUnitEnvVar : VSigbaseTableRowBase<VSigbaseTableRowControlUnitEnvVar, 2>
{
    static constexpr VSigbaseTableId kTable = VSigbaseTableId::ControlUnitEnvVar;
    VSigbaseTableRowControlUnitEnvVar() { InitRow(); }

    DBSTATUS mStatus[2];
    std::int32_t mEcu;
    std::int32_t mEnvVar;
};

struct VSigbaseTableRowNodeRxSignal : VSigbaseTableRowBase<VSigbaseTableRowNodeRxSignal, 3>
{
    static constexpr VSigbaseTableId kTable = VSigbaseTableId::NodeRxSignal;
    VSigbaseTableRowNodeRxSignal() { InitRow(); }

    DBSTATUS mStatus[3];
    std::int32_t mNode;
    std::int32_t mMessage;
    std::int32_t mSignal;
};

struct VSigbaseTableRowAttrDef : VSigbaseTableRowBase<VSigbaseTableRowAttrDef, 11>
{
    static constexpr VSigbaseTableId kTable = VSigbaseTableId::AttrDef;
    VSigbaseTableRowAttrDef() { InitRow(); }
    std::int32_t DbId() const { return mDbId; }

    DBSTATUS mStatus[11];
    std::int32_t mDbId;
    char mName[257];
    std::int32_t mObjecttype;
    std::int32_t mValuetype;
    double mMinimum;
    double mMaximum;
    char mEnumvalues[257];
    double mDefaultNumber;
    char mDefaultString[256];
    std::int32_t mColumnIndex;
    char mComment[1025];
};

struct VSigbaseTableRowAttrValue : VSigbaseTableRowBase<VSigbaseTableRowAttrValue, 4>
{
    static constexpr VSigbaseTableId kTable = VSigbaseTableId::AttrValue;
    VSigbaseTableRowAttrValue() { InitRow(); }

    DBSTATUS mStatus[4];
    std::int32_t mObjectId;
    std::int32_t mAttributeDefinition;
    double mNumValue;
    char mStringValue[256];
};

struct VSigbaseTableRowGroup : VSigbaseTableRowBase<VSigbaseTableRowGroup, 5>
{
    static constexpr VSigbaseTableId kTable = VSigbaseTableId::Group;
    VSigbaseTableRowGroup() { InitRow(); }
    std::int32_t DbId() const { return mDbId; }

    DBSTATUS mStatus[5];
    std::int32_t mDbId;
    char mName[257];
    std::int32_t mObjectType;
    std::int32_t mGroupType;
    char mComment[1025];
};

struct VSigbaseTableRowGroupObject : VSigbaseTableRowBase<VSigbaseTableRowGroupObject, 8>
{
    static constexpr VSigbaseTableId kTable = VSigbaseTableId::GroupObject;
    VSigbaseTableRowGroupObject() { InitRow(); }

    DBSTATUS mStatus[8];
    std::int32_t mParentType;
    std::int32_t mParentDbId;
    std::int32_t mObjectType;
    std::int32_t mObjectDbId;
    std::int32_t mObjectDbId2;
    std::int32_t mOptObjectRef1;
    std::int32_t mOptObjectRef2;
    std::int32_t mOptObjectValue;
};

struct VSigbaseTableRowObjectValueTable : VSigbaseTableRowBase<VSigbaseTableRowObjectValueTable, 3>
{
    static constexpr VSigbaseTableId kTable = VSigbaseTableId::ObjectValueTable;
    VSigbaseTableRowObjectValueTable() { InitRow(); }

    DBSTATUS mStatus[3];
    std::int32_t mObjectType;
    std::int32_t mObjectDbId;
    std::int32_t mValuetable;
};

struct VSigbaseTableRowValueDescription : VSigbaseTableRowBase<VSigbaseTableRowValueDescription, 3>
{
    static constexpr VSigbaseTableId kTable = VSigbaseTableId::ValueDescription;
    VSigbaseTableRowValueDescription() { InitRow(); }

    DBSTATUS mStatus[3];
    std::int32_t mValuetable;
    std::int32_t mValue;
    char mValueDescription[256];
};

struct VSigbaseTableRowValueTable : VSigbaseTableRowBase<VSigbaseTableRowValueTable, 3>
{
    static constexpr VSigbaseTableId kTable = VSigbaseTableId::ValueTable;
    VSigbaseTableRowValueTable() { InitRow(); }
    std::int32_t DbId() const { return mDbId; }

    DBSTATUS mStatus[3];
    std::int32_t mDbId;
    char mName[257];
    char mComment[1025];
};

struct VSigbaseTableRowNodeTxMessage : VSigbaseTableRowBase<VSigbaseTableRowNodeTxMessage, 2>
{
    static constexpr VSigbaseTableId kTable = VSigbaseTableId::NodeTxMessage;
    VSigbaseTableRowNodeTxMessage() { InitRow(); }

    DBSTATUS mStatus[2];
    std::int32_t mNode;
    std::int32_t mMessage;
};

struct VSigbaseTableRowAttrRelValue : VSigbaseTableRowBase<VSigbaseTableRowAttrRelValue, 7>
{
    static constexpr VSigbaseTableId kTable = VSigbaseTableId::AttrRelValue;
    VSigbaseTableRowAttrRelValue() { InitRow(); }

    DBSTATUS mStatus[7]; ///< the seventh belongs to mRelation, which is no column
    std::int32_t mObjectId;
    std::int32_t mAttributeDefinition;
    double mNumValue;
    char mStringValue[256];
    std::int32_t mOptObjectId1;
    std::int32_t mOptObjectId2;
    std::int32_t mRelation = 0;
};

struct VSigbaseTableRowGatewaySignal : VSigbaseTableRowBase<VSigbaseTableRowGatewaySignal, 13>
{
    static constexpr VSigbaseTableId kTable = VSigbaseTableId::GatewaySignal;
    VSigbaseTableRowGatewaySignal() { InitRow(); }
    std::int32_t DbId() const { return mDbId; }

    DBSTATUS mStatus[13];
    std::int32_t mDbId;
    std::int32_t mVehicle;
    std::int32_t mDestSignal;
    std::int32_t mDestNetwork;
    std::int32_t mDestMessage;
    std::int32_t mDestTxNode;
    std::int32_t mGatewayEcu;
    std::int32_t mSrcSignal;
    std::int32_t mSrcNetwork;
    std::int32_t mSrcMessage;
    std::int32_t mSrcRxNode;
    char mComment[1025];
    std::int32_t mReservedId;
};

struct VSigbaseTableRowMultiplexExt : VSigbaseTableRowBase<VSigbaseTableRowMultiplexExt, 4>
{
    static constexpr VSigbaseTableId kTable = VSigbaseTableId::MultiplexExt;
    VSigbaseTableRowMultiplexExt() { InitRow(); }

    DBSTATUS mStatus[4];
    std::int32_t mMessage;
    std::int32_t mSignal;
    std::int32_t mMultiplexorSignal;
    char mMultiplexorValues[513];
};

} // namespace provider

#include "provider/internal/table_row_base.inl"
