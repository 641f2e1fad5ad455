/*
 * Gives a row a default name from a resource text and its key's number, after checking the status.
 */
#include "editor/data/row_records.h"

#include "editor/strings/res_string.h"

namespace editor {

void SetDefaultName(VTextColumn& name, DBSTATUS status, unsigned stringId, const VSgbKey& key)
{
    CheckColumnStatusValue(status);
    name.value = VResString(stringId, static_cast<int>(key.id)).str();
    name.status = status;
}

} // namespace editor
