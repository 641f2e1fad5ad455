// The NCF database kind. Its reader and writer are not part of this library yet: such a database
// never reads its file; it opens with status 1 and an info text saying so.
#pragma once

#include "zorov/db/database.h"

// Declarations below are the shared library's interface.
#pragma GCC visibility push(default)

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

#pragma GCC visibility pop
