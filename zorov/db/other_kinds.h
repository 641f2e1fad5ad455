// LIN, NCF and FlexRay database kinds. Their readers and writers are not part of this library yet:
// such a database never reads its file; it opens with status 1 and an info text saying so.
#pragma once

#include "zorov/db/database.h"

// Declarations below are the shared library's interface.
#pragma GCC visibility push(default)

/// Names one cluster of a FIBEX file.
struct VFibexDBIdentifier
{
    char* name = nullptr;               ///< owned
    VFibexDBIdentifier* next = nullptr;
    ~VFibexDBIdentifier();
};

/// A LIN (LDF) database.
class LINdbDatabase : public SigbaseDatabase
{
public:
    /// Shares a registered LIN object for the path or makes a new one. Never null.
    static LINdbDatabase& CreateLINDatabase(const char* path);

protected:
    explicit LINdbDatabase(const char* path);
    SigbaseError ReopenDatabaseFile() override;
    SigbaseError Write(const char* path) override;
};

/// An NCF database.
class NCFdbDatabase : public SigbaseDatabase
{
public:
    static NCFdbDatabase& CreateNCFDatabase(const char* path);

protected:
    explicit NCFdbDatabase(const char* path);
    SigbaseError ReopenDatabaseFile() override;
    SigbaseError Write(const char* path) override;
};

namespace Fibex {

/// A FlexRay database of one FIBEX cluster.
class VFlexRayFibexDatabase : public SigbaseDatabase
{
public:
    static VFlexRayFibexDatabase& CreateFlexRayDatabase(const char* path, const VFibexDBIdentifier* identifier);

protected:
    explicit VFlexRayFibexDatabase(const char* path);
    SigbaseError ReopenDatabaseFile() override;
    SigbaseError Write(const char* path) override;
};

/// Collects the cluster identifiers of a FIBEX file; null (with an error text) while FIBEX import
/// is not available.
VFibexDBIdentifier* CollectFibexIdentifiers(const char* path, const char** errorText);

} // namespace Fibex

#pragma GCC visibility pop
