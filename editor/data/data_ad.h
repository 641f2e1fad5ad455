// The base of every data adapter: a reference-counted object that stands for one table row or one
// branch of the explorer tree, with its keys, object type, attribute list and stored validation result.
#pragma once

#include "editor/data/keys.h"

#include <list>
#include <memory>
#include <string>
#include <vector>

namespace editor {

class VSgbDatabase;
class VValidationResult;
class VValidationResultSet;
class VDataAdRoot;

/// Reference count with a check of the object's own address.
class VRefHandler
{
public:
    VRefHandler();
    VRefHandler(const VRefHandler&);
    VRefHandler& operator=(const VRefHandler&) { return *this; }
    /// Asserts "mMyAddress == this" and "mRefCount == 0" (the assertion throws).
    virtual ~VRefHandler() noexcept(false);

    void AddRef() { ++mRefCount; }
    /// Destroys the object when the last reference goes.
    void Release()
    {
        if (mRefCount-- == 1)
            delete this;
    }
    int RefCount() const { return mRefCount; }

private:
    const VRefHandler* mMyAddress;
    int mRefCount = 0;
};

/// The marker 4711 that a living object carries.
class VObjValidator
{
public:
    enum : int { created = 4711 };
    virtual ~VObjValidator() noexcept(false) = default;
    /// Asserts "this" and "mValidationState == created".
    virtual void AssertValid() const;

private:
    int mValidationState = created;
};

/// One attribute of an object: its definition and, when the object has one, its value. Both are
/// held with counted references.
class VSgbAttribute
{
public:
    VSgbAttribute(VDataAdRoot* definition, VDataAdRoot* value);
    VSgbAttribute(const VSgbAttribute& other);
    VSgbAttribute& operator=(const VSgbAttribute& other);
    ~VSgbAttribute();

    VDataAdRoot* GetAttrDef() const { return mDefinition; }
    VDataAdRoot* GetAttrVal() const { return mValue; }
    /// Replaces the value (null detaches it).
    void SetAttrVal(VDataAdRoot* value);
    bool operator==(const VSgbAttribute& other) const;

private:
    VDataAdRoot* mDefinition;
    VDataAdRoot* mValue;
};

/// An object's attributes in definition order, with the 4711 marker.
class VSgbAttributeList : public std::list<VSgbAttribute>, public VObjValidator
{
};

/// The list every adapter without a list of its own answers.
const VSgbAttributeList& SharedEmptyAttributeList();

class VDataAdRoot : public VRefHandler, public VObjValidator
{
public:
    explicit VDataAdRoot(VSgbDatabase& database);
    /// Shares the database and the loaded flag, copies the attribute list; no stored result, count 0.
    VDataAdRoot(const VDataAdRoot& other);
    VDataAdRoot& operator=(const VDataAdRoot&) = delete;
    ~VDataAdRoot() override;

    virtual bool IsSameObject(const VDataAdRoot* other) const { return other == this; }
    virtual std::string GetName() const { return std::string(); }
    virtual std::string GetOwnerName() const { return GetName(); }
    virtual std::string GetQualifiedName() const { return GetDisplayName(); }
    virtual std::string GetDisplayName() const { return GetName(); }
    virtual std::string GetDisplayText() const { return GetDisplayName(); }
    virtual const VSgbKey* GetDbID() const { return &NullKey(); }
    virtual const VSgbKey* GetOptID1() const { return &NullKey(); }
    virtual const VSgbKey* GetOptID2() const { return &NullKey(); }
    virtual std::string GetComment() const { return std::string(); }
    virtual void PrepareWrite(VSgbDatabase&) {}
    virtual bool ReservedQuery() { return false; }
    virtual void LabelVersion(VSgbDatabase&) {}
    virtual int GetObjectType() const { return -1; }
    virtual bool IsRowObject() const { return false; }
    virtual void ValidateChecked(VValidationResultSet& result, VSgbDatabase& database,
        std::vector<const VDataAdRoot*>& validated);
    virtual VValidationResultSet Validate(VSgbDatabase& database);
    /// Loads the attributes first; the shared empty list when the object keeps none.
    virtual const VSgbAttributeList& GetAttributeList();
    /// Marks the attributes loaded; an empty list leaves the object without a list.
    virtual void SetAttributeList(const VSgbAttributeList& list);
    /// Loads, then the first attribute whose definition has the key of attrDefAd, or null.
    virtual VSgbAttribute* FindAttribute(const VDataAdRoot& attrDefAd);
    /// The attribute of the index-th definition of the object's type, or null; does not load.
    virtual VSgbAttribute* GetAttributeAt(int index);
    /// Removes the attribute of that definition; true also when nothing is loaded or there is no list.
    virtual bool RemoveAttribute(const VDataAdRoot& attrDefAd);
    /// Appends a copy once the attributes are loaded; before that it does nothing.
    virtual void AddAttribute(const VSgbAttribute& attribute);
    /// The root raises the assertion "0".
    virtual bool IsRelation() const;
    virtual void LoadAttributes() {}

    const VValidationResultSet& GetValidationResult() const;
    void SetValidationResult(const VValidationResultSet& result);
    void AddValidationEntry(const VValidationResult& entry);
    /// The shared empty result that stands for no stored result.
    static const VValidationResultSet& EmptyValidationResult();

    /// The validation code of an OLE DB column status: 0 and 3 give 0, the error statuses 248 to 261,
    /// any other status 282 with two debugger traces.
    static int CheckColumnStatus(DBSTATUS status);

    VSgbDatabase* GetDatabase() const { return mDatabase; }
    bool AttributesLoaded() const { return mAttributesLoaded != 0; }

protected:
    /// The loaded flag, for LoadAttributes.
    void MarkAttributesLoaded() { mAttributesLoaded = 1; }

private:
    int mAttributesLoaded = 0;
    VSgbDatabase* mDatabase;
    std::unique_ptr<VSgbAttributeList> mAttributeList;
    std::unique_ptr<VValidationResultSet> mValidationResult;
};

/// The last key handed to a new object of that entity type; reset per document.
VSgbKey& NewKeyCounter(int objectType);
/// Resets the counters of the entity tables to {0, 0} (the document template does this before it
/// opens or creates a document); the group and VT-entry sequences are not reset.
void ResetNewKeyCounters();

} // namespace editor
