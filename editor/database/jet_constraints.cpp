// The statements that rebuild the key constraints of a Jet database: the foreign keys dropped, the
// primary keys dropped, the primary keys added and the foreign keys added again; then every table is
// read again.
#include "editor/database/jet_constraints.h"

#include "editor/data/database.h"
#include "editor/database/internal/source_name.h"
#include "editor/database/session.h"
#include "editor/dialogs/oledb_check.h"

#include "platform/com/bstr.h"
#include "platform/oledb/consumer.h"
#include "platform/oledb/session_interfaces.h"
#include "platform/oledb/types.h"

namespace editor {

const std::array<const char*, kJetConstraintStatementCount>& JetConstraintStatements()
{
    // Sent exactly as written, blanks included.
    static const std::array<const char*, kJetConstraintStatementCount> statements = {
    "ALTER  TABLE  Message                DROP  CONSTRAINT  CFK_Message_Sender",
    "ALTER  TABLE  Message_Signal         DROP  CONSTRAINT  CFK_MessageSignal_Message",
    "ALTER  TABLE  Message_Signal         DROP  CONSTRAINT  CFK_MessageSignal_Signal",
    "ALTER  TABLE  Node_RxSignal          DROP  CONSTRAINT  CFK_NodeRxSignal_Node",
    "ALTER  TABLE  Node_RxSignal          DROP  CONSTRAINT  CFK_NodeRxSignal_Message_Signal",
    "ALTER  TABLE  Network_Node           DROP  CONSTRAINT  CFK_NetworkNode_Network",
    "ALTER  TABLE  Network_Node           DROP  CONSTRAINT  CFK_NetworkNode_Node",
    "ALTER  TABLE  Vehicle_Network        DROP  CONSTRAINT  CFK_VehicleNetwork_Vehicle",
    "ALTER  TABLE  Vehicle_Network        DROP  CONSTRAINT  CFK_VehicleNetwork_Network",
    "ALTER  TABLE  Vehicle_ECU            DROP  CONSTRAINT  CFK_VehicleEcu_Vehicle",
    "ALTER  TABLE  Vehicle_ECU            DROP  CONSTRAINT  CFK_VehicleEcu_ECU",
    "ALTER  TABLE  ECU_Node               DROP  CONSTRAINT  CFK_EcuNode_ECU",
    "ALTER  TABLE  ECU_Node               DROP  CONSTRAINT  CFK_EcuNode_Node",
    "ALTER  TABLE  ECU_EnvVar             DROP  CONSTRAINT  CFK_EcuEnvVar_ECU",
    "ALTER  TABLE  ECU_EnvVar             DROP  CONSTRAINT  CFK_EcuEnvVar_EnvVar",
    "ALTER  TABLE  Sgb_Value_Description  DROP  CONSTRAINT  CFK_ValueDescription_Valuetable",
    "ALTER  TABLE  Sgb_Object_Valuetable  DROP  CONSTRAINT  CFK_ObjectValuetable_Valuetable",
    "ALTER  TABLE  Attribute_Value        DROP  CONSTRAINT  CFK_AttributeValue_AttributeDefinition",
    "ALTER  TABLE  Attribute_Value        DROP  CONSTRAINT  CPK_AttributeValue",
    "ALTER  TABLE  Attribute_Definition   DROP  CONSTRAINT  CPK_AttributeDefinition",
    "ALTER  TABLE  Sgb_Group              DROP  CONSTRAINT  CPK_Group",
    "ALTER  TABLE  Sgb_Group_Object       DROP  CONSTRAINT  CPK_GroupObject",
    "ALTER  TABLE  Sgb_Object_Valuetable  DROP  CONSTRAINT  CPK_ObjectValuetable",
    "ALTER  TABLE  Sgb_Value_Description  DROP  CONSTRAINT  CPK_ValueDescription",
    "ALTER  TABLE  Sgb_Valuetable         DROP  CONSTRAINT  CPK_Valuetable",
    "ALTER  TABLE  ECU                    DROP  CONSTRAINT  CPK_Ecu",
    "ALTER  TABLE  ECU_Basis              DROP  CONSTRAINT  CPK_EcuBasis",
    "ALTER  TABLE  ECU_EnvVar             DROP  CONSTRAINT  CPK_EcuEnvVar",
    "ALTER  TABLE  ECU_Node               DROP  CONSTRAINT  CPK_EcuNode",
    "ALTER  TABLE  Network                DROP  CONSTRAINT  CPK_Network",
    "ALTER  TABLE  Network_Node           DROP  CONSTRAINT  CPK_NetworkNode",
    "ALTER  TABLE  Node                   DROP  CONSTRAINT  CPK_Node",
    "ALTER  TABLE  Node_RxSignal          DROP  CONSTRAINT  CPK_NodeRxSignal",
    "ALTER  TABLE  Message                DROP  CONSTRAINT  CPK_Message",
    "ALTER  TABLE  Message_Signal         DROP  CONSTRAINT  CPK_MessageSignal",
    "ALTER  TABLE  Vehicle_Network        DROP  CONSTRAINT  CPK_VehicleNetwork",
    "ALTER  TABLE  Vehicle_ECU            DROP  CONSTRAINT  CPK_VehicleEcu",
    "ALTER  TABLE  Attribute_Definition ADD  CONSTRAINT  CPK_AttributeDefinition   PRIMARY KEY (DB_ID) ",
    "ALTER  TABLE  Attribute_Value ADD  CONSTRAINT  CPK_AttributeValue   PRIMARY KEY (Object_ID, Attribute_Definition) ",
    "ALTER  TABLE  Sgb_Group ADD  CONSTRAINT  CPK_Group   PRIMARY KEY (DB_ID) ",
    "ALTER  TABLE  Sgb_Group_Object ADD  CONSTRAINT  CPK_GroupObject   PRIMARY KEY (Parent_Type, Parent_DB_ID, Object_Type, Object_DB_ID, Object_DB_ID_2) ",
    "ALTER  TABLE  Sgb_Object_Valuetable ADD  CONSTRAINT  CPK_ObjectValuetable   PRIMARY KEY (Object_Type, Object_DB_ID) ",
    "ALTER  TABLE  Sgb_Value_Description ADD  CONSTRAINT  CPK_ValueDescription   PRIMARY KEY (Valuetable, Value) ",
    "ALTER  TABLE  Sgb_Valuetable ADD  CONSTRAINT  CPK_Valuetable   PRIMARY KEY (DB_ID) ",
    "ALTER  TABLE  ECU ADD  CONSTRAINT  CPK_Ecu   PRIMARY KEY (DB_ID) ",
    "ALTER  TABLE  ECU_Basis ADD  CONSTRAINT  CPK_EcuBasis   PRIMARY KEY (DB_ID) ",
    "ALTER  TABLE  ECU_EnvVar ADD  CONSTRAINT  CPK_EcuEnvVar   PRIMARY KEY (ECU, EnvVar) ",
    "ALTER  TABLE  ECU_Node ADD  CONSTRAINT  CPK_EcuNode   PRIMARY KEY (ECU, Node) ",
    "ALTER  TABLE  EnvVar ADD  CONSTRAINT  CPK_EnvVar   PRIMARY KEY (DB_ID) ",
    "ALTER  TABLE  Network ADD  CONSTRAINT  CPK_Network   PRIMARY KEY (DB_ID) ",
    "ALTER  TABLE  Network_Node ADD  CONSTRAINT  CPK_NetworkNode   PRIMARY KEY (Network, Node) ",
    "ALTER  TABLE  Node ADD  CONSTRAINT  CPK_Node   PRIMARY KEY (DB_ID) ",
    "ALTER  TABLE  Message ADD  CONSTRAINT  CPK_Message   PRIMARY KEY (DB_ID) ",
    "ALTER  TABLE  Message_Signal ADD  CONSTRAINT  CPK_MessageSignal   PRIMARY KEY (Message, Signal) ",
    "ALTER  TABLE  Node_RxSignal ADD  CONSTRAINT  CPK_NodeRxSignal   PRIMARY KEY (Node, Message, Signal) ",
    "ALTER  TABLE  Vehicle_Network ADD  CONSTRAINT  CPK_VehicleNetwork   PRIMARY KEY (Vehicle, Network) ",
    "ALTER  TABLE  Vehicle_ECU ADD  CONSTRAINT  CPK_VehicleEcu   PRIMARY KEY (Vehicle, ECU) ",
    "ALTER  TABLE  Network_Node ADD  CONSTRAINT  CFK_NetworkNode_Network  FOREIGN KEY (Network) REFERENCES  Network( DB_ID ) ",
    "ALTER  TABLE  Network_Node ADD  CONSTRAINT  CFK_NetworkNode_Node   FOREIGN KEY (Node) REFERENCES  Node( DB_ID ) ",
    "ALTER  TABLE  Node_RxSignal ADD  CONSTRAINT  CFK_NodeRxSignal_Node   FOREIGN KEY (Node) REFERENCES  Node( DB_ID ) ",
    "ALTER  TABLE  Node_RxSignal ADD  CONSTRAINT  CFK_NodeRxSignal_Message_Signal   FOREIGN KEY (Message, Signal) REFERENCES  Message_Signal( Message, Signal ) ",
    "ALTER  TABLE  Message ADD  CONSTRAINT  CFK_Message_Sender   FOREIGN KEY (Sender) REFERENCES  Node( DB_ID ) ",
    "ALTER  TABLE  Message_Signal ADD  CONSTRAINT  CFK_MessageSignal_Message   FOREIGN KEY (Message) REFERENCES  Message( DB_ID ) ",
    "ALTER  TABLE  Message_Signal ADD  CONSTRAINT  CFK_MessageSignal_Signal   FOREIGN KEY (Signal) REFERENCES  Signal( DB_ID ) ",
    "ALTER  TABLE  Vehicle_Network ADD  CONSTRAINT  CFK_VehicleNetwork_Vehicle   FOREIGN KEY (Vehicle) REFERENCES  Vehicle( DB_ID ) ",
    "ALTER  TABLE  Vehicle_Network ADD  CONSTRAINT  CFK_VehicleNetwork_Network   FOREIGN KEY (Network) REFERENCES  Network( DB_ID ) ",
    "ALTER  TABLE  Vehicle_ECU ADD  CONSTRAINT  CFK_VehicleEcu_Vehicle   FOREIGN KEY (Vehicle) REFERENCES  Vehicle( DB_ID ) ",
    "ALTER  TABLE  Vehicle_ECU ADD  CONSTRAINT  CFK_VehicleEcu_ECU   FOREIGN KEY (ECU) REFERENCES  ECU( DB_ID ) ",
    "ALTER  TABLE  ECU_Node ADD  CONSTRAINT  CFK_EcuNode_ECU   FOREIGN KEY (ECU) REFERENCES  ECU( DB_ID ) ",
    "ALTER  TABLE  ECU_Node ADD  CONSTRAINT  CFK_EcuNode_Node   FOREIGN KEY (Node) REFERENCES  Node( DB_ID ) ",
    "ALTER  TABLE  ECU_EnvVar ADD  CONSTRAINT  CFK_EcuEnvVar_ECU   FOREIGN KEY (ECU) REFERENCES  ECU( DB_ID ) ",
    "ALTER  TABLE  ECU_EnvVar ADD  CONSTRAINT  CFK_EcuEnvVar_EnvVar   FOREIGN KEY (EnvVar) REFERENCES  EnvVar( DB_ID ) ",
    "ALTER  TABLE  Sgb_Value_Description ADD  CONSTRAINT  CFK_ValueDescription_Valuetable  FOREIGN KEY (Valuetable) REFERENCES  Sgb_Valuetable( DB_ID ) ",
    "ALTER  TABLE  Sgb_Object_Valuetable ADD  CONSTRAINT  CFK_ObjectValuetable_Valuetable  FOREIGN KEY (Valuetable) REFERENCES  Sgb_Valuetable( DB_ID ) ",
    "ALTER  TABLE  Attribute_Value ADD  CONSTRAINT  CFK_AttributeValue_AttributeDefinition  FOREIGN KEY (Attribute_Definition) REFERENCES  Attribute_Definition( DB_ID ) ",
    };
    return statements;
}

VValidationResultSet VSgbDatabase::RebuildJetConstraints()
{
    using namespace platform::oledb;
    Close();
    mSigbaseSession->ReleaseRowsets();

    bool failed = false;
    platform::com::ComPtr<IDBCreateCommand> createCommand;
    platform::com::ComPtr<ICommandText> command;
    consumer::ClearErrorInfo();
    IOpenRowset* session = mSigbaseSession->GetSessionInterface();
    platform::com::HRESULT hr = session ? session->QueryInterface(IDBCreateCommand::iid, createCommand.putVoid())
                                        : platform::com::E_NOINTERFACE;
    if (CheckOleDbResult(hr, session, IDBCreateCommand::iid, 0)) {
        failed = true;
    } else {
        consumer::ClearErrorInfo();
        platform::com::IUnknown* made = nullptr;
        hr = createCommand->CreateCommand(nullptr, ICommandText::iid, &made);
        if (CheckOleDbResult(hr, createCommand.get(), ICommandText::iid, 0))
            failed = true;
        else
            command = platform::com::ComPtr<ICommandText>::attach(static_cast<ICommandText*>(made));
    }
    if (command) {
        // Every statement runs, whatever the ones before answered.
        for (const char* statement : JetConstraintStatements()) {
            const std::u16string text = platform::com::Utf16FromUtf8(statement);
            if (platform::com::FAILED(command->SetCommandText(DBGUID_DBSQL, text.c_str()))) {
                failed = true;
                continue;
            }
            consumer::ClearErrorInfo();
            hr = command->Execute(nullptr, platform::com::IID_NULL, nullptr, nullptr, nullptr);
            if (platform::com::FAILED(hr)) {
                CheckOleDbResult(hr, command.get(), ICommandText::iid, 0);
                failed = true;
            }
        }
    }
    // Read again also when no command could be made: the adapters are gone and the database would
    // show nothing until it is opened again.
    RetrieveTables();
    if (!failed)
        return VValidationResultSet();
    const VValidationResult refused(VValidationResult::RuntimeError_Unspecified);
    TraceValidationResult(refused, "valResSet", kDatabaseSource, __LINE__);
    return VValidationResultSet(refused);
}

} // namespace editor
