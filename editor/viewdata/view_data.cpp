#include "editor/viewdata/view_data.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/plugin_events.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/document/sgb_document.h"
#include "editor/plugins/internal_columns.h"
#include "editor/plugins/plugin_interfaces.h"
#include "editor/plugins/plugin_manager.h"
#include "editor/userinfo/user_infos.h"
#include "editor/automation/automation.h"

#include "platform/com/bstr.h"
#include "platform/com/com_error.h"

#include <string>

namespace editor {

const std::string& NotAvailableText()
{
    static const std::string text = "<n.a.>";
    return text;
}

const std::vector<std::string>& PlugInColumnNames(VSgbDatabaseDocument& document, int objectType)
{
    static const std::vector<std::string> none;
    // The node/signal relations never carry plug-in columns.
    if (objectType == 33 || objectType == 34)
        return none;
    const VSgbColumnManager* manager = document.GetUserInfos().GetColumnManager(objectType);
    return manager ? manager->GetPlugInColumnNames() : none;
}

bool IsInternalPlugInColumn(VSgbDatabaseDocument& document, const std::string& name, int objectType)
{
    const VSgbColumnManager* manager = document.GetUserInfos().GetColumnManager(objectType);
    return manager && manager->HasPlugInColumn(name);
}

std::string PlugInColumnText(VSgbDatabaseDocument& document, VDataAdRoot& adapter, int position, const std::string& name)
{
    const bool internal = document.GetInternalPlugIn() && IsInternalPlugInColumn(document, name, adapter.GetObjectType());
    return PlugInCellText(document, document.GetDatabase(), adapter, position, name, internal);
}

} // namespace editor
