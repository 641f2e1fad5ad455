// The managers' LIN and NCF queries and the write manager's LIN and NCF operations: each finds the
// database by its name text among the open databases of its kind and forwards to it.
#include "zorov/db/write_manager.h"

#include "zorov/lin/iterators.h"
#include "zorov/lin/ncf_database.h"
#include "zorov/lin/ncf_node.h"

#include <cstring>

namespace {

template <class DB, int kind> DB* findByName(const SigbaseManager& manager, const char* dbName)
{
    if (!dbName)
        return nullptr;
    for (LINdbDatabaseNameIterator<DB, kind> it(manager); it; ++it) {
        if (std::strcmp(*it, dbName) == 0)
            return it.Database();
    }
    return nullptr;
}

} // namespace

// ---- read manager ----

LINdbDatabase* SigbaseManager::GetLINDatabase(const char* dbName) const
{
    return findByName<LINdbDatabase, 1>(*this, dbName);
}

NCFdbDatabase* SigbaseManager::GetNCFDatabase(const char* dbName) const
{
    return findByName<NCFdbDatabase, 2>(*this, dbName);
}

const I_lin_db_global_t* SigbaseManager::GetLINGlobalData(const char* dbName) const
{
    const LINdbDatabase* database = GetLINDatabase(dbName);
    return database ? database->GetLINGlobal() : nullptr;
}

const I_lin_db_global_t* SigbaseManager::GetNCFGlobalData(const char* dbName) const
{
    const NCFdbDatabase* database = GetNCFDatabase(dbName);
    return database ? database->GetNCFGlobal() : nullptr;
}

const I_lin_db_sym_t* SigbaseManager::GetLINMasterNode(const char* dbName) const
{
    const LINdbDatabase* database = GetLINDatabase(dbName);
    return database ? database->GetMasterNode() : nullptr;
}

unsigned SigbaseManager::GetLINdbConflicts(const char* dbName) const
{
    if (const LINdbDatabase* database = GetLINDatabase(dbName))
        return database->GetConflicts();
    if (const NCFdbDatabase* database = GetNCFDatabase(dbName))
        return database->GetConflicts();
    return 0;
}

unsigned SigbaseManager::IsLINdbConsistent(const char* dbName) const
{
    if (const LINdbDatabase* database = GetLINDatabase(dbName))
        return database->IsLDFdbConsistent();
    if (const NCFdbDatabase* database = GetNCFDatabase(dbName))
        return database->IsNCFdbConsistent();
    return 2;
}

unsigned SigbaseManager::IsLINdbWriteConsistent(const char* dbName) const
{
    if (const LINdbDatabase* database = GetLINDatabase(dbName))
        return database->IsLDFdbWriteConsistent();
    if (const NCFdbDatabase* database = GetNCFDatabase(dbName))
        return database->IsNCFdbWriteConsistent();
    return 0x80000000u;
}

const I_lin_db_frame* SigbaseManager::GetLINDynamicFrame(
    int frameId, int nad, int messageId, int supplierId, const char* dbName) const
{
    const LINdbDatabase* database = GetLINDatabase(dbName);
    return database ? database->GetLINDynamicFrame(frameId, nad, messageId, supplierId) : nullptr;
}

const I_lin_db_dynamic_frame_relations* SigbaseManager::GetLINDynamicFrameRelations(
    const I_lin_db_frame& frame, const char* dbName) const
{
    const LINdbDatabase* database = GetLINDatabase(dbName);
    return database ? database->GetLINDynamicFrameRelations(frame) : nullptr;
}

// ---- write manager ----

void SigbaseWriteManager::SetLDFWriteMode(const char* dbName, bool incremental)
{
    if (LINdbDatabase* database = GetLINDatabase(dbName))
        database->SetLDFWriteMode(incremental);
}

void SigbaseWriteManager::SetLINValidWriteMode(const char*, bool) { }

bool SigbaseWriteManager::AddLINFileHeader(const char* text, const char* dbName)
{
    if (LINdbDatabase* database = GetLINDatabase(dbName))
        return database->AddLDFFileHeader(text);
    if (NCFdbDatabase* database = GetNCFDatabase(dbName))
        return database->AddNCFFileHeader(text);
    return false;
}

I_lin_db_global_t* SigbaseWriteManager::GetLINGlobalData(const char* dbName)
{
    LINdbDatabase* database = GetLINDatabase(dbName);
    return database ? database->GetLINGlobal() : nullptr;
}

I_lin_db_sym_t* SigbaseWriteManager::GetLINMasterNode(const char* dbName)
{
    LINdbDatabase* database = GetLINDatabase(dbName);
    return database ? database->GetMasterNode() : nullptr;
}

I_lin_db_global_t* SigbaseWriteManager::GetNCFGlobalData(const char* dbName)
{
    NCFdbDatabase* database = GetNCFDatabase(dbName);
    return database ? database->GetNCFGlobal() : nullptr;
}

I_lin_db_global_t* SigbaseWriteManager::CreateLINGlobal(
    const char* protocolVersion, const char* languageVersion, double speed, const char* dbName)
{
    LINdbDatabase* database = GetLINDatabase(dbName);
    return database ? database->CreateLINGlobal(protocolVersion, languageVersion, speed) : nullptr;
}

#define SIGBASE_LIN_CREATE(Method, Type, DB, Find)                                                           \
    Type* SigbaseWriteManager::Method(const char* name, const char* dbName, unsigned position)               \
    {                                                                                                        \
        DB* database = Find(dbName);                                                                         \
        return database ? database->Method(name, position) : nullptr;                                        \
    }
SIGBASE_LIN_CREATE(CreateLINNode, I_lin_db_sym_t, LINdbDatabase, GetLINDatabase)
SIGBASE_LIN_CREATE(CreateLINConfiguration, I_lin_db_configuration_t, LINdbDatabase, GetLINDatabase)
SIGBASE_LIN_CREATE(CreateLINSignal, I_lin_db_sig_t_ext, LINdbDatabase, GetLINDatabase)
SIGBASE_LIN_CREATE(CreateLINSporadicFrame, I_lin_db_sporadic_frames, LINdbDatabase, GetLINDatabase)
SIGBASE_LIN_CREATE(CreateLINSignalGroup, I_lin_db_signal_group, LINdbDatabase, GetLINDatabase)
SIGBASE_LIN_CREATE(CreateLINScheduleTable, I_lin_db_sched_t, LINdbDatabase, GetLINDatabase)
SIGBASE_LIN_CREATE(CreateLINSignalEncodingType, I_lin_db_signal_encoding_type, LINdbDatabase, GetLINDatabase)
SIGBASE_LIN_CREATE(CreateNCFNode, I_lin_db_ncf_node, NCFdbDatabase, GetNCFDatabase)
#undef SIGBASE_LIN_CREATE

I_lin_db_uncond_frame_t* SigbaseWriteManager::CreateLINUnconditionalFrame(
    const char* name, int frameId, const char* dbName, unsigned position)
{
    LINdbDatabase* database = GetLINDatabase(dbName);
    return database ? database->CreateLINUnconditionalFrame(name, frameId, position) : nullptr;
}

I_lin_db_event_triggered_frames* SigbaseWriteManager::CreateLINEventTriggeredFrame(
    const char* name, int frameId, const char* dbName, unsigned position)
{
    LINdbDatabase* database = GetLINDatabase(dbName);
    return database ? database->CreateLINEventTriggeredFrame(name, frameId, position) : nullptr;
}

I_lin_db_global_t* SigbaseWriteManager::CreateNCFGlobal(const char* languageVersion, const char* dbName)
{
    NCFdbDatabase* database = GetNCFDatabase(dbName);
    return database ? database->CreateNCFGlobal(languageVersion) : nullptr;
}

void SigbaseWriteManager::DeleteLINGlobal(const char* dbName)
{
    if (LINdbDatabase* database = GetLINDatabase(dbName))
        database->DeleteLINGlobal();
}

void SigbaseWriteManager::DeleteNCFGlobal(const char* dbName)
{
    if (NCFdbDatabase* database = GetNCFDatabase(dbName))
        database->DeleteNCFGlobal();
}

#define SIGBASE_LIN_DELETE(Method, Type, DB, Find)                                                           \
    void SigbaseWriteManager::Method(Type* object, const char* dbName)                                       \
    {                                                                                                        \
        if (DB* database = Find(dbName))                                                                     \
            database->Method(object);                                                                        \
    }
SIGBASE_LIN_DELETE(DeleteLINNode, I_lin_db_sym_t, LINdbDatabase, GetLINDatabase)
SIGBASE_LIN_DELETE(DeleteLINConfiguration, I_lin_db_configuration_t, LINdbDatabase, GetLINDatabase)
SIGBASE_LIN_DELETE(DeleteLINSignal, I_lin_db_sig_t_ext, LINdbDatabase, GetLINDatabase)
SIGBASE_LIN_DELETE(DeleteLINUnconditionalFrame, I_lin_db_uncond_frame_t, LINdbDatabase, GetLINDatabase)
SIGBASE_LIN_DELETE(DeleteLINSporadicFrame, I_lin_db_sporadic_frames, LINdbDatabase, GetLINDatabase)
SIGBASE_LIN_DELETE(
    DeleteLINEventTriggeredFrame, I_lin_db_event_triggered_frames, LINdbDatabase, GetLINDatabase)
SIGBASE_LIN_DELETE(DeleteLINSignalGroup, I_lin_db_signal_group, LINdbDatabase, GetLINDatabase)
SIGBASE_LIN_DELETE(DeleteLINScheduleTable, I_lin_db_sched_t, LINdbDatabase, GetLINDatabase)
SIGBASE_LIN_DELETE(DeleteLINSignalEncodingType, I_lin_db_signal_encoding_type, LINdbDatabase, GetLINDatabase)
SIGBASE_LIN_DELETE(DeleteNCFNode, I_lin_db_ncf_node, NCFdbDatabase, GetNCFDatabase)
#undef SIGBASE_LIN_DELETE

bool SigbaseWriteManager::IsLINRecord(const msgblk& message) const
{
    for (const DbListNode* node = ListFirstNode(); node; node = ListNextNode(node)) {
        const SigbaseDatabase* database = node->database;
        if (database->GetDBType() == kSigbaseDbLin) {
            for (const msgblk* record = database->mMessageList; record; record = record->next) {
                if (record == &message)
                    return true;
            }
        } else if (database->GetDBType() == kSigbaseDbNcf) {
            for (const symblk* record = database->mNodeList; record; record = record->next) {
                for (const I_lin_db_ncf_frame* frame
                     = static_cast<const I_lin_db_ncf_node*>(record)->GetFrames();
                     frame; frame = frame->GetNext()) {
                    if (static_cast<const msgblk*>(frame) == &message)
                        return true;
                }
            }
        }
    }
    return false;
}
