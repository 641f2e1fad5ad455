// What the commands use of the editor's document; the document implements it.
#pragma once

namespace editor {

class VSgbDatabase;
class VDataAdRoot;

/// What views learn of a change: kind 1 modified, 2 created, 3 deleted, for one object, which the hint
/// holds with a counted reference while it lives.
class VSgbUpdateHint
{
public:
    enum : int { Modified = 1, Created = 2, Deleted = 3 };
    /// Any other kind fails the assertion "0".
    VSgbUpdateHint(int kind, VDataAdRoot& object, VSgbDatabase& database);
    VSgbUpdateHint(const VSgbUpdateHint&) = delete;
    VSgbUpdateHint& operator=(const VSgbUpdateHint&) = delete;
    /// Releases the object (deleting it when the count falls to 0).
    ~VSgbUpdateHint() noexcept(false);

    int GetKind() const { return mKind; }
    VDataAdRoot& GetObject() const { return *mObject; }
    VSgbDatabase& GetDatabase() const { return *mDatabase; }

private:
    int mKind;
    VDataAdRoot* mObject;
    VSgbDatabase* mDatabase;
};

class VSgbDocument
{
public:
    virtual ~VSgbDocument() = default;

    virtual bool IsModified() const = 0;
    virtual void SetModifiedFlag(bool modified) = 0;
    /// The database the document owns.
    virtual VSgbDatabase& GetDatabase() = 0;
    /// Sends the hint to the views (no sender, hint number 0).
    virtual void UpdateAllViews(const VSgbUpdateHint& /*hint*/) { }
};

} // namespace editor
