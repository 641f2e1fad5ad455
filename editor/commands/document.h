// What the commands use of the editor's document; the document implements it.
#pragma once

#include "mfc/document.h"

#include <memory>
#include <set>

namespace editor {

class VSgbDatabase;
class VDataAdRoot;

/// What views learn of a change: the objects modified (action 1), created (2) and deleted (3), each
/// held with one counted reference per set it is in, and the object types whose lists are rebuilt
/// whole (-1: every type). Built from one object, it grows to the objects whose shown state depends on it.
class VSgbUpdateHint : public CObject
{
public:
    enum : int { Modified = 1, Created = 2, Deleted = 3 };
    using AdapterSet = std::set<VDataAdRoot*>;

    /// The object with the action and its related objects; any other action fails the assertion "0".
    VSgbUpdateHint(int action, VDataAdRoot& object, VSgbDatabase& database);
    /// The same members, with references of its own.
    VSgbUpdateHint(const VSgbUpdateHint& other);
    VSgbUpdateHint& operator=(const VSgbUpdateHint&) = delete;
    /// Releases every membership (deleting an adapter whose count falls to 0).
    ~VSgbUpdateHint() noexcept(false) override;

    /// Every member of the other hint's sets and its rebuild types; the other hint is unchanged.
    void Merge(const VSgbUpdateHint& other);
    void AddObject(int action, VDataAdRoot& object);
    void AddModified(VDataAdRoot& object) { Insert(mModifiedObjects, object); }
    void AddCreated(VDataAdRoot& object) { Insert(mCreatedObjects, object); }
    void AddDeleted(VDataAdRoot& object) { Insert(mDeletedObjects, object); }
    template <typename List> void AddModifiedList(const List& list)
    {
        for (auto* object : list)
            AddModified(*object);
    }
    void AddRebuildType(int type) { mRebuildTypes.insert(type); }
    /// The object with the action, then the objects the table of its type names.
    void AddRelatedObjects(int action, VDataAdRoot& object, VSgbDatabase& database);

    /// The action and object the hint was built from.
    int GetKind() const { return mKind; }
    /// True once another hint was merged into this one: the action and object are then one of several.
    bool IsMerged() const { return mMerged; }
    VDataAdRoot& GetObject() const { return *mObject; }
    VSgbDatabase& GetDatabase() const { return *mDatabase; }
    const AdapterSet& GetModifiedObjects() const { return mModifiedObjects; }
    const AdapterSet& GetCreatedObjects() const { return mCreatedObjects; }
    const AdapterSet& GetDeletedObjects() const { return mDeletedObjects; }
    const std::set<int>& GetRebuildTypes() const { return mRebuildTypes; }

private:
    static void Insert(AdapterSet& set, VDataAdRoot& object);

    AdapterSet mModifiedObjects;
    AdapterSet mCreatedObjects;
    AdapterSet mDeletedObjects;
    std::set<int> mRebuildTypes;
    int mKind;
    bool mMerged = false;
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
    /// False while every view is due for a full update anyway: a hint would only be dropped.
    virtual bool TakesObjectHints() const { return true; }

    /// Held by the automation objects over the document; it expires when the document closes (or
    /// drops it), so they can tell that their links are gone.
    std::weak_ptr<const int> GetLifeToken() const { return mLifeToken; }
    void DropLifeToken() { mLifeToken = std::make_shared<int>(0); }

private:
    std::shared_ptr<int> mLifeToken = std::make_shared<int>(0);
};

} // namespace editor
