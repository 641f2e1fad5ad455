// The grid creators: one per grid class, in the shape the explorer's lists hold as row callbacks
// (document, adapter, list kind). Every grid is built at list kind 30 whatever the list passes; the
// caller owns the row. A constructor that throws leaves nothing behind.
#pragma once

#include <memory>

namespace editor {

class VSgbDatabaseDocument;
class VAttrDefAd;
class VControlUnitAd;
class VNetworkAd;
class VSignalAd;
class VSignalSubsignalAd;
class VSgbGridAttrDef;
class VSgbGridControlUnit;
class VSgbGridNetwork;
class VSgbGridSignal;
class VSgbGridSignalSubsignal;

std::unique_ptr<VSgbGridAttrDef> CreateGridAttrDef(VSgbDatabaseDocument& document, VAttrDefAd& adapter, int listKind = 30);
std::unique_ptr<VSgbGridControlUnit> CreateGridControlUnit(
    VSgbDatabaseDocument& document, VControlUnitAd& adapter, int listKind = 30);
std::unique_ptr<VSgbGridNetwork> CreateGridNetwork(VSgbDatabaseDocument& document, VNetworkAd& adapter, int listKind = 30);
std::unique_ptr<VSgbGridSignal> CreateGridSignal(VSgbDatabaseDocument& document, VSignalAd& adapter, int listKind = 30);
std::unique_ptr<VSgbGridSignalSubsignal> CreateGridSignalSubsignal(
    VSgbDatabaseDocument& document, VSignalSubsignalAd& adapter, int listKind = 30);

} // namespace editor
