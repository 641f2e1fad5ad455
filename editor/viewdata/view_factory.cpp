#include "editor/viewdata/view_factory.h"

#include "editor/viewdata/node_views.h"
#include "editor/viewdata/view_data_root.h"

#include <utility>

namespace editor {

namespace {

VSgbViewCreator<VNodeAd>& NodeCreatorSlot()
{
    static VSgbViewCreator<VNodeAd> creator;
    return creator;
}

} // namespace

VSgbViewCreator<VNodeAd> SetNodeViewCreator(VSgbViewCreator<VNodeAd> creator)
{
    return std::exchange(NodeCreatorSlot(), std::move(creator));
}

VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VNodeAd& adapter, int listKind)
{
    if (NodeCreatorSlot())
        return NodeCreatorSlot()(document, adapter, listKind);
    return std::make_unique<VSgbViewNode>(adapter, document, 30);
}

} // namespace editor
