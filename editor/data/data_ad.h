// The base of every data adapter: a reference-counted object that stands for one table row or one
// branch of the explorer tree, with its keys, object type, attribute list and stored validation result.
#pragma once

#include "editor/data/keys.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace editor {

/// The value/description pairs of a value table in row order; a value may come more than once (a
/// file can list it twice), each row its own.
using VValueDescriptionRows = std::vector<std::pair<std::int32_t, std::string>>;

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

    /// Objects come from per-thread pools of a few size classes: an open database makes hundreds of
    /// thousands of them. Sanitizer builds take them from the global heap.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size) noexcept;

    void AddRef() { ++mRefCount; }
    /// Destroys the object when the last reference goes.
    void Release()
    {
        if (mRefCount-- == 1)
            delete this;
    }
    int RefCount() const { return mRefCount; }

private:
    /// The low half of the object's own address: a copied or overwritten object does not match it.
    static std::uint32_t AddressTag(const VRefHandler* self)
    {
        return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(self));
    }

    std::uint32_t mMyAddress;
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

class VAttrDefAd;
class VAttrValAd;
class VSgbAttribute;

/// How the plug-ins are asked about changing an attribute; the plug-in host installs it (empty: none).
using AttributeRightsQuery = std::function<int(const VSgbAttribute& attribute)>;
/// Installs the query and returns the one installed before.
AttributeRightsQuery SetAttributeRightsQuery(AttributeRightsQuery query);
/// The same for an attribute definition (the plug-in host installs it: event 60).
using AttrDefRightsQuery = std::function<int(const VAttrDefAd& definition)>;
AttrDefRightsQuery SetAttrDefRightsQuery(AttrDefRightsQuery query);

/// One attribute of an object: its definition and, when the object has one, its value. Both are
/// held with counted references.
class VSgbAttribute : public VObjValidator
{
public:
    VSgbAttribute(VAttrDefAd* definition, VAttrValAd* value);
    VSgbAttribute(const VSgbAttribute& other);
    VSgbAttribute& operator=(const VSgbAttribute& other);
    ~VSgbAttribute() noexcept(false) override;

    VAttrDefAd* GetAttrDefAd() const { return mAttrDefAd; }
    /// The value, or null when the object uses the definition's default.
    VAttrValAd* GetAttrValAd() const { return mAttrValAd; }
    /// Replaces the value (null detaches it); a value must belong to an equal definition
    /// (assertion "mAttrValAd->GetAttrDefAd() == *mAttrDefAd").
    void SetAttrValAd(VAttrValAd* value);

    /// The value's text, else the definition's default (marked with "*" when markDefault).
    std::string GetValueText(bool markDefault) const;
    /// The definition's limits as text: integer, float and hexadecimal types; "-" for the others.
    std::string GetMinimumText() const;
    std::string GetMaximumText() const;
    /// The value adapter's SetValue; the attribute must have a value.
    VValidationResultSet SetValue(const std::string& text);
    /// Same value type in 0..5 and equal values (defaults standing in as the flags say).
    bool IsEqual(const VSgbAttribute& other, bool useDefaults = false, bool compareEnumTexts = false,
        bool compareEnumLists = true) const;
    /// The definitions' order.
    bool operator<(const VSgbAttribute& other) const;
    /// The rights a plug-in grants for editing the attribute; 0 when none answers.
    int GetModifyRights() const;

private:
    VAttrDefAd* mAttrDefAd;
    VAttrValAd* mAttrValAd;
};

/// An object's attributes in definition order, with the 4711 marker.
class VSgbAttributeList : public std::list<VSgbAttribute>, public VObjValidator
{
public:
    /// The attribute whose definition has the key (id and status) of the given one, or null.
    VSgbAttribute* Find(const VDataAdRoot& attrDefAd);
    /// Erases the attribute of that definition's key; true when one was found.
    bool Remove(const VDataAdRoot& attrDefAd);
    /// The attribute at the position, or null.
    VSgbAttribute* GetAt(std::size_t position);
    /// Same size (else the assertion "0") and, pair by pair, the same definition key (assertion) and
    /// equal values.
    bool IsEqual(const VSgbAttributeList& other, bool useDefaults = true, bool compareEnumTexts = false,
        bool compareEnumLists = true) const;
    /// The Validate of every value, in order.
    VValidationResultSet Validate(VSgbDatabase& database) const;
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
    virtual void PrepareWrite(VSgbDatabase&) { }
    virtual bool ReservedQuery() { return false; }
    virtual void LabelVersion(VSgbDatabase&) { }
    /// Tells the version-managed objects above this one that it changed; the root does nothing.
    virtual void MarkModified(VSgbDatabase&) { }
    virtual int GetObjectType() const { return -1; }
    virtual bool IsRowObject() const { return false; }
    virtual void ValidateChecked(
        VValidationResultSet& result, VSgbDatabase& database, std::vector<const VDataAdRoot*>& validated);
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
    virtual void LoadAttributes() { }
    /// The attributes as GetAttributeList lists them, into out (cleared first). An object whose
    /// attributes are not loaded reads them into storage (cleared first) and stays unloaded, unless its
    /// LoadAttributes keeps a list by other means (then that list is answered and kept). The pointers
    /// hold until storage or the object's list changes; storage holds references until cleared.
    void ReadAttributes(std::vector<VSgbAttribute>& storage, std::vector<const VSgbAttribute*>& out);
    /// Loads, then orders the attributes by their definitions (stable).
    void SortAttributes();
    /// Copies the value of another object's attribute onto this object's attribute of the same
    /// definition; 282 with a debugger trace when this object has no such attribute.
    VValidationResultSet AssignAttribute(const VSgbAttribute& src);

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
    /// Drops the loaded attributes: the next access loads them from the database again. Only for a
    /// list that was read and not changed since it was loaded.
    void UnloadAttributes();

protected:
    /// The list of the object's attributes from the database: one entry per definition of the
    /// object's type, in the database's order, with the object's value where it has one. Read once.
    void LoadAttributesFromDatabase();
    /// The same for the definitions of another object type and other keys.
    void LoadAttributesFor(int objectType, const VSgbKey& key, const VSgbKey& optKey1, const VSgbKey& optKey2);
    /// The next access loads the attributes again.
    void MarkAttributesUnloaded() { mAttributesLoaded = 0; }

private:
    /// What few objects keep: an attribute list and a stored validation result (one pointer for both:
    /// an open database has hundreds of thousands of objects).
    struct Extras;
    VSgbAttributeList* AttributeListOrNull() const;
    std::unique_ptr<VSgbAttributeList>& AttributeListSlot();
    VValidationResultSet* ValidationResultOrNull() const;
    std::unique_ptr<VValidationResultSet>& ValidationResultSlot();
    /// Frees the extras once neither is kept.
    void DropEmptyExtras();

    int mAttributesLoaded = 0;
    VSgbDatabase* mDatabase;
    std::unique_ptr<Extras> mExtras;
};

/// While it lives, the attribute loads of this thread ask each database for the definitions of an
/// object type once and reuse the answer (a change of the database's definition list drops it).
/// Definitions must not change their object type meanwhile. Scopes nest: the outermost one serves.
class VAttrDefsOfTypeScope
{
public:
    VAttrDefsOfTypeScope();
    ~VAttrDefsOfTypeScope();
    VAttrDefsOfTypeScope(const VAttrDefsOfTypeScope&) = delete;
    VAttrDefsOfTypeScope& operator=(const VAttrDefsOfTypeScope&) = delete;

    struct Cache;

private:
    std::unique_ptr<Cache> mCache;
};

/// The last key handed to a new object of that entity type; reset per document.
VSgbKey& NewKeyCounter(int objectType);
/// Resets the counters of the entity tables to {0, 0} (the document template does this before it
/// opens or creates a document); the group and VT-entry sequences are not reset.
void ResetNewKeyCounters();

} // namespace editor
