// Value tables, their value descriptions and the links of signals and environment variables to them.
#pragma once

#include "editor/data/data_ad_templates.h"
#include "editor/data/row_records.h"

#include <string>

namespace editor {

class VSgbRowsetValueTable;
class VSgbRowsetValueDescription;
class VSgbRowsetObjectValueTable;

class VValueTableAd : public VDataAdEntityImp<VValueTable, VSgbRowsetValueTable, 22>
{
    using Base = VDataAdEntityImp<VValueTable, VSgbRowsetValueTable, 22>;

public:
    /// A new table: "New_Value_Table_<n>" with the next key.
    VValueTableAd(VSgbRowsetValueTable* rowset, VSgbDatabase& database);
    VValueTableAd(const VValueTable& row, VSgbRowsetValueTable* rowset, VSgbDatabase& database);
    VValueTableAd(const VValueTableAd&) = default;

    VValueTableAd& operator=(const VValueTableAd& other);
    bool IsEqual(const VValueTableAd& other) const;
    bool operator==(const VValueTableAd& other) const { return IsEqual(other); }

    std::string GetDisplayName() const override { return GetName(); }
    /// CheckIdentifier as a symbol; stored below 120.
    VValidationResultSet SetName(const std::string& name) override;
    /// Statuses, the name (not for the provider's VtSig_/VtEv_ tables of a saving provider), the
    /// attributes and 194 for each ordered pair of descriptions of one value.
    VValidationResultSet Validate(VSgbDatabase& database) override;
    /// Whether a description of the table has the value.
    bool HasValue(std::int32_t value) const;
    void SetRow(const VValueTable& row) { mRow = row; }
};

class VValueDescriptionAd : public VDataAdRelImp<VValueDescription, VSgbRowsetValueDescription, 23>
{
    using Base = VDataAdRelImp<VValueDescription, VSgbRowsetValueDescription, 23>;

public:
    VValueDescriptionAd(VSgbRowsetValueDescription* rowset, VSgbDatabase& database);
    VValueDescriptionAd(
        const VValueDescription& row, VSgbRowsetValueDescription* rowset, VSgbDatabase& database);
    VValueDescriptionAd(const VValueDescriptionAd&) = default;

    VValueDescriptionAd& operator=(const VValueDescriptionAd& other);
    bool IsEqual(const VValueDescriptionAd& other) const;
    bool operator==(const VValueDescriptionAd& other) const { return IsEqual(other); }

    /// The value in decimal.
    std::string GetName() const override;
    std::string GetOwnerName() const override { return GetName(); }
    std::string GetDisplayName() const override { return GetName(); }
    /// "<value> : <description>", the value in hexadecimal in number format 2.
    std::string GetDisplayText() const override;
    /// The display text, then " (<usage>::<table> )", or the decimal value without a table.
    std::string GetQualifiedName() const override;
    /// Statuses, the description's length and characters, the attributes.
    VValidationResultSet Validate(VSgbDatabase& database) override;

    std::int32_t GetValue() const { return mRow.value.value; }
    VValidationResult SetValue(std::int32_t value);
    std::string GetDescription() const { return mRow.description.value; }
    VValidationResult SetDescription(const std::string& text);
    const VSgbKey* GetValueTableKey() const { return &mRow.valueTable; }
    void SetValueTableKey(const VSgbKey& key) { rows::CopyColumn(mRow.valueTable, key); }
    /// The table of the row's key, looked up in the database each time (a deleted table is never used).
    VValueTableAd* GetValueTableAd() const;
    /// Checks that the table has the row's key; null does nothing.
    void SetValueTableAd(VValueTableAd* table);
    bool BelongsTo(const VDataAdRoot& table) const { return mRow.valueTable == *table.GetDbID(); }
};

/// While it lives, a value table's check finds the database's value descriptions of the table in an
/// index made once instead of walking every description; the same descriptions in the same order.
/// The descriptions must not change meanwhile. Scopes nest; one thread only.
class VValueDescriptionIndexScope
{
public:
    explicit VValueDescriptionIndexScope(VSgbDatabase& database);
    ~VValueDescriptionIndexScope();
    VValueDescriptionIndexScope(const VValueDescriptionIndexScope&) = delete;
    VValueDescriptionIndexScope& operator=(const VValueDescriptionIndexScope&) = delete;

    struct Index;

private:
    Index* mIndex;
    Index* mOuter;
};

/// The database's value descriptions whose table key number is tableId, in list order, from the index
/// of the innermost scope when it is of that database and its descriptions are unchanged; else null.
/// The caller still checks each one's table key.
const std::vector<VValueDescriptionAd*>* IndexedValueDescriptions(const VSgbDatabase& database, DB_ID tableId);

/// CheckText, then 192 for a backslash.
int CheckValueDescriptionText(const std::string& text);

class VObjectValueTableAd : public VDataAdRelImp<VObjectValueTable, VSgbRowsetObjectValueTable, 24>
{
    using Base = VDataAdRelImp<VObjectValueTable, VSgbRowsetObjectValueTable, 24>;

public:
    VObjectValueTableAd(VSgbRowsetObjectValueTable* rowset, VSgbDatabase& database);
    VObjectValueTableAd(
        const VObjectValueTable& row, VSgbRowsetObjectValueTable* rowset, VSgbDatabase& database);
    VObjectValueTableAd(const VObjectValueTableAd&) = default;

    VObjectValueTableAd& operator=(const VObjectValueTableAd& other);
    bool IsEqual(const VObjectValueTableAd& other) const;
    bool operator==(const VObjectValueTableAd& other) const { return IsEqual(other); }

    std::string GetOwnerName() const override { return GetName(); }
    VValidationResultSet Validate(VSgbDatabase& database) override;

    std::int32_t GetLinkedObjectType() const { return mRow.objectType.value; }
    /// 10 (signal) or 20 (environment variable); any other type fails an assertion.
    VValidationResult SetObjectType(std::int32_t type);
    const VSgbKey* GetObjectKey() const { return &mRow.objectDbId; }
    void SetObjectKey(const VSgbKey& key) { rows::CopyColumn(mRow.objectDbId, key); }
    const VSgbKey* GetValueTableKey() const { return &mRow.valueTable; }
    void SetValueTableKey(const VSgbKey& key) { rows::CopyColumn(mRow.valueTable, key); }
    bool IsOfValueTable(const VDataAdRoot& table) const { return mRow.valueTable == *table.GetDbID(); }
};

} // namespace editor
