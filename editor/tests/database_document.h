// A document that is nothing but its database, for commands run outside the program's documents.
#pragma once

#include "editor/commands/document.h"
#include "editor/data/database.h"

namespace editor::testing {

class DatabaseDocument : public VSgbDocument
{
public:
    explicit DatabaseDocument(VSgbDatabase& database)
        : mDatabase(database)
    {
    }
    bool IsModified() const override { return mModified; }
    void SetModifiedFlag(bool modified) override { mModified = modified; }
    VSgbDatabase& GetDatabase() override { return mDatabase; }

private:
    VSgbDatabase& mDatabase;
    bool mModified = false;
};

} // namespace editor::testing
