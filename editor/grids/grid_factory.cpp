#include "editor/grids/grid_factory.h"

#include "editor/grids/object_grids.h"

namespace editor {

std::unique_ptr<VSgbGridAttrDef> CreateGridAttrDef(VSgbDatabaseDocument& document, VAttrDefAd& adapter, int /*listKind*/)
{
    return std::make_unique<VSgbGridAttrDef>(adapter, document);
}

std::unique_ptr<VSgbGridControlUnit> CreateGridControlUnit(
    VSgbDatabaseDocument& document, VControlUnitAd& adapter, int /*listKind*/)
{
    return std::make_unique<VSgbGridControlUnit>(adapter, document);
}

std::unique_ptr<VSgbGridNetwork> CreateGridNetwork(VSgbDatabaseDocument& document, VNetworkAd& adapter, int /*listKind*/)
{
    return std::make_unique<VSgbGridNetwork>(adapter, document);
}

std::unique_ptr<VSgbGridSignal> CreateGridSignal(VSgbDatabaseDocument& document, VSignalAd& adapter, int /*listKind*/)
{
    return std::make_unique<VSgbGridSignal>(adapter, document);
}

std::unique_ptr<VSgbGridSignalSubsignal> CreateGridSignalSubsignal(
    VSgbDatabaseDocument& document, VSignalSubsignalAd& adapter, int /*listKind*/)
{
    return std::make_unique<VSgbGridSignalSubsignal>(adapter, document);
}

} // namespace editor
