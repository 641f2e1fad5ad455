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

VSgbViewCreator<VEnvVarAd>& EnvVarCreatorSlot()
{
    static VSgbViewCreator<VEnvVarAd> creator;
    return creator;
}

} // namespace

VSgbViewCreator<VNodeAd> SetNodeViewCreator(VSgbViewCreator<VNodeAd> creator)
{
    return std::exchange(NodeCreatorSlot(), std::move(creator));
}

VSgbViewCreator<VEnvVarAd> SetEnvVarViewCreator(VSgbViewCreator<VEnvVarAd> creator)
{
    return std::exchange(EnvVarCreatorSlot(), std::move(creator));
}

VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VNodeAd& adapter, int listKind)
{
    return NodeCreatorSlot() ? NodeCreatorSlot()(document, adapter, listKind) : nullptr;
}

VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VEnvVarAd& adapter, int listKind)
{
    return EnvVarCreatorSlot() ? EnvVarCreatorSlot()(document, adapter, listKind) : nullptr;
}

} // namespace editor
