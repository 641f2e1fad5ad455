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
class VDataAdRoot;
class VControlUnitEnvVarAd;
class VControlUnitNodeAd;
class VEnvVarAd;
class VMessageAd;
class VMessageSignalAd;
class VNodeTxMsgAd;
class VNetworkAd;
class VNetworkNodeAd;
class VNodeAd;
class VSignalAd;
class VSignalSubsignalAd;
class VNodeRxSignalAd;
class VTxNodeAd;
class VSgbRowsetNodeRxSig;
class VSgbRowsetNodeTxSig;
template <typename Rowset, int N> class VNodeSigAd;
using VNodeRxSigAd = VNodeSigAd<VSgbRowsetNodeRxSig, 33>;
using VNodeTxSigAd = VNodeSigAd<VSgbRowsetNodeTxSig, 34>;

using VSgbViewPtr = std::unique_ptr<VSgbViewDataRoot>;

VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VAttrDefAd& adapter, int listKind);
VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VControlUnitAd& adapter, int listKind);
VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VControlUnitEnvVarAd& adapter, int listKind);
VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VControlUnitNodeAd& adapter, int listKind);
VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VNetworkAd& adapter, int listKind);
VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VNetworkNodeAd& adapter, int listKind);
VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VMessageAd& adapter, int listKind);
VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VMessageSignalAd& adapter, int listKind);
VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VNodeTxMsgAd& adapter, int listKind);
VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VSignalAd& adapter, int listKind);
VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VSignalSubsignalAd& adapter, int listKind);
/// A node's direct signal links and its mapped receptions (node_sig_views.cpp,
/// node_rx_signal_views.cpp), at list kind 30.
VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VNodeRxSigAd& adapter, int listKind);
VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VNodeTxSigAd& adapter, int listKind);
VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VNodeRxSignalAd& adapter, int listKind);
/// The view of a reception that names its transmitting node; anything else fails the assertion
/// "dataAd.HasTxNode()".
VSgbViewPtr CreateViewNodeRxSignalWithTxNode(VSgbDatabaseDocument& document, VNodeRxSignalAd& adapter);
/// The folders of the tree (the database item, its node, message, attribute-definition, network,
/// signal and ECU folders, a node's and a network's folders); null for any other adapter.
VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VDataAdRoot& folder, int listKind);
/// Nodes: the creator installed below, else a node view.
VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VNodeAd& adapter, int listKind);
/// A transmitting node at the caller's list kind (node_views.cpp).
VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VTxNodeAd& adapter, int listKind);
/// Always at list kind 30 (env_var_views.cpp).
VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VEnvVarAd& adapter, int listKind);

template <typename Ad>
using VSgbViewCreator = std::function<VSgbViewPtr(VSgbDatabaseDocument& document, Ad& adapter, int listKind)>;
/// Installs the creator (empty: none); the previous one.
VSgbViewCreator<VNodeAd> SetNodeViewCreator(VSgbViewCreator<VNodeAd> creator);

} // namespace editor
