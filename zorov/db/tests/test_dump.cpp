// The records of a database object as the core tests dump them.
#include "test_access.h"

#include "zorov/core/tests/dbc_test_support.h"

std::string SigbaseDatabaseTestAccess::dump(const SigbaseDatabase& db)
{
    // The lists are lent to a test list set and taken back before it would free them.
    zorov_test::Db view;
    view.nodes = db.mNodeList;
    view.messages = db.mMessageList;
    view.envVars = db.mEnvvarList;
    view.timings = db.mBitTimingList;
    view.defs = db.mAttrDefList;
    view.dbValues = db.mAttrList;
    view.categories = db.mCategoryList;
    view.filter = db.mFilter;
    view.comment = db.mComment;
    view.userData = db.mUserData;
    view.types = db.mSignalTypeList;
    view.tables = db.mValueTableList;
    std::string text = zorov_test::dump(view, true);
    view.nodes = nullptr;
    view.messages = nullptr;
    view.envVars = nullptr;
    view.timings = nullptr;
    view.defs = nullptr;
    view.dbValues = nullptr;
    view.categories = nullptr;
    view.filter = {};
    view.comment = nullptr;
    view.userData = nullptr;
    view.types = nullptr;
    view.tables = nullptr;
    return text;
}
