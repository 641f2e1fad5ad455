// The manager's FlexRay queries: find the database by its name pointer, check its kind, pass on.
#include "zorov/db/manager.h"

#include "zorov/fibex/database.h"

namespace {

Fibex::VFlexRayFibexDatabase* flexRay(const SigbaseManager& manager, const char* dbName)
{
    SigbaseDatabase* database = dbName ? manager.ListFindDatabase(dbName) : nullptr;
    if (!database || database->GetDBType() != 3)
        return nullptr;
    return static_cast<Fibex::VFlexRayFibexDatabase*>(database);
}

// 5 for a name that is not open, 4 for another kind, else the database's answer.
template <class Query>
XMLNodeReadStatus documentQuery(const SigbaseManager& manager, const char* dbName, Query query)
{
    SigbaseDatabase* database = dbName ? manager.ListFindDatabase(dbName) : nullptr;
    if (!database)
        return XMLNodeReadNoDatabase;
    if (database->GetDBType() != 3)
        return XMLNodeReadNotFibex;
    return query(*static_cast<Fibex::VFlexRayFibexDatabase*>(database));
}

} // namespace

void SigbaseManager::SetFibexPrimaryCluster(const char* dbName, unsigned value)
{
    if (auto* database = flexRay(*this, dbName))
        database->SetPrimaryCluster(value);
}

unsigned SigbaseManager::IsFibexPrimaryCluster(const char* dbName)
{
    auto* database = flexRay(*this, dbName);
    return database ? database->IsPrimaryCluster() : 0;
}

IFibexCluster* SigbaseManager::GetFibexCluster(const char* dbName)
{
    auto* database = flexRay(*this, dbName);
    return database ? database->GetCluster() : nullptr;
}

IFibexExportedECU* SigbaseManager::GetFibexExportedECU(const char* dbName)
{
    auto* database = flexRay(*this, dbName);
    return database ? database->GetExportedECU() : nullptr;
}

IFibexFlexRayFrame* SigbaseManager::GetFibexFlexRayPDU(const char* dbName, unsigned number)
{
    auto* database = flexRay(*this, dbName);
    return database ? database->GetFlexRayPDU(number) : nullptr;
}

IFibexFlexRayFrame* SigbaseManager::GetFibexFlexRayFrame(
    const char* dbName, unsigned slot, unsigned baseCycle, unsigned repetition, unsigned channel)
{
    auto* database = flexRay(*this, dbName);
    return database ? database->GetFlexRayFrame(slot, baseCycle, repetition, channel) : nullptr;
}

IFibexFlexRayFrame* SigbaseManager::GetFibexFlexRayFrame(const char* dbName, const char* frameName)
{
    auto* database = flexRay(*this, dbName);
    return database ? database->GetFlexRayFrame(frameName) : nullptr;
}

msgblk* SigbaseManager::GetFibexCyclicMessage(
    const char* dbName, unsigned slot, unsigned cycle, unsigned channel)
{
    auto* database = flexRay(*this, dbName);
    return database ? database->GetCyclicMessage(slot, cycle, channel) : nullptr;
}

msgblk* SigbaseManager::GetFibexCyclicMessage(unsigned short slot, unsigned short cycle, const char* dbName)
{
    if (msgblk* message = GetFibexCyclicMessage(dbName, slot, cycle, 1))
        return message;
    return GetFibexCyclicMessage(dbName, slot, cycle, 2);
}

const char* SigbaseManager::GetFibexVersion(const char* dbName)
{
    auto* database = flexRay(*this, dbName);
    return database ? database->GetFibexVersion() : nullptr;
}

const char* SigbaseManager::GetFibexPlusVersion(const char* dbName)
{
    auto* database = flexRay(*this, dbName);
    return database ? database->GetFibexPlusVersion() : nullptr;
}

int SigbaseManager::GetFibexType(const char* dbName)
{
    auto* database = flexRay(*this, dbName);
    return database ? database->GetFibexType() : 0;
}

IFibexFrameType* SigbaseManager::GetFirstFibexFrameType(const char* dbName)
{
    auto* database = flexRay(*this, dbName);
    return database ? database->GetFirstFrameType() : nullptr;
}

IFRTPChannel* SigbaseManager::GetFRTPChannel(const char* dbName)
{
    auto* database = flexRay(*this, dbName);
    return database ? database->GetFRTPChannel() : nullptr;
}

IGNMCluster* SigbaseManager::GetGNMCluster(const char* dbName)
{
    auto* database = flexRay(*this, dbName);
    return database ? database->GetGNMCluster() : nullptr;
}

IFRNMChannel* SigbaseManager::GetFRNMChannel(const char* dbName)
{
    auto* database = flexRay(*this, dbName);
    return database ? database->GetFRNMChannel() : nullptr;
}

XMLNodeReadStatus SigbaseManager::GetElementText(const char* dbName, const char* path, VFibexElement*& out)
{
    return documentQuery(
        *this, dbName, [&](Fibex::VFlexRayFibexDatabase& db) { return db.GetElementText(path, out); });
}

XMLNodeReadStatus SigbaseManager::GetElementText(const char* dbName, const char* path,
    const char* attributeName, const char* attributeValue, VFibexElement*& out)
{
    return documentQuery(*this, dbName, [&](Fibex::VFlexRayFibexDatabase& db) {
        return db.GetElementText(path, attributeName, attributeValue, out);
    });
}

XMLNodeReadStatus SigbaseManager::GetAttributeText(
    const char* dbName, const char* path, const char* attributeName, VFibexAttribute*& out)
{
    return documentQuery(*this, dbName,
        [&](Fibex::VFlexRayFibexDatabase& db) { return db.GetAttributeText(path, attributeName, out); });
}

XMLNodeReadStatus SigbaseManager::GetChildElements(const char* dbName, const char* anchorAttribute,
    const char* anchorValue, const char* elementName, VFibexElement*& out)
{
    return documentQuery(*this, dbName, [&](Fibex::VFlexRayFibexDatabase& db) {
        return db.GetChildElements(anchorAttribute, anchorValue, elementName, out);
    });
}

XMLNodeReadStatus SigbaseManager::GetElementAttributes(const char* dbName, const char* anchorAttribute,
    const char* anchorValue, const char* elementName, const char* attributeName, VFibexAttribute*& out)
{
    return documentQuery(*this, dbName, [&](Fibex::VFlexRayFibexDatabase& db) {
        return db.GetElementAttributes(anchorAttribute, anchorValue, elementName, attributeName, out);
    });
}
