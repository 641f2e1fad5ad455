/*
 * Holds the two fixed keys as function-local statics, so the returned references stay valid, and
 * the out-of-line failing branch of the status check.
 */
#include "editor/data/keys.h"

#include "editor/shell/assertion.h"

namespace editor {

const VSgbKey& NullKey()
{
    static const VSgbKey key { 0, DBSTATUS_S_ISNULL };
    return key;
}

const VSgbKey& NoKey()
{
    static const VSgbKey key { -1, DBSTATUS_S_OK };
    return key;
}

void ColumnStatusValueFailed()
{
    AssertFailed("a_Status <= DBSTATUS_S_IGNORE", "Data\\SigbaseData", 180);
}

} // namespace editor
