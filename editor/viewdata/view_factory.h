// The view factory: one creator per adapter class, giving a new view of the class that stands for the
// adapter (the caller owns it). Creators of views that other components build are installed by them;
// until then those creators give null.
#pragma once

#include <functional>
#include <memory>

namespace editor {

class VSgbDatabaseDocument;
class VSgbViewDataRoot;
class VAttrDefAd;
class VControlUnitAd;
class VControlUnitEnvVarAd;
class VControlUnitNodeAd;
class VEnvVarAd;
class VNetworkAd;
class VNetworkNodeAd;
class VNodeAd;
class VSignalAd;
class VSignalSubsignalAd;

using VSgbViewPtr = std::unique_ptr<VSgbViewDataRoot>;

VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VAttrDefAd& adapter, int listKind);
VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VControlUnitAd& adapter, int listKind);
VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VControlUnitEnvVarAd& adapter, int listKind);
VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VControlUnitNodeAd& adapter, int listKind);
VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VNetworkAd& adapter, int listKind);
VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VNetworkNodeAd& adapter, int listKind);
VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VSignalAd& adapter, int listKind);
VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VSignalSubsignalAd& adapter, int listKind);
/// Nodes and environment variables: the creator installed below, else null.
VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VNodeAd& adapter, int listKind);
VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VEnvVarAd& adapter, int listKind);

template <typename Ad>
using VSgbViewCreator = std::function<VSgbViewPtr(VSgbDatabaseDocument& document, Ad& adapter, int listKind)>;
/// Installs the creator (empty: none); the previous one.
VSgbViewCreator<VNodeAd> SetNodeViewCreator(VSgbViewCreator<VNodeAd> creator);
VSgbViewCreator<VEnvVarAd> SetEnvVarViewCreator(VSgbViewCreator<VEnvVarAd> creator);

} // namespace editor
