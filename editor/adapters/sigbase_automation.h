// The automation interfaces of the editor's object model, shared with plug-ins. Every operation
// returns an HRESULT; flags are 1 or 0 in a LONG; texts are BSTRs in the ANSI code page; collection
// items are VARIANTs of type VT_UNKNOWN. Plug-ins are built with the same compiler as the editor, so
// the slot order of each interface binds: IUnknown, IDispatch for dual interfaces, the base
// interfaces from the root down, then the interface's own operations.
#pragma once

#include "platform/com/dispatch.h"

namespace editor {

namespace pcom = platform::com;

struct ISigbaseAttrDef;
struct ISigbaseAttribute;
struct ISigbaseValueTable;
struct ISigbaseValueTable3;
struct ISigbaseValueDescription;
struct ISigbaseValueDescription2;
struct ISigbaseCollection;
struct ISigbaseMessage;
struct ISigbaseSignal;
struct ISigbaseSignal2;
struct ISigbaseMessageSignal;
// Objects of networks, nodes, relations and environment variables.
struct ISigbaseNode;
struct ISigbaseEnvVar;
struct ISigbaseNetwork;
struct ISigbaseControlUnit;
struct ISigbaseNodeRxMappedSignal;
struct ISigbaseNodeTxMessage;
struct ISigbaseNetworkNode;

/// Identifiers of interfaces declared with their objects.
inline constexpr pcom::IID IID_ISigbaseNode = pcom::guid("{5868646E-9FD0-487C-9907-BC94034E8FAB}");
inline constexpr pcom::IID IID_ISigbaseEnvVar = pcom::guid("{47D5E5D9-AF91-4240-9E2D-707317CB038A}");
inline constexpr pcom::IID IID_ISigbaseNetwork = pcom::guid("{F35D173A-BFC1-4D79-915C-CFD035719AB6}");
inline constexpr pcom::IID IID_ISigbaseControlUnit = pcom::guid("{7276BCD6-88DE-4476-9D5D-0E91534661CD}");
inline constexpr pcom::IID IID_ISigbaseNodeRxMappedSignal = pcom::guid("{BA5B430E-0913-459F-B788-C6347B1D8944}");
inline constexpr pcom::IID IID_ISigbaseNodeTxMessage = pcom::guid("{D813A739-43FD-4514-8A92-F4E8D8407C2F}");
inline constexpr pcom::IID IID_ISigbaseNetworkNode = pcom::guid("{C91CD73A-80C3-48A1-86F7-902F75F98FB4}");
inline constexpr pcom::IID IID_ISigbaseValidate = pcom::guid("{F464EACA-0720-4A35-94E1-31338F327B42}");
inline constexpr pcom::IID IID_ISigbaseConfigurate = pcom::guid("{31C123E2-28A2-4BE4-8988-2B69F267931C}");
inline constexpr pcom::IID IID_ISigbasePlugInColumns = pcom::guid("{F4031E09-B36C-47F4-95F7-F65A31BD8306}");

/// The seven operations every data object interface begins with.
struct ISigbaseDataRoot : pcom::IDispatch
{
    static constexpr pcom::IID iid = pcom::guid("{3E8EFD9A-D16E-4C1F-AED9-3CD7DD4DF750}");

    virtual pcom::HRESULT GetAttributeByDef(ISigbaseAttrDef* attrDef, ISigbaseAttribute** attribute) = 0;
    /// A null attribute when the object's type has no definition of that name.
    virtual pcom::HRESULT GetAttribute(pcom::BSTR name, ISigbaseAttribute** attribute) = 0;
    /// severity 0 nothing, 8 information, 16 warning, 24 error.
    virtual pcom::HRESULT AddValidationMessage(pcom::LONG severity, pcom::BSTR title, pcom::BSTR text) = 0;
    virtual pcom::HRESULT get_Name(pcom::BSTR* name) = 0;
    virtual pcom::HRESULT SetName(pcom::BSTR name, pcom::LONG* accepted) = 0;
    /// A null table when none is linked.
    virtual pcom::HRESULT get_ValueTable(ISigbaseValueTable** table) = 0;
    virtual pcom::HRESULT get_Id(pcom::LONG* id) = 0;

protected:
    ~ISigbaseDataRoot() = default;
};

/// A snapshot of objects; items count from 1.
struct ISigbaseCollection : pcom::IDispatch
{
    static constexpr pcom::IID iid = pcom::guid("{88545DD1-4D64-4726-8D2D-2EFB3DD2CCFB}");

    /// An IEnumVARIANT over the items.
    virtual pcom::HRESULT get__NewEnum(pcom::IUnknown** enumerator) = 0;
    virtual pcom::HRESULT get_Item(pcom::LONG index, pcom::VARIANT* item) = 0;
    virtual pcom::HRESULT get_Count(pcom::LONG* count) = 0;

protected:
    ~ISigbaseCollection() = default;
};

// The operations of the database object, in slot order: OP(name, parameters).
#define SIGBASE_DATABASE_OPERATIONS(OP)                                                                     \
    OP(get_DatabasePath, (pcom::BSTR * databasePath))                                                      \
    OP(Save, (pcom::LONG * success))                                                                       \
    OP(CloseConnection, ())                                                                                \
    OP(ReopenConnection, (pcom::LONG readOnly, pcom::LONG * success))                                      \
    OP(get_DbType, (pcom::LONG * dbType))                                                                  \
    OP(get_ReadOnly, (pcom::LONG * readOnly))                                                              \
    OP(get_IsModified, (pcom::LONG * isModified))                                                          \
    OP(UpdateAllViews, ())                                                                                 \
    OP(get_Signals, (ISigbaseCollection * *collection))                                                    \
    OP(get_Messages, (ISigbaseCollection * *collection))                                                   \
    OP(get_Nodes, (ISigbaseCollection * *collection))                                                      \
    OP(get_EnvVars, (ISigbaseCollection * *collection))                                                    \
    OP(get_Networks, (ISigbaseCollection * *collection))                                                   \
    OP(get_ControlUnits, (ISigbaseCollection * *collection))                                               \
    OP(get_Vehicles, (ISigbaseCollection * *collection))                                                   \
    OP(get_AttrDefs, (ISigbaseCollection * *collection))                                                   \
    OP(get_NodeGroups, (ISigbaseCollection * *collection))                                                 \
    OP(get_ValueTables, (ISigbaseCollection * *collection))                                                \
    OP(GetValueTableOf, (ISigbaseDataRoot * object, ISigbaseValueTable * *table))                          \
    OP(GetMessageSignalsOfMessage, (ISigbaseMessage * message, ISigbaseCollection * *collection))          \
    OP(GetMessageSignalsOfSignal, (ISigbaseSignal * signal, ISigbaseCollection * *collection))             \
    OP(GetTxSignalsOfNode, (ISigbaseNode * node, ISigbaseCollection * *collection))                        \
    OP(GetRxSignalsOfNode, (ISigbaseNode * node, ISigbaseCollection * *collection))                        \
    OP(GetMappedRxSignalsOfNode, (ISigbaseNode * node, ISigbaseCollection * *collection))                  \
    OP(GetTxMessagesOfNode, (ISigbaseNode * node, ISigbaseCollection * *collection))                       \
    OP(GetMessageOfMessageSignal, (ISigbaseMessageSignal * messageSignal, ISigbaseMessage * *message))     \
    OP(GetDescriptionsOfValueTable, (ISigbaseValueTable * table, ISigbaseCollection * *collection))        \
    OP(GetSignalOfMessageSignal, (ISigbaseMessageSignal * messageSignal, ISigbaseSignal * *signal))        \
    OP(GetLengthOfSignal, (ISigbaseSignal * signal, pcom::LONG * length))                                  \
    OP(GetCommentOfValueTable, (ISigbaseValueTable * table, pcom::BSTR * comment))                         \
    OP(GetSignalGroupsOfMessage, (ISigbaseMessage * message, ISigbaseCollection * *collection))            \
    OP(GetIdFormatOfMessage, (ISigbaseMessage * message, pcom::LONG * format))                             \
    OP(GetByteOrderOfSignal, (ISigbaseSignal * signal, pcom::LONG * byteOrder))                            \
    OP(CreateSignal, (ISigbaseSignal * *signal, pcom::LONG * success))                                     \
    OP(CreateMessage, (ISigbaseMessage * *message, pcom::LONG * success))                                  \
    OP(CreateNode, (ISigbaseNode * *node, pcom::LONG * success))                                           \
    OP(CreateEnvVar, (ISigbaseEnvVar * *envvar, pcom::LONG * success))                                     \
    OP(CreateNetwork, (ISigbaseNetwork * *network, pcom::LONG * success))                                  \
    OP(CreateReservedObject1, (pcom::IUnknown * *object, pcom::LONG * success))                            \
    OP(CreateReservedObject2, (pcom::IUnknown * *object, pcom::LONG * success))                            \
    OP(CreateAttrDef, (ISigbaseAttrDef * *attrdef, pcom::LONG * success))                                  \
    OP(DeleteSignal, (ISigbaseSignal * signal, pcom::LONG * success))                                      \
    OP(DeleteMessage, (ISigbaseMessage * message, pcom::LONG * success))                                   \
    OP(DeleteNode, (ISigbaseNode * node, pcom::LONG * success))                                            \
    OP(DeleteReservedObject1, (pcom::IUnknown * object, pcom::LONG * success))                             \
    OP(DeleteNetwork, (ISigbaseNetwork * network, pcom::LONG * success))                                   \
    OP(DeleteReservedObject2, (pcom::IUnknown * object, pcom::LONG * success))                             \
    OP(DeleteReservedObject3, (pcom::IUnknown * object, pcom::LONG * success))                             \
    OP(DeleteAttrDef, (ISigbaseAttrDef * attrdef, pcom::LONG * success))                                   \
    OP(CreateMessageSignal, (ISigbaseMessage * message, ISigbaseSignal * signal, pcom::LONG unused,         \
                                ISigbaseMessageSignal * *messageSignal, pcom::LONG * success))             \
    OP(CreateReservedRelation1, (pcom::IUnknown * first, pcom::IUnknown * second, pcom::IUnknown * *relation, \
                                    pcom::LONG * success))                                                 \
    OP(CreateReservedRelation2, (pcom::IUnknown * first, pcom::IUnknown * second, pcom::IUnknown * *relation, \
                                    pcom::LONG * success))                                                 \
    OP(CreateNodeRxMappedSignal, (ISigbaseNode * node, ISigbaseMessageSignal * messageSignal,               \
                                     ISigbaseNodeRxMappedSignal * *nodeRxMappedSignal, pcom::LONG * success)) \
    OP(CreateNodeTxMessage, (ISigbaseNode * node, ISigbaseMessage * message,                                \
                                ISigbaseNodeTxMessage * *nodeTxMessage, pcom::LONG * success))              \
    OP(CreateNetworkNode, (ISigbaseNetwork * network, ISigbaseNode * node,                                  \
                              ISigbaseNetworkNode * *networkNode, pcom::LONG * success))                    \
    OP(CreateReservedRelation3, (pcom::IUnknown * first, pcom::IUnknown * second, pcom::IUnknown * *relation, \
                                    pcom::LONG * success))                                                 \
    OP(CreateReservedRelation4, (pcom::IUnknown * first, pcom::IUnknown * second, pcom::IUnknown * *relation, \
                                    pcom::LONG * success))                                                 \
    OP(CreateReservedRelation5, (pcom::IUnknown * first, pcom::IUnknown * second, pcom::IUnknown * *relation, \
                                    pcom::LONG * success))                                                 \
    OP(CreateReservedRelation6, (pcom::IUnknown * first, pcom::IUnknown * second, pcom::IUnknown * *relation, \
                                    pcom::LONG * success))                                                 \
    OP(DeleteMessageSignal, (ISigbaseMessageSignal * ipMessageSignal, pcom::LONG * success))               \
    OP(DeleteReservedRelation1, (pcom::IUnknown * relation, pcom::LONG * success))                         \
    OP(DeleteReservedRelation2, (pcom::IUnknown * relation, pcom::LONG * success))                         \
    OP(DeleteNodeRxMappedSignal, (ISigbaseNodeRxMappedSignal * ipNodeRxMappedSignal, pcom::LONG * success)) \
    OP(DeleteNodeTxMessage, (ISigbaseNodeTxMessage * nodeTxMessage, pcom::LONG * success))                 \
    OP(DeleteNetworkNode, (ISigbaseNetworkNode * networkNode, pcom::LONG * success))                       \
    OP(DeleteReservedRelation3, (pcom::IUnknown * relation, pcom::LONG * success))                         \
    OP(DeleteReservedRelation4, (pcom::IUnknown * relation, pcom::LONG * success))                         \
    OP(DeleteReservedRelation5, (pcom::IUnknown * relation, pcom::LONG * success))                         \
    OP(DeleteReservedRelation6, (pcom::IUnknown * relation, pcom::LONG * success))                         \
    OP(CreateValueTable, (ISigbaseValueTable3 * *valueTable, pcom::LONG * success))                        \
    OP(DeleteValueTable, (ISigbaseValueTable * valueTable, pcom::LONG * success))

#define SIGBASE_PURE_OPERATION(name, parameters) virtual pcom::HRESULT name parameters = 0;

/// The database object: the open database's file, state and objects.
struct ISigbaseDatabase : pcom::IDispatch
{
    static constexpr pcom::IID iid = pcom::guid("{668289D7-C694-4285-B7E7-E04A4A1EF7F3}");

    SIGBASE_DATABASE_OPERATIONS(SIGBASE_PURE_OPERATION)

protected:
    ~ISigbaseDatabase() = default;
};

/// The same table of operations as ISigbaseDatabase.
struct ISigbaseDatabase2 : ISigbaseDatabase
{
    static constexpr pcom::IID iid = pcom::guid("{403FB8B6-5FD1-412B-AC44-CC681709197B}");

protected:
    ~ISigbaseDatabase2() = default;
};

/// Groups the changes made through automation objects into one undo step.
struct ISigbaseCommandSequence : pcom::IUnknown
{
    static constexpr pcom::IID iid = pcom::guid("{94DD1977-0B8A-4353-9688-E2662E4A8B19}");

    virtual pcom::HRESULT BeginSequence() = 0;
    virtual pcom::HRESULT EndSequence() = 0;

protected:
    ~ISigbaseCommandSequence() = default;
};

/// The editor's display settings.
struct ISigbaseDisplayOptions : pcom::IUnknown
{
    static constexpr pcom::IID iid = pcom::guid("{37B21DE6-FBE8-4D49-8F78-6ACCD05D9693}");

    virtual pcom::HRESULT get_NumberFormat(pcom::LONG* value) = 0;
    virtual pcom::HRESULT get_MotSigDisplayFormat(pcom::LONG* value) = 0;
    virtual pcom::HRESULT get_IntelSigDisplayFormat(pcom::LONG* value) = 0;
    virtual pcom::HRESULT get_UseInvertedLayoutIndexing(pcom::LONG* value) = 0;
    virtual pcom::HRESULT get_SignalSorting(pcom::LONG* value) = 0;
    virtual pcom::HRESULT get_IntAttribDisplayFormat(pcom::LONG* value) = 0;
    virtual pcom::HRESULT get_HexAttribDisplayFormat(pcom::LONG* value) = 0;

protected:
    ~ISigbaseDisplayOptions() = default;
};

/// Writes a control unit or a node with what belongs to it into a new database file (format 1).
struct ISigbaseExport : pcom::IUnknown
{
    static constexpr pcom::IID iid = pcom::guid("{21D19648-3B46-499E-BDBA-465748ECE5D5}");

    virtual pcom::HRESULT ExportReserved1(pcom::IUnknown* object, pcom::BSTR file, pcom::LONG format, pcom::LONG* failed) = 0;
    virtual pcom::HRESULT ExportReserved2(pcom::IUnknown* object, pcom::BSTR file, pcom::LONG format, pcom::LONG* failed) = 0;
    virtual pcom::HRESULT ExportControlUnit(ISigbaseControlUnit* pECU, pcom::BSTR file, pcom::LONG format, pcom::LONG* failed) = 0;
    virtual pcom::HRESULT ExportNode(ISigbaseNode* pISigbaseNode, pcom::BSTR file, pcom::LONG format, pcom::LONG* failed) = 0;
    virtual pcom::HRESULT ExportReserved3(pcom::IUnknown* object, pcom::LONG* failed) = 0;

protected:
    ~ISigbaseExport() = default;
};

struct ISigbaseMessage : ISigbaseDataRoot
{
    static constexpr pcom::IID iid = pcom::guid("{00D88732-189C-44B8-B386-264A008F4C24}");

    virtual pcom::HRESULT get_CanId(pcom::LONG* id) = 0;
    virtual pcom::HRESULT SetCanId(pcom::LONG id, pcom::LONG* accepted) = 0;
    virtual pcom::HRESULT get_IdFormat(pcom::LONG* format) = 0;
    virtual pcom::HRESULT SetIdFormat(pcom::LONG format, pcom::LONG* accepted) = 0;
    virtual pcom::HRESULT get_Dlc(pcom::LONG* dlc) = 0;
    virtual pcom::HRESULT SetDlc(pcom::LONG dlc, pcom::LONG* accepted) = 0;
    virtual pcom::HRESULT get_TxMethod(pcom::BSTR* method) = 0;
    virtual pcom::HRESULT get_CycleTime(pcom::LONG* cycleTime) = 0;
    /// Each message signal followed by the virtual message signals of its packet signal.
    virtual pcom::HRESULT get_MessageSignals(ISigbaseCollection** collection) = 0;
    /// The message's groups, then the groups one level below them.
    virtual pcom::HRESULT get_SignalGroups(ISigbaseCollection** collection) = 0;
    virtual pcom::HRESULT get_Comment(pcom::BSTR* comment) = 0;
    virtual pcom::HRESULT SetComment(pcom::BSTR comment, pcom::LONG* accepted) = 0;

protected:
    ~ISigbaseMessage() = default;
};

struct ISigbaseMessage2 : ISigbaseMessage
{
    static constexpr pcom::IID iid = pcom::guid("{DCDA7FC4-D7FC-4D68-97A7-9F72853F28B3}");

    virtual pcom::HRESULT CopyExtendedMultiplexing(ISigbaseMessage* source, pcom::LONG* ok) = 0;

protected:
    ~ISigbaseMessage2() = default;
};

struct ISigbaseMessage3 : ISigbaseMessage2
{
    static constexpr pcom::IID iid = pcom::guid("{B3F6B496-587C-49C8-AAE4-578BE7F682F2}");

    virtual pcom::HRESULT CopyLayout(ISigbaseMessage* source, pcom::LONG* ok) = 0;

protected:
    ~ISigbaseMessage3() = default;
};

/// A signal placed in a message: a message-signal row, or a subsignal inside a placed packet signal.
struct ISigbaseMessageSignal : ISigbaseDataRoot
{
    static constexpr pcom::IID iid = pcom::guid("{AC01AD01-8CB3-4983-AA90-1E1CEB9D4BCF}");

    virtual pcom::HRESULT get_Message(ISigbaseMessage** message) = 0;
    virtual pcom::HRESULT get_Signal(ISigbaseSignal** signal) = 0;
    virtual pcom::HRESULT get_StartBit(pcom::LONG* startBit) = 0;
    virtual pcom::HRESULT SetStartBit(pcom::LONG startBit, pcom::LONG* accepted) = 0;
    virtual pcom::HRESULT get_BitPosition(pcom::LONG* position) = 0;
    virtual pcom::HRESULT SetBitPosition(pcom::LONG position, pcom::LONG* accepted) = 0;
    virtual pcom::HRESULT get_MultiplexValue(pcom::LONG* value) = 0;
    virtual pcom::HRESULT SetMultiplexValue(pcom::LONG value, pcom::LONG* accepted) = 0;
    virtual pcom::HRESULT get_IsMultiplexed(pcom::LONG* multiplexed) = 0;
    virtual pcom::HRESULT SetMultiplexed(pcom::LONG flag, pcom::LONG* accepted) = 0;
    virtual pcom::HRESULT get_IsMultiplexor(pcom::LONG* multiplexor) = 0;
    virtual pcom::HRESULT get_Multiplexor(ISigbaseMessageSignal** multiplexor) = 0;
    virtual pcom::HRESULT SetMultiplexor(pcom::LONG flag, pcom::LONG* accepted) = 0;

protected:
    ~ISigbaseMessageSignal() = default;
};

struct ISigbaseSignal : ISigbaseDataRoot
{
    static constexpr pcom::IID iid = pcom::guid("{5F8FB96E-B813-402F-8C36-A9AC02DDAE58}");

    virtual pcom::HRESULT get_Length(pcom::LONG* length) = 0;
    virtual pcom::HRESULT SetLength(pcom::LONG* length, pcom::LONG* accepted) = 0;
    virtual pcom::HRESULT get_ByteOrder(pcom::LONG* byteOrder) = 0;
    virtual pcom::HRESULT SetByteOrder(pcom::LONG byteOrder, pcom::LONG* accepted) = 0;
    virtual pcom::HRESULT get_ValueType(pcom::LONG* valueType) = 0;
    virtual pcom::HRESULT SetValueType(pcom::LONG valueType, pcom::LONG* accepted) = 0;
    virtual pcom::HRESULT get_Factor(double* factor) = 0;
    virtual pcom::HRESULT SetFactor(double* factor, pcom::LONG* accepted) = 0;
    virtual pcom::HRESULT get_Offset(double* offset) = 0;
    virtual pcom::HRESULT SetOffset(double* offset, pcom::LONG* accepted) = 0;
    virtual pcom::HRESULT get_Minimum(double* minimum) = 0;
    virtual pcom::HRESULT SetMinimum(double* minimum, pcom::LONG* accepted) = 0;
    virtual pcom::HRESULT get_Maximum(double* maximum) = 0;
    virtual pcom::HRESULT SetMaximum(double* maximum, pcom::LONG* accepted) = 0;
    virtual pcom::HRESULT get_Unit(pcom::BSTR* unit) = 0;
    virtual pcom::HRESULT SetUnit(pcom::BSTR unit, pcom::LONG* accepted) = 0;
    /// Its own placements, then its places inside placed packet signals.
    virtual pcom::HRESULT get_MessageSignals(ISigbaseCollection** collection) = 0;
    virtual pcom::HRESULT get_IsSubsignal(pcom::LONG* isSubsignal) = 0;
    virtual pcom::HRESULT get_Subsignals(ISigbaseCollection** collection) = 0;
    virtual pcom::HRESULT get_Comment(pcom::BSTR* comment) = 0;
    virtual pcom::HRESULT SetComment(pcom::BSTR comment, pcom::LONG* accepted) = 0;
    virtual pcom::HRESULT get_IsPacketSignal(pcom::LONG* isPacket) = 0;
    virtual pcom::HRESULT get_PacketSignals(ISigbaseCollection** collection) = 0;

protected:
    ~ISigbaseSignal() = default;
};

struct ISigbaseSignal2 : ISigbaseSignal
{
    static constexpr pcom::IID iid = pcom::guid("{89E5FF32-16D8-40E2-9F89-B074D1632E54}");

    /// -1 and 0 when the packet signal does not hold this signal.
    virtual pcom::HRESULT GetBitOffsetInPacket(ISigbaseSignal2* packet, pcom::LONG* bitOffset, pcom::LONG* found) = 0;

protected:
    ~ISigbaseSignal2() = default;
};

/// A read-only view of a signal group.
struct ISigbaseSignalGroup : ISigbaseDataRoot
{
    static constexpr pcom::IID iid = pcom::guid("{ABD8DB3E-F3C9-4648-BF10-30C2021D456B}");

    virtual pcom::HRESULT get_Reserved1(pcom::LONG* value) = 0;
    virtual pcom::HRESULT SetReserved1(pcom::LONG value, pcom::LONG* accepted) = 0;
    virtual pcom::HRESULT get_Signals(ISigbaseCollection** collection) = 0;
    virtual pcom::HRESULT get_Comment(pcom::BSTR* comment) = 0;
    virtual pcom::HRESULT SetComment(pcom::BSTR comment, pcom::LONG* accepted) = 0;

protected:
    ~ISigbaseSignalGroup() = default;
};

struct ISigbaseValueTable : ISigbaseDataRoot
{
    static constexpr pcom::IID iid = pcom::guid("{3FD767F3-51E8-445D-8499-A9FD344FF1F2}");

    virtual pcom::HRESULT get_ValueDescriptions(ISigbaseCollection** collection) = 0;
    virtual pcom::HRESULT get_Comment(pcom::BSTR* comment) = 0;
    virtual pcom::HRESULT SetComment(pcom::BSTR comment, pcom::LONG* accepted) = 0;
    virtual pcom::HRESULT AddValueDescription(
        pcom::LONG value, pcom::BSTR description, ISigbaseValueDescription2** created, pcom::LONG* accepted)
        = 0;
    /// Removes the first of the table's descriptions with the object's value and exact text.
    virtual pcom::HRESULT RemoveValueDescription(ISigbaseValueDescription* description, pcom::LONG* removed) = 0;
    virtual pcom::HRESULT LinkSignal(ISigbaseDataRoot* signal, pcom::LONG* accepted) = 0;
    virtual pcom::HRESULT UnlinkSignal(ISigbaseDataRoot* signal, pcom::LONG* removed) = 0;
    virtual pcom::HRESULT LinkEnvVar(ISigbaseDataRoot* envVar, pcom::LONG* accepted) = 0;
    virtual pcom::HRESULT UnlinkEnvVar(ISigbaseDataRoot* envVar, pcom::LONG* removed) = 0;

protected:
    ~ISigbaseValueTable() = default;
};

struct ISigbaseValueTable2 : ISigbaseValueTable
{
    static constexpr pcom::IID iid = pcom::guid("{AF2AC7A7-7685-450B-8397-E801B5503824}");

protected:
    ~ISigbaseValueTable2() = default;
};

struct ISigbaseValueTable3 : ISigbaseValueTable2
{
    static constexpr pcom::IID iid = pcom::guid("{69CC8D59-8E92-4BF8-8C26-73A7E72C9C7A}");

protected:
    ~ISigbaseValueTable3() = default;
};

struct ISigbaseValueDescription : ISigbaseDataRoot
{
    static constexpr pcom::IID iid = pcom::guid("{F6473282-7DF0-4204-85D9-D9F219BC1F07}");

    virtual pcom::HRESULT get_Value(pcom::LONG* value) = 0;
    virtual pcom::HRESULT get_Description(pcom::BSTR* description) = 0;
    virtual pcom::HRESULT SetValue(pcom::LONG value, pcom::LONG* accepted) = 0;
    virtual pcom::HRESULT SetDescription(pcom::BSTR description, pcom::LONG* accepted) = 0;

protected:
    ~ISigbaseValueDescription() = default;
};

struct ISigbaseValueDescription2 : ISigbaseValueDescription
{
    static constexpr pcom::IID iid = pcom::guid("{E8D672DC-7104-4AF0-92B0-D1BE2A2370A6}");

protected:
    ~ISigbaseValueDescription2() = default;
};

/// A user-defined attribute definition.
struct ISigbaseAttrDef : ISigbaseDataRoot
{
    static constexpr pcom::IID iid = pcom::guid("{6C80CA6F-CC1D-4286-BEAA-EFEEAF49544F}");

    virtual pcom::HRESULT get_ObjectType(pcom::LONG* objectType) = 0;
    virtual pcom::HRESULT SetObjectType(pcom::LONG objectType, pcom::LONG* accepted) = 0;
    virtual pcom::HRESULT get_ValueType(pcom::LONG* valueType) = 0;
    virtual pcom::HRESULT SetValueType(pcom::LONG valueType, pcom::LONG* accepted) = 0;
    virtual pcom::HRESULT get_Minimum(double* minimum) = 0;
    virtual pcom::HRESULT SetMinimum(double minimum, pcom::LONG* accepted) = 0;
    virtual pcom::HRESULT get_Maximum(double* maximum) = 0;
    virtual pcom::HRESULT SetMaximum(double maximum, pcom::LONG* accepted) = 0;
    /// "<n.a.>" for an index outside the items.
    virtual pcom::HRESULT get_EnumValue(pcom::LONG index, pcom::BSTR* text) = 0;
    virtual pcom::HRESULT get_EnumValues(pcom::BSTR* text) = 0;
    virtual pcom::HRESULT SetEnumValues(pcom::BSTR text, pcom::LONG* accepted) = 0;
    virtual pcom::HRESULT get_DefaultNumber(double* value) = 0;
    virtual pcom::HRESULT SetDefaultNumber(double value, pcom::LONG* accepted) = 0;
    virtual pcom::HRESULT get_DefaultText(pcom::BSTR* text) = 0;
    virtual pcom::HRESULT SetDefaultText(pcom::BSTR text, pcom::LONG* accepted) = 0;
    virtual pcom::HRESULT get_Comment(pcom::BSTR* comment) = 0;
    virtual pcom::HRESULT SetComment(pcom::BSTR comment, pcom::LONG* accepted) = 0;

protected:
    ~ISigbaseAttrDef() = default;
};

/// One attribute of one object: its definition and the object's own value, if any.
struct ISigbaseAttribute : pcom::IDispatch
{
    static constexpr pcom::IID iid = pcom::guid("{78A5328E-B422-48E6-9CCB-D9E576BC67AD}");

    virtual pcom::HRESULT get_AttrDef(ISigbaseAttrDef** attrDef) = 0;
    virtual pcom::HRESULT get_NumberValue(double* value) = 0;
    virtual pcom::HRESULT SetNumberValue(double value, pcom::LONG* accepted) = 0;
    virtual pcom::HRESULT get_ValueText(pcom::BSTR* text) = 0;
    virtual pcom::HRESULT SetValueText(pcom::BSTR text, pcom::LONG* accepted) = 0;
    /// Drops the object's own value.
    virtual pcom::HRESULT ResetToDefault() = 0;
    virtual pcom::HRESULT get_IsDefault(pcom::LONG* isDefault) = 0;

protected:
    ~ISigbaseAttribute() = default;
};

/// A network (bus): its name, comment, baud rate, protocol and network/node relations.
struct ISigbaseNetwork : ISigbaseDataRoot
{
    static constexpr pcom::IID iid = IID_ISigbaseNetwork;

    virtual pcom::HRESULT get_NetworkNodes(ISigbaseCollection** collection) = 0;
    virtual pcom::HRESULT get_Comment(pcom::BSTR* comment) = 0;
    virtual pcom::HRESULT SetComment(pcom::BSTR comment, pcom::LONG* accepted) = 0;
    virtual pcom::HRESULT get_Baudrate(pcom::LONG* baudrate) = 0;
    /// 0 for a rate outside the range of the network's protocol.
    virtual pcom::HRESULT SetBaudrate(pcom::LONG baudrate, pcom::LONG* accepted) = 0;
    /// "Unspecified" for -1, "CAN" for 0 and 1, else the protocol's name.
    virtual pcom::HRESULT get_Protocol(pcom::BSTR* protocol) = 0;

protected:
    ~ISigbaseNetwork() = default;
};

/// A node: what it sends and receives, and its relations.
struct ISigbaseNode : ISigbaseDataRoot
{
    static constexpr pcom::IID iid = IID_ISigbaseNode;

    /// Each received message signal followed by its virtual received signals.
    virtual pcom::HRESULT get_MappedRxSignals(ISigbaseCollection** collection) = 0;
    virtual pcom::HRESULT get_TxMessages(ISigbaseCollection** collection) = 0;
    virtual pcom::HRESULT get_TxSignals(ISigbaseCollection** collection) = 0;
    virtual pcom::HRESULT get_RxSignals(ISigbaseCollection** collection) = 0;
    virtual pcom::HRESULT get_ControlUnitNodes(ISigbaseCollection** collection) = 0;
    virtual pcom::HRESULT get_NetworkNodes(ISigbaseCollection** collection) = 0;
    virtual pcom::HRESULT get_Comment(pcom::BSTR* comment) = 0;
    virtual pcom::HRESULT SetComment(pcom::BSTR comment, pcom::LONG* accepted) = 0;

protected:
    ~ISigbaseNode() = default;
};

/// Second interface of a node as transmitter: which values of a received signal the receiving node
/// evaluates. Without the evaluation table the three operations answer CO_E_NOT_SUPPORTED.
struct ISigbaseRxSignalValueDesc : pcom::IUnknown
{
    static constexpr pcom::IID iid = pcom::guid("{D28E2D71-302E-46A3-919E-D9E7984F0121}");

    virtual pcom::HRESULT get_IsSupported(pcom::LONG* supported) = 0;
    /// nodeMappedRxSig: any object answering ISigbaseNodeRxMappedSignal.
    virtual pcom::HRESULT IsValueEvaluated(pcom::IUnknown* nodeMappedRxSig, ISigbaseValueTable* valueTable,
        pcom::LONG value, pcom::LONG* evaluated) = 0;
    virtual pcom::HRESULT GetEvaluatedValues(pcom::IUnknown* nodeMappedRxSig, ISigbaseCollection** collection) = 0;
    /// Written at once, without an undo step.
    virtual pcom::HRESULT SetValueEvaluated(pcom::IUnknown* nodeMappedRxSig, ISigbaseValueTable* valueTable,
        pcom::LONG value, pcom::LONG evaluated) = 0;

protected:
    ~ISigbaseRxSignalValueDesc() = default;
};

/// A signal a node receives or transmits, independent of any message.
struct ISigbaseNodeSignalLink : ISigbaseDataRoot
{
    virtual pcom::HRESULT get_Node(ISigbaseNode** node) = 0;
    virtual pcom::HRESULT get_Signal(ISigbaseSignal** signal) = 0;

protected:
    ~ISigbaseNodeSignalLink() = default;
};

struct ISigbaseNodeRxSignal : ISigbaseNodeSignalLink
{
    static constexpr pcom::IID iid = pcom::guid("{BF85A9CA-C8CF-47E1-B661-656496C85C6D}");

protected:
    ~ISigbaseNodeRxSignal() = default;
};

struct ISigbaseNodeTxSignal : ISigbaseNodeSignalLink
{
    static constexpr pcom::IID iid = pcom::guid("{4C768C18-E119-4151-BF7D-526747799B04}");

protected:
    ~ISigbaseNodeTxSignal() = default;
};

/// A message signal received by a node: a reception row or a virtual received signal.
struct ISigbaseNodeRxMappedSignal : ISigbaseDataRoot
{
    static constexpr pcom::IID iid = IID_ISigbaseNodeRxMappedSignal;

    virtual pcom::HRESULT get_Node(ISigbaseNode** node) = 0;
    virtual pcom::HRESULT get_MessageSignal(ISigbaseMessageSignal** messageSignal) = 0;

protected:
    ~ISigbaseNodeRxMappedSignal() = default;
};

/// Second interface of a received message signal: the nodes it is received from.
struct ISigbaseTxNodeInfo : pcom::IUnknown
{
    static constexpr pcom::IID iid = pcom::guid("{0E90EA02-324B-4A64-B17F-8996CE694BBD}");

    virtual pcom::HRESULT get_IsSupported(pcom::LONG* supported) = 0;
    /// CO_E_NOT_SUPPORTED for a row without the transmitter column; 0 for a virtual signal.
    virtual pcom::HRESULT get_HasTxNodes(pcom::LONG* hasTxNodes) = 0;
    virtual pcom::HRESULT get_TxNodes(ISigbaseCollection** collection) = 0;

protected:
    ~ISigbaseTxNodeInfo() = default;
};

/// A message a node transmits.
struct ISigbaseNodeTxMessage : ISigbaseDataRoot
{
    static constexpr pcom::IID iid = IID_ISigbaseNodeTxMessage;

    virtual pcom::HRESULT get_Node(ISigbaseNode** node) = 0;
    virtual pcom::HRESULT get_Message(ISigbaseMessage** message) = 0;

protected:
    ~ISigbaseNodeTxMessage() = default;
};

struct ISigbaseVehicle;

/// The four read-only assignment relations: their rows' data-root operations, then their two ends.
struct ISigbaseNetworkNode : ISigbaseDataRoot
{
    static constexpr pcom::IID iid = IID_ISigbaseNetworkNode;

    virtual pcom::HRESULT get_Network(ISigbaseNetwork** network) = 0;
    virtual pcom::HRESULT get_Node(ISigbaseNode** node) = 0;

protected:
    ~ISigbaseNetworkNode() = default;
};

struct ISigbaseVehicleNetwork : ISigbaseDataRoot
{
    static constexpr pcom::IID iid = pcom::guid("{7787775C-BED3-46C0-AD69-20EECADFA9A4}");

    virtual pcom::HRESULT get_Vehicle(ISigbaseVehicle** vehicle) = 0;
    virtual pcom::HRESULT get_Network(ISigbaseNetwork** network) = 0;

protected:
    ~ISigbaseVehicleNetwork() = default;
};

struct ISigbaseVehicleControlUnit : ISigbaseDataRoot
{
    static constexpr pcom::IID iid = pcom::guid("{44A1C8D4-B864-4D9E-8E26-A15C61449360}");

    virtual pcom::HRESULT get_Vehicle(ISigbaseVehicle** vehicle) = 0;
    virtual pcom::HRESULT get_ControlUnit(ISigbaseControlUnit** controlUnit) = 0;

protected:
    ~ISigbaseVehicleControlUnit() = default;
};

struct ISigbaseControlUnitNode : ISigbaseDataRoot
{
    static constexpr pcom::IID iid = pcom::guid("{7D4DD696-690E-474F-B848-05173D75DABF}");

    virtual pcom::HRESULT get_ControlUnit(ISigbaseControlUnit** controlUnit) = 0;
    virtual pcom::HRESULT get_Node(ISigbaseNode** node) = 0;

protected:
    ~ISigbaseControlUnitNode() = default;
};

/// A read-only vehicle.
struct ISigbaseVehicle : ISigbaseDataRoot
{
    static constexpr pcom::IID iid = pcom::guid("{EC00BD89-76E9-4106-88EE-497BF746183D}");

    virtual pcom::HRESULT get_VehicleNetworks(ISigbaseCollection** collection) = 0;
    virtual pcom::HRESULT get_VehicleControlUnits(ISigbaseCollection** collection) = 0;
    virtual pcom::HRESULT get_Comment(pcom::BSTR* comment) = 0;
    /// E_NOTIMPL.
    virtual pcom::HRESULT SetComment(pcom::BSTR comment, pcom::LONG* accepted) = 0;

protected:
    ~ISigbaseVehicle() = default;
};

/// A read-only control unit.
struct ISigbaseControlUnit : ISigbaseDataRoot
{
    static constexpr pcom::IID iid = IID_ISigbaseControlUnit;

    virtual pcom::HRESULT get_ControlUnitNodes(ISigbaseCollection** collection) = 0;
    /// E_NOTIMPL.
    virtual pcom::HRESULT get_Reserved1(pcom::LONG* value) = 0;
    virtual pcom::HRESULT get_Comment(pcom::BSTR* comment) = 0;
    /// E_NOTIMPL.
    virtual pcom::HRESULT SetComment(pcom::BSTR comment, pcom::LONG* accepted) = 0;

protected:
    ~ISigbaseControlUnit() = default;
};

/// An environment variable: name and type.
struct ISigbaseEnvVar : ISigbaseDataRoot
{
    static constexpr pcom::IID iid = IID_ISigbaseEnvVar;

    /// E_NOTIMPL.
    virtual pcom::HRESULT get_Reserved1(pcom::LONG* value) = 0;
    /// E_NOTIMPL.
    virtual pcom::HRESULT SetReserved1(pcom::LONG value, pcom::LONG* accepted) = 0;
    /// Types below 2 are numeric.
    virtual pcom::HRESULT get_VarType(pcom::LONG* varType) = 0;
    virtual pcom::HRESULT SetVarType(pcom::LONG varType, pcom::LONG* accepted) = 0;

protected:
    ~ISigbaseEnvVar() = default;
};

/// A node group: the data-root operations; its own five answer E_NOTIMPL.
struct ISigbaseNodeGroup : ISigbaseDataRoot
{
    static constexpr pcom::IID iid = pcom::guid("{CECBAB05-4184-4E67-B923-EB6AD2E5AF7D}");

    virtual pcom::HRESULT get_Reserved1(pcom::LONG* value) = 0;
    virtual pcom::HRESULT SetReserved1(pcom::LONG value, pcom::LONG* accepted) = 0;
    virtual pcom::HRESULT get_Reserved2(pcom::LONG* value) = 0;
    virtual pcom::HRESULT get_Reserved3(pcom::LONG* value) = 0;
    virtual pcom::HRESULT SetReserved3(pcom::LONG value, pcom::LONG* accepted) = 0;

protected:
    ~ISigbaseNodeGroup() = default;
};

/// The argument of events 40 and 42: a node made a transmitter of a message, or such a relation
/// removed. A handler that makes the assignment itself answers through put_Succeeded.
struct ISigbaseNodeTxMessageData : pcom::IDispatch
{
    static constexpr pcom::IID iid = pcom::guid("{BC527B46-9AE2-4EBF-89EF-DCC9CADB65C9}");

    virtual pcom::HRESULT get_Database(ISigbaseDatabase** database) = 0;
    virtual pcom::HRESULT get_Node(ISigbaseNode** node) = 0;
    virtual pcom::HRESULT get_Message(ISigbaseMessage** message) = 0;
    /// A precondition failure while the relation does not exist yet (event 40).
    virtual pcom::HRESULT get_NodeTxMessage(ISigbaseNodeTxMessage** relation) = 0;
    /// Any value but 0 counts as success.
    virtual pcom::HRESULT put_Succeeded(pcom::LONG succeeded) = 0;
    virtual pcom::HRESULT get_Succeeded(pcom::LONG* pSucceeded) = 0;

protected:
    ~ISigbaseNodeTxMessageData() = default;
};

/// The argument of events 45 and 47: a node made a receiver of a message signal, or such a relation
/// removed.
struct ISigbaseNodeRxMappedSignalData : pcom::IDispatch
{
    static constexpr pcom::IID iid = pcom::guid("{C2DD7F76-07BD-4085-B128-4E996969ED99}");

    virtual pcom::HRESULT get_Database(ISigbaseDatabase** database) = 0;
    virtual pcom::HRESULT get_Node(ISigbaseNode** node) = 0;
    virtual pcom::HRESULT get_MessageSignal(ISigbaseMessageSignal** messageSignal) = 0;
    /// A precondition failure while the relation does not exist yet (event 45).
    virtual pcom::HRESULT get_NodeRxMappedSignal(ISigbaseNodeRxMappedSignal** relation) = 0;
    virtual pcom::HRESULT put_Succeeded(pcom::LONG succeeded) = 0;
    virtual pcom::HRESULT get_Succeeded(pcom::LONG* pSucceeded) = 0;

protected:
    ~ISigbaseNodeRxMappedSignalData() = default;
};

/// The argument of event 48: a copy of the node is to be inserted.
struct ISigbaseNodeData : pcom::IDispatch
{
    static constexpr pcom::IID iid = pcom::guid("{96C2F4FA-3B4F-4030-A20B-926BC97FDD73}");

    virtual pcom::HRESULT get_Database(ISigbaseDatabase** database) = 0;
    virtual pcom::HRESULT get_Node(ISigbaseNode** node) = 0;
    virtual pcom::HRESULT put_Succeeded(pcom::LONG succeeded) = 0;
    virtual pcom::HRESULT get_Succeeded(pcom::LONG* pSucceeded) = 0;

protected:
    ~ISigbaseNodeData() = default;
};

/// The argument of the open and close events (1, 0, 5): the document's database and its list columns.
struct ISigbaseConfigurate : pcom::IDispatch
{
    static constexpr pcom::IID iid = IID_ISigbaseConfigurate;

    /// Shows the attribute columns of the definitions the text names ("Gen*": every name containing
    /// "Gen") and the columns named exactly so, in every list of the document.
    virtual pcom::HRESULT ShowColumns(pcom::BSTR name) = 0;
    virtual pcom::HRESULT HideColumns(pcom::BSTR name) = 0;
    virtual pcom::HRESULT get_Database(ISigbaseDatabase** database) = 0;

protected:
    ~ISigbaseConfigurate() = default;
};

/// Second interface of the configuration object: plug-in columns of the document's lists.
struct ISigbasePlugInColumns : pcom::IUnknown
{
    static constexpr pcom::IID iid = IID_ISigbasePlugInColumns;

    /// Appends the column to the list of the object type; index is its place among the list's plug-in
    /// columns from 0. A type without a list registers nothing and leaves index.
    virtual pcom::HRESULT AddColumn(pcom::BSTR name, pcom::LONG objectType, pcom::LONG* index) = 0;

protected:
    ~ISigbasePlugInColumns() = default;
};

/// The argument of event 8: one cell of a plug-in column; the text left in it is shown.
struct ISigbasePlugInColumnData : pcom::IDispatch
{
    static constexpr pcom::IID iid = pcom::guid("{812082F9-F404-43F8-A0FA-EF345AF3F3E8}");

    virtual pcom::HRESULT get_Database(ISigbaseDatabase** database) = 0;
    virtual pcom::HRESULT get_ObjectType(pcom::LONG* objectType) = 0;
    virtual pcom::HRESULT get_Object(pcom::IUnknown** object) = 0;
    virtual pcom::HRESULT get_ColumnIndex(pcom::LONG* index) = 0;
    virtual pcom::HRESULT get_ColumnName(pcom::BSTR* name) = 0;
    virtual pcom::HRESULT put_Text(pcom::BSTR text) = 0;
    /// "<n.a.>" until a handler puts one.
    virtual pcom::HRESULT get_Text(pcom::BSTR* text) = 0;

protected:
    ~ISigbasePlugInColumnData() = default;
};

} // namespace editor
