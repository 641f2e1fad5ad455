// A database that refuses every change of the objects of one type with a code the test sets, for the
// writes that must stop at a refusal.
#pragma once

#include "editor/data/data_ad.h"
#include "editor/data/database.h"

namespace editor::testing {

// Refuses every change, creation (copies too) and deletion of an object of one type with the code the test sets (0: none).
class RefusingDatabase : public VSgbDatabase
{
public:
    VValidationResult AssignDataAdImp(VDataAdRoot& lhs, const VDataAdRoot& rhs, bool setPrimaryKeys) override
    {
        if (refuseAssign && refuses(lhs))
            return VValidationResult(refuseWith);
        return VSgbDatabase::AssignDataAdImp(lhs, rhs, setPrimaryKeys);
    }
    VValidationResultSet AssignAttrDefImp(VDataAdRoot& lhs, const VDataAdRoot& rhs, bool setPrimaryKeys) override
    {
        if (refuseAssign && refuses(lhs))
            return VValidationResultSet(VValidationResult(refuseWith));
        return VSgbDatabase::AssignAttrDefImp(lhs, rhs, setPrimaryKeys);
    }
    VValidationResult CreateDataAdImp(const VSgbCreateRequest& request, VDataAdRoot*& newObject) override
    {
        if (refuseCreate && refusesType(request.objectType))
            return VValidationResult(refuseWith);
        return VSgbDatabase::CreateDataAdImp(request, newObject);
    }
    VValidationResult CopyDataAdImp(const VDataAdRoot& source, VDataAdRoot*& newObject) override
    {
        if (refuseCreate && refuses(source))
            return VValidationResult(refuseWith);
        return VSgbDatabase::CopyDataAdImp(source, newObject);
    }
    VValidationResult DeleteDataAdImp(VDataAdRoot& object) override
    {
        if (refuseDelete && refuses(object))
            return VValidationResult(refuseWith);
        return VSgbDatabase::DeleteDataAdImp(object);
    }
    using VSgbDatabase::CopyDataAdImp;
    using VSgbDatabase::CreateDataAdImp;
    using VSgbDatabase::DeleteDataAdImp;

    int refuseType = -1;
    bool refuseAssign = true;
    bool refuseCreate = true;
    bool refuseDelete = true;
    int refuseWith = 0;
    int refused = 0;

private:
    bool refuses(const VDataAdRoot& object) { return refusesType(object.GetObjectType()); }
    bool refusesType(int type)
    {
        if (refuseWith == 0 || type != refuseType)
            return false;
        ++refused;
        return true;
    }
};

} // namespace editor::testing
