#include "editor/viewdata/view_factory.h"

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
    return NodeCreatorSlot() ? NodeCreatorSlot()(document, adapter, listKind) : nullptr;
}

} // namespace editor
