#include "editor/viewdata/explorer_list.h"

namespace editor {

namespace {
VSgbExplorerHost* gExplorerHost = nullptr;
}

VSgbExplorerHost* SetExplorerHost(VSgbExplorerHost* host)
{
    VSgbExplorerHost* previous = gExplorerHost;
    gExplorerHost = host;
    return previous;
}

VSgbExplorerHost* GetExplorerHost()
{
    return gExplorerHost;
}

} // namespace editor
