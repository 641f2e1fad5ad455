// The consistency check of one view: the objects its filter covers that have findings, one list per
// object kind, and the fill of the check list from them with the counts and the window title.
#pragma once

#include "editor/validate/check_options.h"
#include "editor/validate/validation_result.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace editor {

class VSgbCheckList;
class VSgbDatabase;
class VSgbDatabaseDocument;
class VSgbFilter;
class VDataAdRoot;
class VAttrDefAd;
class VEnvVarAd;
class VValueTableAd;
class VSignalAd;
class VMessageAd;
class VNodeAd;
class VControlUnitAd;
class VControlUnitNodeAd;
class VControlUnitEnvVarAd;
class VNetworkAd;
class VVehicleAd;
class VMessageSignalAd;
class VNodeRxSignalAd;
class VNodeTxMsgAd;
class VNetworkNodeAd;
class VVehicleNetworkAd;
class VVehicleControlUnitAd;
class VNodeGroupAd;
class VNodeGroupNodeAd;
class VNetworkNodeGroupAd;
class VValueDescriptionAd;
class VSignalSubsignalAd;
class VSgbRowsetNodeRxSig;
class VSgbRowsetNodeTxSig;
template <typename Rowset, int N> class VNodeSigAd;
using VNodeRxSigAd = VNodeSigAd<VSgbRowsetNodeRxSig, 33>;
using VNodeTxSigAd = VNodeSigAd<VSgbRowsetNodeTxSig, 34>;

/// The objects with findings of the last retrieval, per kind, in the database's order (the maker's
/// flagged objects after them). The adapters belong to the database.
struct VSgbCheckKindLists
{
    std::vector<VAttrDefAd*> attrDefs;
    std::vector<VEnvVarAd*> envVars;
    std::vector<VValueTableAd*> valueTables;
    std::vector<VSignalAd*> signals;
    std::vector<VMessageAd*> messages;
    std::vector<VNodeAd*> nodes;
    std::vector<VControlUnitAd*> controlUnits;
    std::vector<VControlUnitNodeAd*> controlUnitNodes;
    std::vector<VControlUnitEnvVarAd*> controlUnitEnvVars;
    std::vector<VNetworkAd*> networks;
    std::vector<VVehicleAd*> vehicles;
    std::vector<VMessageSignalAd*> messageSignals;
    std::vector<VNodeRxSignalAd*> nodeRxSignals;
    std::vector<VNodeRxSigAd*> nodeRxSigs;
    std::vector<VNodeTxSigAd*> nodeTxSigs;
    std::vector<VNodeTxMsgAd*> nodeTxMsgs;
    std::vector<VNetworkNodeAd*> networkNodes;
    std::vector<VVehicleNetworkAd*> vehicleNetworks;
    std::vector<VVehicleControlUnitAd*> vehicleControlUnits;
    std::vector<VNodeGroupAd*> nodeGroups;
    std::vector<VNodeGroupNodeAd*> nodeGroupNodes;
    std::vector<VNetworkNodeGroupAd*> networkNodeGroups;
    std::vector<VValueDescriptionAd*> valueDescriptions;
    std::vector<VSignalSubsignalAd*> signalSubsignals;
};

/// Which kinds a database has: environment variables, vehicles and (not for a file of the editor's
/// own provider) groups.
struct VSgbCheckKindsPresent
{
    bool envVars = false;
    bool vehicles = false;
    bool groups = false;
};
VSgbCheckKindsPresent CheckKindsOf(VSgbDatabase& database);

/// Lets the maker's rule set check what the filter admits: each finding of severity 1 or more joins
/// its object's stored result (31, 106, 229 or 244 by severity, with its title and text) unless an
/// equal entry is there, and the object is appended once to flagged. A failing rule set shows
/// "OEM consistency check failed!" and adds nothing.
void CheckOEMConsistency(VSgbDatabase& database, std::vector<VDataAdRoot*>& flagged, const VSgbFilter& filter);

/// One finding of the maker's rules as it joined its object's result.
struct VSgbMakerFinding
{
    VDataAdRoot* object = nullptr;
    VValidationResult entry;
};
/// CheckOEMConsistency that also hands out each finding.
void RunMakerRules(VSgbDatabase& database, const VSgbFilter& filter, std::vector<VDataAdRoot*>& flagged,
    std::vector<VSgbMakerFinding>& findings);
using VSgbMakerRules = std::function<void(VSgbDatabase& database, const VSgbFilter& filter,
    std::vector<VDataAdRoot*>& flagged, std::vector<VSgbMakerFinding>& findings)>;

/// What one fill found: the objects with findings and the rows shown.
struct VSgbCheckCounts
{
    int found = 0;
    int shown = 0;
};

/// "Consistency check", or "Consistency check (<shown> of <found> displayed)" when they differ.
std::string CheckViewTitle(const VSgbCheckCounts& counts);

/// The column widths all check views share ("VSgbValidationResultListView_ColWidths" of the
/// editor's settings when installed, else the process's own list).
std::vector<int>& CheckViewColumnWidths();
/// 100, 250, 250, 150, 150.
const std::vector<int>& DefaultCheckViewColumnWidths();

class VSgbCheckResults
{
public:
    explicit VSgbCheckResults(VSgbDatabaseDocument& document);
    ~VSgbCheckResults();
    VSgbCheckResults(const VSgbCheckResults&) = delete;
    VSgbCheckResults& operator=(const VSgbCheckResults&) = delete;

    /// Takes the document's waiting filter at the first call (a new all-objects filter without one)
    /// and keeps it; runs the maker's rules and every kind's check. A filter of one network accepts
    /// nothing once that network has left the database. An object the maker flagged that belongs to no
    /// kind is the assertion "invalidOEMList.size() == 0".
    void Retrieve();
    /// Retrieve, then the columns (titles and shared widths, reset to the defaults unless five) and
    /// the rows of every kind in the fill order, then the title. The counts of the fill.
    VSgbCheckCounts Fill(VSgbCheckList& list, const VSgbCheckOptions& options);

    const VSgbFilter* GetFilter() const { return mFilter.get(); }
    /// The maker's rules each retrieval runs first (RunMakerRules; tests put in their own).
    VSgbMakerRules makerRules;
    const VSgbCheckKindLists& Lists() const { return mLists; }

private:
    void TakeFilter();

    VSgbDatabaseDocument& mDocument;
    std::unique_ptr<VSgbFilter> mFilter;
    VNetworkAd* mFilterNetwork = nullptr; // referenced while held
    VSgbCheckKindLists mLists;
};

} // namespace editor
