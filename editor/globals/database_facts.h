// What the shell's choice lists ask of the open database. The editor's database implements it; the
// facts are settled when the database is opened and when it retrieves its tables.
#pragma once

namespace editor {

class VSgbDatabaseFacts
{
public:
    /// True when the database's provider offers its save interface (DBC files; not the Jet provider).
    virtual bool ProviderCanSave() const = 0;
    /// True when the database's relation-attribute-value table could be opened.
    virtual bool HasRelationAttributes() const = 0;

protected:
    ~VSgbDatabaseFacts() = default;
};

} // namespace editor
