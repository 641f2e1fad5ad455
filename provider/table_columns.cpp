// The 22 tables with their descriptions and column lists.
#include "provider/table_rows.h"

#include <bit>

namespace provider {

using namespace platform::oledb;

namespace {

// W and F are the OLE DB column flags that the lists below combine. A column without W is reported
// as not writable. For text, F also decides the precision and scale that column() fills in.
constexpr DBCOLUMNFLAGS W = DBCOLUMNFLAGS_WRITE;
constexpr DBCOLUMNFLAGS F = DBCOLUMNFLAGS_ISFIXEDLENGTH;

// Builds one column descriptor at compile time. Size and offset come from the row field through
// SGB_COLUMN, so they follow when a field is resized or moved; ordinal, flags and type are written
// by hand and must be kept in step with the field. For example, Name of Sgb_Network is DBTYPE_STR
// with F set and gets 0 for precision and scale, Comment lacks F and gets 255, and Baudrate, being
// DBTYPE_I4, gets 0.
constexpr VSigbaseColumn column(const char16_t* name, ULONG ordinal, DBCOLUMNFLAGS flags, std::size_t size,
    DBTYPE type, std::size_t offset)
{
    // Variable-length text columns report 255 for precision and scale.
    const std::uint8_t p = (type == DBTYPE_STR && !(flags & F)) ? 255 : 0;
    // The cast is needed because brace initialization rejects an implicit narrowing from size_t to
    // ULONG. The values are positional and must follow the member order of VSigbaseColumn; p
    // stands twice because precision and scale are the same.
    return { name, ordinal, flags, static_cast<ULONG>(size), type, p, p, offset };
}

// A column bound to a row field: the size is the field's.
#define SGB_COLUMN(Row, member, name, ordinal, flags, type)                                                  \
    column(u##name, ordinal, flags, sizeof(Row::member), type, offsetof(Row, member))

using Net = VSigbaseTableRowNetwork;
// In this list and the ones below, ordinals start at 1 and rise by one in array order, so the
// column with ordinal n is entry n - 1. Ordinal 0 is left out, as OLE DB reserves it for the
// bookmark column. Protocol and Baudrate lack W and are reported as read-only.
constexpr VSigbaseColumn networkColumns[] = {
    SGB_COLUMN(Net, mDbId, "DB_ID", 1, W | F, DBTYPE_I4),
    SGB_COLUMN(Net, mName, "Name", 2, W | F, DBTYPE_STR),
    SGB_COLUMN(Net, mComment, "Comment", 3, W, DBTYPE_STR),
    SGB_COLUMN(Net, mProtocol, "Protocol", 4, F, DBTYPE_I4),
    SGB_COLUMN(Net, mBaudrate, "Baudrate", 5, F, DBTYPE_I4),
};

using Ecu = VSigbaseTableRowControlUnit;
// Comment has neither flag here, unlike the writable Comment of Sgb_Network. It still counts as
// variable-length, since F is clear, and so reports 255 for precision and scale.
constexpr VSigbaseColumn controlUnitColumns[] = {
    SGB_COLUMN(Ecu, mDbId, "DB_ID", 1, W | F, DBTYPE_I4),
    SGB_COLUMN(Ecu, mName, "Name", 2, W | F, DBTYPE_STR),
    SGB_COLUMN(Ecu, mComment, "Comment", 3, 0, DBTYPE_STR),
};

using Ev = VSigbaseTableRowEnvVar;
// Unit is text but carries F, so its precision and scale are 0 like those of the numbers; Comment
// is the only variable-length column. The limits and the start value are DBTYPE_R8 whatever Type
// says, so whole numbers also pass through a double.
constexpr VSigbaseColumn envVarColumns[] = {
    SGB_COLUMN(Ev, mDbId, "DB_ID", 1, W | F, DBTYPE_I4),
    SGB_COLUMN(Ev, mName, "Name", 2, W | F, DBTYPE_STR),
    SGB_COLUMN(Ev, mType, "Type", 3, W | F, DBTYPE_I4),
    SGB_COLUMN(Ev, mUnit, "Unit", 4, W | F, DBTYPE_STR),
    SGB_COLUMN(Ev, mMinimum, "Minimum", 5, W | F, DBTYPE_R8),
    SGB_COLUMN(Ev, mMaximum, "Maximum", 6, W | F, DBTYPE_R8),
    SGB_COLUMN(Ev, mStartupValue, "Startup_Value", 7, W | F, DBTYPE_R8),
    SGB_COLUMN(Ev, mSize, "Size", 8, W | F, DBTYPE_I4),
    SGB_COLUMN(Ev, mAccess, "Access", 9, W | F, DBTYPE_I4),
    SGB_COLUMN(Ev, mComment, "Comment", 10, W, DBTYPE_STR),
};

using Nd = VSigbaseTableRowNode;
constexpr VSigbaseColumn nodeColumns[] = {
    SGB_COLUMN(Nd, mDbId, "DB_ID", 1, W | F, DBTYPE_I4),
    SGB_COLUMN(Nd, mName, "Name", 2, W | F, DBTYPE_STR),
    SGB_COLUMN(Nd, mNodeId, "Node_ID", 3, F, DBTYPE_UI4),
    SGB_COLUMN(Nd, mComment, "Comment", 4, W, DBTYPE_STR),
};

using Msg = VSigbaseTableRowMessage;
// Message_ID is signed: a value with bit 31 set, such as 0x80000001, reads as -2147483647 through
// DBTYPE_I4. Transmission_Type and Cycletime are the two columns without W.
constexpr VSigbaseColumn messageColumns[] = {
    SGB_COLUMN(Msg, mDbId, "DB_ID", 1, W | F, DBTYPE_I4),
    SGB_COLUMN(Msg, mName, "Name", 2, W | F, DBTYPE_STR),
    SGB_COLUMN(Msg, mMessageId, "Message_ID", 3, W | F, DBTYPE_I4),
    SGB_COLUMN(Msg, mMessageFormat, "Message_Format", 4, W | F, DBTYPE_I4),
    SGB_COLUMN(Msg, mDlc, "DLC", 5, W | F, DBTYPE_I4),
    SGB_COLUMN(Msg, mTransmissionType, "Transmission_Type", 6, F, DBTYPE_I4),
    SGB_COLUMN(Msg, mCycletime, "Cycletime", 7, F, DBTYPE_I4),
    SGB_COLUMN(Msg, mSender, "Sender", 8, W | F, DBTYPE_I4),
    SGB_COLUMN(Msg, mComment, "Comment", 9, W, DBTYPE_STR),
};

using Sig = VSigbaseTableRowSignal;
constexpr VSigbaseColumn signalColumns[] = {
    SGB_COLUMN(Sig, mDbId, "DB_ID", 1, W | F, DBTYPE_I4),
    SGB_COLUMN(Sig, mName, "Name", 2, W | F, DBTYPE_STR),
    SGB_COLUMN(Sig, mBitsize, "Bitsize", 3, W | F, DBTYPE_I4),
    SGB_COLUMN(Sig, mByteorder, "Byteorder", 4, W | F, DBTYPE_I4),
    SGB_COLUMN(Sig, mValuetype, "Valuetype", 5, W | F, DBTYPE_I4),
    SGB_COLUMN(Sig, mInitialvalue, "Initialvalue", 6, F, DBTYPE_R8),
    SGB_COLUMN(Sig, mFormulaFactor, "Formula_Factor", 7, W | F, DBTYPE_R8),
    SGB_COLUMN(Sig, mFormulaOffset, "Formula_Offset", 8, W | F, DBTYPE_R8),
    SGB_COLUMN(Sig, mMinimum, "Minimum", 9, W | F, DBTYPE_R8),
    SGB_COLUMN(Sig, mMaximum, "Maximum", 10, W | F, DBTYPE_R8),
    SGB_COLUMN(Sig, mUnit, "Unit", 11, W | F, DBTYPE_STR),
    SGB_COLUMN(Sig, mComment, "Comment", 12, W, DBTYPE_STR),
};

using MsgSig = VSigbaseTableRowMessageSignal;
// This relation has no DB_ID column, so code that handles every table cannot take ordinal 1 for a
// row id: here it is Message. Both DBTYPE_I2 columns need row fields that are two bytes wide,
// because the reported size is taken from the field.
constexpr VSigbaseColumn messageSignalColumns[] = {
    SGB_COLUMN(MsgSig, mMessage, "Message", 1, W | F, DBTYPE_I4),
    SGB_COLUMN(MsgSig, mSignal, "Signal", 2, W | F, DBTYPE_I4),
    SGB_COLUMN(MsgSig, mOffset, "Offset", 3, W | F, DBTYPE_I4),
    SGB_COLUMN(MsgSig, mMultiplexorSignal, "Multiplexor_Signal", 4, W | F, DBTYPE_I2),
    SGB_COLUMN(MsgSig, mMultiplexDependent, "Multiplex_Dependent", 5, W | F, DBTYPE_I2),
    SGB_COLUMN(MsgSig, mMultiplexorValue, "Multiplexor_Value", 6, W | F, DBTYPE_UI4),
};

using NetNd = VSigbaseTableRowNetworkNode;
constexpr VSigbaseColumn networkNodeColumns[] = {
    SGB_COLUMN(NetNd, mNetwork, "Network", 1, W | F, DBTYPE_I4),
    SGB_COLUMN(NetNd, mNode, "Node", 2, W | F, DBTYPE_I4),
};

using EcuNd = VSigbaseTableRowControlUnitNode;
constexpr VSigbaseColumn controlUnitNodeColumns[] = {
    SGB_COLUMN(EcuNd, mEcu, "ECU", 1, W | F, DBTYPE_I4),
    SGB_COLUMN(EcuNd, mNode, "Node", 2, W | F, DBTYPE_I4),
};

using EcuEv = VSigbaseTableRowControlUnitEnvVar;
constexpr VSigbaseColumn controlUnitEnvVarColumns[] = {
    SGB_COLUMN(EcuEv, mEcu, "ECU", 1, W | F, DBTYPE_I4),
    SGB_COLUMN(EcuEv, mEnvVar, "EnvVar", 2, W | F, DBTYPE_I4),
};

using NdRx = VSigbaseTableRowNodeRxSignal;
constexpr VSigbaseColumn nodeRxSignalColumns[] = {
    SGB_COLUMN(NdRx, mNode, "Node", 1, W | F, DBTYPE_I4),
    SGB_COLUMN(NdRx, mMessage, "Message", 2, W | F, DBTYPE_I4),
    SGB_COLUMN(NdRx, mSignal, "Signal", 3, W | F, DBTYPE_I4),
};

using Def = VSigbaseTableRowAttrDef;
// Default_Number and Default_String are separate columns, so a row has room for both whatever its
// Valuetype. Enumvalues and Default_String carry F, which leaves Comment as the one text column
// that reports 255; Column_Index is the one column without W.
constexpr VSigbaseColumn attrDefColumns[] = {
    SGB_COLUMN(Def, mDbId, "DB_ID", 1, W | F, DBTYPE_I4),
    SGB_COLUMN(Def, mName, "Name", 2, W | F, DBTYPE_STR),
    SGB_COLUMN(Def, mObjecttype, "Objecttype", 3, W | F, DBTYPE_I4),
    SGB_COLUMN(Def, mValuetype, "Valuetype", 4, W | F, DBTYPE_I4),
    SGB_COLUMN(Def, mMinimum, "Minimum", 5, W | F, DBTYPE_R8),
    SGB_COLUMN(Def, mMaximum, "Maximum", 6, W | F, DBTYPE_R8),
    SGB_COLUMN(Def, mEnumvalues, "Enumvalues", 7, W | F, DBTYPE_STR),
    SGB_COLUMN(Def, mDefaultNumber, "Default_Number", 8, W | F, DBTYPE_R8),
    SGB_COLUMN(Def, mDefaultString, "Default_String", 9, W | F, DBTYPE_STR),
    SGB_COLUMN(Def, mColumnIndex, "Column_Index", 10, F, DBTYPE_I4),
    SGB_COLUMN(Def, mComment, "Comment", 11, W, DBTYPE_STR),
};

using Val = VSigbaseTableRowAttrValue;
// String_Value carries F here but not in Sgb_AttributeRel_Value, so the same column name reports
// precision 0 in this table and 255 in that one. Code that treats both must go by the flags, not
// the name.
constexpr VSigbaseColumn attrValueColumns[] = {
    SGB_COLUMN(Val, mObjectId, "Object_ID", 1, W | F, DBTYPE_I4),
    SGB_COLUMN(Val, mAttributeDefinition, "Attribute_Definition", 2, W | F, DBTYPE_I4),
    SGB_COLUMN(Val, mNumValue, "Num_Value", 3, W | F, DBTYPE_R8),
    SGB_COLUMN(Val, mStringValue, "String_Value", 4, W | F, DBTYPE_STR),
};

using Grp = VSigbaseTableRowGroup;
constexpr VSigbaseColumn groupColumns[] = {
    SGB_COLUMN(Grp, mDbId, "DB_ID", 1, W | F, DBTYPE_I4),
    SGB_COLUMN(Grp, mName, "Name", 2, W | F, DBTYPE_STR),
    SGB_COLUMN(Grp, mObjectType, "Object_Type", 3, W | F, DBTYPE_I4),
    SGB_COLUMN(Grp, mGroupType, "Group_Type", 4, W | F, DBTYPE_I4),
    SGB_COLUMN(Grp, mComment, "Comment", 5, W, DBTYPE_STR),
};

using GrpObj = VSigbaseTableRowGroupObject;
constexpr VSigbaseColumn groupObjectColumns[] = {
    SGB_COLUMN(GrpObj, mParentType, "Parent_Type", 1, W | F, DBTYPE_I4),
    SGB_COLUMN(GrpObj, mParentDbId, "Parent_DB_ID", 2, W | F, DBTYPE_I4),
    SGB_COLUMN(GrpObj, mObjectType, "Object_Type", 3, W | F, DBTYPE_I4),
    SGB_COLUMN(GrpObj, mObjectDbId, "Object_DB_ID", 4, W | F, DBTYPE_I4),
    SGB_COLUMN(GrpObj, mObjectDbId2, "Object_DB_ID_2", 5, W | F, DBTYPE_I4),
    SGB_COLUMN(GrpObj, mOptObjectRef1, "Opt_Object_Ref_1", 6, W | F, DBTYPE_I4),
    SGB_COLUMN(GrpObj, mOptObjectRef2, "Opt_Object_Ref_2", 7, W | F, DBTYPE_I4),
    SGB_COLUMN(GrpObj, mOptObjectValue, "Opt_Object_Value", 8, W | F, DBTYPE_I4),
};

using ObjVt = VSigbaseTableRowObjectValueTable;
constexpr VSigbaseColumn objectValueTableColumns[] = {
    SGB_COLUMN(ObjVt, mObjectType, "Object_Type", 1, W | F, DBTYPE_I4),
    SGB_COLUMN(ObjVt, mObjectDbId, "Object_DB_ID", 2, W | F, DBTYPE_I4),
    SGB_COLUMN(ObjVt, mValuetable, "Valuetable", 3, W | F, DBTYPE_I4),
};

using VDesc = VSigbaseTableRowValueDescription;
constexpr VSigbaseColumn valueDescriptionColumns[] = {
    SGB_COLUMN(VDesc, mValuetable, "Valuetable", 1, W | F, DBTYPE_I4),
    SGB_COLUMN(VDesc, mValue, "Value", 2, W | F, DBTYPE_I4),
    SGB_COLUMN(VDesc, mValueDescription, "Value_Description", 3, W | F, DBTYPE_STR),
};

using VTab = VSigbaseTableRowValueTable;
constexpr VSigbaseColumn valueTableColumns[] = {
    SGB_COLUMN(VTab, mDbId, "DB_ID", 1, W | F, DBTYPE_I4),
    SGB_COLUMN(VTab, mName, "Name", 2, W | F, DBTYPE_STR),
    SGB_COLUMN(VTab, mComment, "Comment", 3, 0, DBTYPE_STR),
};

using NdTx = VSigbaseTableRowNodeTxMessage;
constexpr VSigbaseColumn nodeTxMessageColumns[] = {
    SGB_COLUMN(NdTx, mNode, "Node", 1, W | F, DBTYPE_I4),
    SGB_COLUMN(NdTx, mMessage, "Message", 2, W | F, DBTYPE_I4),
};

using RelVal = VSigbaseTableRowAttrRelValue;
constexpr VSigbaseColumn attrRelValueColumns[] = {
    SGB_COLUMN(RelVal, mObjectId, "Object_ID", 1, W | F, DBTYPE_I4),
    SGB_COLUMN(RelVal, mAttributeDefinition, "Attribute_Definition", 2, W | F, DBTYPE_I4),
    SGB_COLUMN(RelVal, mNumValue, "Num_Value", 3, W | F, DBTYPE_R8),
    SGB_COLUMN(RelVal, mStringValue, "String_Value", 4, W, DBTYPE_STR),
    SGB_COLUMN(RelVal, mOptObjectId1, "Opt_Object_ID_1", 5, W | F, DBTYPE_I4),
    SGB_COLUMN(RelVal, mOptObjectId2, "Opt_Object_ID_2", 6, W | F, DBTYPE_I4),
};

using Gw = VSigbaseTableRowGatewaySignal;
// Comment is not the last column here: Reserved_ID follows it with ordinal 13. Code must find
// Comment by its name or its ordinal 12, not by taking the end of the list.
constexpr VSigbaseColumn gatewaySignalColumns[] = {
    SGB_COLUMN(Gw, mDbId, "DB_ID", 1, W | F, DBTYPE_I4),
    SGB_COLUMN(Gw, mVehicle, "Vehicle", 2, W | F, DBTYPE_I4),
    SGB_COLUMN(Gw, mDestSignal, "Dest_Signal", 3, W | F, DBTYPE_I4),
    SGB_COLUMN(Gw, mDestNetwork, "Dest_Network", 4, W | F, DBTYPE_I4),
    SGB_COLUMN(Gw, mDestMessage, "Dest_Message", 5, W | F, DBTYPE_I4),
    SGB_COLUMN(Gw, mDestTxNode, "Dest_TxNode", 6, W | F, DBTYPE_I4),
    SGB_COLUMN(Gw, mGatewayEcu, "Gateway_ECU", 7, W | F, DBTYPE_I4),
    SGB_COLUMN(Gw, mSrcSignal, "Src_Signal", 8, W | F, DBTYPE_I4),
    SGB_COLUMN(Gw, mSrcNetwork, "Src_Network", 9, W | F, DBTYPE_I4),
    SGB_COLUMN(Gw, mSrcMessage, "Src_Message", 10, W | F, DBTYPE_I4),
    SGB_COLUMN(Gw, mSrcRxNode, "Src_RxNode", 11, W | F, DBTYPE_I4),
    SGB_COLUMN(Gw, mComment, "Comment", 12, W, DBTYPE_STR),
    SGB_COLUMN(Gw, mReservedId, "Reserved_ID", 13, W | F, DBTYPE_I4),
};

using MuxExt = VSigbaseTableRowMultiplexExt;
// Multiplexor_Signal is DBTYPE_I4 here and DBTYPE_I2 in Sgb_Message_Signal, so the two differ in
// width although they share a name. Multiplexor_Values is variable-length text, where the other
// table holds a single unsigned number.
constexpr VSigbaseColumn multiplexExtColumns[] = {
    SGB_COLUMN(MuxExt, mMessage, "Message", 1, W | F, DBTYPE_I4),
    SGB_COLUMN(MuxExt, mSignal, "Signal", 2, W | F, DBTYPE_I4),
    SGB_COLUMN(MuxExt, mMultiplexorSignal, "Multiplexor_Signal", 3, F, DBTYPE_I4),
    SGB_COLUMN(MuxExt, mMultiplexorValues, "Multiplexor_Values", 4, W, DBTYPE_STR),
};

#undef SGB_COLUMN

using Id = VSigbaseTableId;
// The position of an entry must equal the numeric value of its id, because SigbaseTable() indexes
// this array with the id. If two entries changed places, a lookup by one id would return the other
// table's name and columns, and FindTableByName() would return the wrong id, since it compares
// with the name that SigbaseTable() gives for the entry's id. A new table therefore goes in at the
// place its id has in the enumeration.
constexpr VSigbaseTableInfo tables[] = {
    { Id::Network, u"Sgb_Network", "Network Table", networkColumns },
    { Id::ControlUnit, u"Sgb_ECU", "Control Unit Table", controlUnitColumns },
    { Id::EnvVar, u"Sgb_EnvVar", "Environment Variable Table", envVarColumns },
    { Id::Node, u"Sgb_Node", "Node Table", nodeColumns },
    { Id::Message, u"Sgb_Message", "Message Table", messageColumns },
    { Id::Signal, u"Sgb_Signal", "Signal Table", signalColumns },
    { Id::MessageSignal, u"Sgb_Message_Signal", "Message-Signal Relation Table", messageSignalColumns },
    { Id::NetworkNode, u"Sgb_Network_Node", "Network-Node Relation Table", networkNodeColumns },
    { Id::ControlUnitNode, u"Sgb_ECU_Node", "Control Unit-Node Relation Table", controlUnitNodeColumns },
    { Id::ControlUnitEnvVar, u"Sgb_ECU_EnvVar", "Control Unit-EnvVar Relation Table",
        controlUnitEnvVarColumns },
    { Id::NodeRxSignal, u"Sgb_Node_RxSignal", "Node-RxSignal Relation Table", nodeRxSignalColumns },
    { Id::AttrDef, u"Sgb_Attribute_Definition", "Attribute Definition Table", attrDefColumns },
    { Id::AttrValue, u"Sgb_Attribute_Value", "Attribute Value Table", attrValueColumns },
    { Id::Group, u"Sgb_Group", "Group Table", groupColumns },
    { Id::GroupObject, u"Sgb_Group_Object", "Group-Object Relation Table", groupObjectColumns },
    { Id::ObjectValueTable, u"Sgb_Object_Valuetable", "Object Value Table", objectValueTableColumns },
    { Id::ValueDescription, u"Sgb_Value_Description", "Value Description Table", valueDescriptionColumns },
    { Id::ValueTable, u"Sgb_Valuetable", "Value Table Table", valueTableColumns },
    { Id::NodeTxMessage, u"Sgb_Node_TxMessage", "NodeTx-Message Relation Table", nodeTxMessageColumns },
    { Id::AttrRelValue, u"Sgb_AttributeRel_Value", "Relation-Attribute Value Table", attrRelValueColumns },
    { Id::GatewaySignal, u"Sgb_Gateway_Signal", "Gatewaysignal Table", gatewaySignalColumns },
    { Id::MultiplexExt, u"Sgb_Multiplexing_Ext", "Multiplex Extension Table", multiplexExtColumns },
};
// This catches a missing or surplus entry, but not a wrong order: two swapped entries still
// compile.
static_assert(std::size(tables) == kSigbaseTableCount);

} // namespace

// Gives a view of the constant array, in id order, without copying; it stays valid for the whole
// run, so callers may keep it.
std::span<const VSigbaseTableInfo> SigbaseTables()
{
    return tables;
}

const VSigbaseTableInfo& SigbaseTable(VSigbaseTableId id)
{
    // The id is not range-checked, so it must be one of the listed ids, 0 to 21 as a number.
    return tables[static_cast<int>(id)];
}

double InvalidNumberMark()
{
    // The cast keeps the exact 64 bits. The exponent bits are zero and the fraction is not, so the
    // mark is a tiny positive number and not a NaN: it compares equal to itself, and a test with
    // isnan does not find it.
    return std::bit_cast<double>(std::uint64_t { 0x000C396C98F8D898u });
}

} // namespace provider
