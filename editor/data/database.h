// What the adapters and commands call on the open database; the editor's database implements it.
#pragma once

#include "editor/data/keys.h"
#include "editor/globals/database_facts.h"

#include <string>

#include <vector>

namespace editor {

class VDataAdRoot;
class VValidationResult;
class VValidationResultSet;
class VAttrDefAd;
class VAttrValAd;

class VSgbDatabase : public VSgbDatabaseFacts
{
public:
    virtual ~VSgbDatabase() = default;

    /// The attribute definitions that apply to the object type, in the order of the definition list.
    /// The database keeps the references.
    virtual std::vector<VAttrDefAd*> CollectAttrDefsOfObjectType(int objectType) const = 0;
    /// The value of a definition for an object (the match compares the DB_IDs only), or null.
    virtual VAttrValAd* FindAttributeValue(const VSgbKey& object, const VSgbKey& attrDef,
        const VSgbKey& optId1, const VSgbKey& optId2) const = 0;
    /// Copies rhs's values into lhs's row and writes the row; key columns only when setPrimaryKeys.
    /// A code below 120 is success.
    virtual VValidationResult AssignDataAdImp(VDataAdRoot& lhs, const VDataAdRoot& rhs, bool setPrimaryKeys)
        = 0;
    /// The attribute-definition form: also moves the definition's values when its object type changes.
    virtual VValidationResultSet AssignAttrDefImp(
        VDataAdRoot& lhs, const VDataAdRoot& rhs, bool setPrimaryKeys)
        = 0;
    /// The file bytes stored with a File attribute's value row; a row without stored bytes fails the
    /// database's assertion.
    virtual std::string ReadAttributeFile(const VAttrValAd& value) = 0;
    /// Replaces the file bytes stored with the value's row.
    virtual void WriteAttributeFile(const VAttrValAd& value, const std::string& bytes) = 0;
};

} // namespace editor
