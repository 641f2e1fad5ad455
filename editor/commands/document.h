// What the commands use of the editor's document; the document implements it.
#pragma once

namespace editor {

class VSgbDatabase;

class VSgbDocument
{
public:
    virtual ~VSgbDocument() = default;

    virtual bool IsModified() const = 0;
    virtual void SetModifiedFlag(bool modified) = 0;
    /// The database the document owns.
    virtual VSgbDatabase& GetDatabase() = 0;
};

} // namespace editor
