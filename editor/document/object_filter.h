// Object filters: asked object by object whether it takes part in a copy, an export or a comparison.
// The pass-all and pass-none filters; narrower filters derive from the pass-none one.
#pragma once

#include "editor/data/database.h"

namespace editor {

// The interface of a filter, with one call operator for each kind of object. The overload is
// picked at compile time from the argument's static type, and the virtual call then picks the
// filter, so a caller holding only a base reference to an object has to cast it to its real kind
// first.
class VSgbFilter
{
public:
    // Only the address is stored, so the database must outlive the filter.
    explicit VSgbFilter(const VSgbDatabase& database)
        : mDatabase(&database)
    {
    }
    // Virtual, so that a filter can be deleted through a pointer to this base.
    virtual ~VSgbFilter();

    // The operators are not const, so a derived filter may keep state between questions; in
    // return, a filter can't be asked through a const reference.
    virtual bool operator()(const VMultiplexExtAd& object) = 0;
    virtual bool operator()(const VVTEntryAd& object) = 0;
    virtual bool operator()(const VGatewaySignalAd& object) = 0;
    /// The virtual message signals and receptions of packet signals.
    virtual bool operator()(const VVirtMessageSignalAd& object) = 0;
    virtual bool operator()(const VSignalSubsignalAd& object) = 0;
    virtual bool operator()(const VSignalGroupSignalGroupAd& object) = 0;
    virtual bool operator()(const VMessageSignalGroupAd& object) = 0;
    virtual bool operator()(const VSignalGroupSignalAd& object) = 0;
    virtual bool operator()(const VSignalGroupAd& object) = 0;
    virtual bool operator()(const VNetworkNodeGroupAd& object) = 0;
    virtual bool operator()(const VNodeGroupNodeAd& object) = 0;
    virtual bool operator()(const VNodeGroupAd& object) = 0;
    virtual bool operator()(const VVehicleControlUnitGroupAd& object) = 0;
    virtual bool operator()(const VControlUnitGroupControlUnitAd& object) = 0;
    virtual bool operator()(const VControlUnitGroupAd& object) = 0;
    virtual bool operator()(const VAttrDefAd& object) = 0;
    virtual bool operator()(const VControlUnitNodeAd& object) = 0;
    virtual bool operator()(const VControlUnitEnvVarAd& object) = 0;
    virtual bool operator()(const VObjectValueTableAd& object) = 0;
    virtual bool operator()(const VMessageSignalAd& object) = 0;
    virtual bool operator()(const VNodeTxMsgAd& object) = 0;
    virtual bool operator()(const VNodeTxSigAd& object) = 0;
    // This type and the one in the next overload differ only by a few letters. Both overloads
    // exist, so the override keyword doesn't catch a derived filter that names the wrong one.
    virtual bool operator()(const VNodeRxSigAd& object) = 0;
    virtual bool operator()(const VNodeRxSignalAd& object) = 0;
    virtual bool operator()(const VNetworkNodeAd& object) = 0;
    virtual bool operator()(const VVehicleControlUnitAd& object) = 0;
    virtual bool operator()(const VVehicleNetworkAd& object) = 0;
    virtual bool operator()(const VValueDescriptionAd& object) = 0;
    virtual bool operator()(const VSignalAd& object) = 0;
    // The one overload with a second argument. It has no default, so a caller must pass the flag
    // with each message, and an override must repeat the parameter to match.
    virtual bool operator()(const VMessageAd& object, bool flag) = 0;
    virtual bool operator()(const VNodeAd& object) = 0;
    virtual bool operator()(const VControlUnitAd& object) = 0;
    virtual bool operator()(const VNetworkAd& object) = 0;
    virtual bool operator()(const VVehicleAd& object) = 0;
    virtual bool operator()(const VValueTableAd& object) = 0;
    // These overloads and those of VSgbFilterConstant have to match one for one. A kind added only
    // here leaves the constant filters abstract, and they can no longer be created; a kind added
    // only there fails to compile because its override has no base function.
    virtual bool operator()(const VEnvVarAd& object) = 0;

    // Gives derived filters and callers read access to the database the filter was made for; the
    // filter itself can't change it through this pointer.
    const VSgbDatabase& GetDatabase() const { return *mDatabase; }

private:
    // Set from a reference and not owned: the filter never deletes the database. Copies of a
    // filter share the same database.
    const VSgbDatabase* mDatabase;
};

namespace filter_detail {

/// Every overload answers the same.
template <bool Answer> class VSgbFilterConstant : public VSgbFilter
{
public:
    using VSgbFilter::VSgbFilter;

    // The answer is a template argument fixed at compile time, so neither the object nor the
    // database is looked at. These overrides are not final, so a derived filter can still replace
    // single ones and inherit the rest.
    bool operator()(const VMultiplexExtAd&) override { return Answer; }
    bool operator()(const VVTEntryAd&) override { return Answer; }
    bool operator()(const VGatewaySignalAd&) override { return Answer; }
    bool operator()(const VVirtMessageSignalAd&) override { return Answer; }
    bool operator()(const VSignalSubsignalAd&) override { return Answer; }
    bool operator()(const VSignalGroupSignalGroupAd&) override { return Answer; }
    bool operator()(const VMessageSignalGroupAd&) override { return Answer; }
    bool operator()(const VSignalGroupSignalAd&) override { return Answer; }
    bool operator()(const VSignalGroupAd&) override { return Answer; }
    bool operator()(const VNetworkNodeGroupAd&) override { return Answer; }
    bool operator()(const VNodeGroupNodeAd&) override { return Answer; }
    bool operator()(const VNodeGroupAd&) override { return Answer; }
    bool operator()(const VVehicleControlUnitGroupAd&) override { return Answer; }
    bool operator()(const VControlUnitGroupControlUnitAd&) override { return Answer; }
    bool operator()(const VControlUnitGroupAd&) override { return Answer; }
    bool operator()(const VAttrDefAd&) override { return Answer; }
    bool operator()(const VControlUnitNodeAd&) override { return Answer; }
    bool operator()(const VControlUnitEnvVarAd&) override { return Answer; }
    bool operator()(const VObjectValueTableAd&) override { return Answer; }
    bool operator()(const VMessageSignalAd&) override { return Answer; }
    bool operator()(const VNodeTxMsgAd&) override { return Answer; }
    bool operator()(const VNodeTxSigAd&) override { return Answer; }
    bool operator()(const VNodeRxSigAd&) override { return Answer; }
    bool operator()(const VNodeRxSignalAd&) override { return Answer; }
    bool operator()(const VNetworkNodeAd&) override { return Answer; }
    bool operator()(const VVehicleControlUnitAd&) override { return Answer; }
    bool operator()(const VVehicleNetworkAd&) override { return Answer; }
    bool operator()(const VValueDescriptionAd&) override { return Answer; }
    bool operator()(const VSignalAd&) override { return Answer; }
    // The flag is ignored, so a message gets the same answer with either value.
    bool operator()(const VMessageAd&, bool) override { return Answer; }
    bool operator()(const VNodeAd&) override { return Answer; }
    bool operator()(const VControlUnitAd&) override { return Answer; }
    bool operator()(const VNetworkAd&) override { return Answer; }
    bool operator()(const VVehicleAd&) override { return Answer; }
    bool operator()(const VValueTableAd&) override { return Answer; }
    bool operator()(const VEnvVarAd&) override { return Answer; }
};

} // namespace filter_detail

/// Lets every object pass.
class VSgbFilterAll : public filter_detail::VSgbFilterConstant<true>
{
public:
    using VSgbFilterConstant::VSgbFilterConstant;
    // Declared here and defined in the .cpp file, so code that creates this filter has to link
    // with that file.
    ~VSgbFilterAll() override;
};

/// Lets no object pass; a filter for a few kinds derives from it and answers true for them.
class VSgbFilterNone : public filter_detail::VSgbFilterConstant<false>
{
public:
    using VSgbFilterConstant::VSgbFilterConstant;
    // A derived class that declares its own operator() hides the inherited overloads for calls
    // made on the derived type. Calls through a VSgbFilter reference still reach them all;
    // otherwise the derived class needs a using declaration for operator(). For example, a filter
    // that overrides only the VSignalAd overload answers true for signals and false for the other
    // kinds when asked through the base.
    ~VSgbFilterNone() override;
};

} // namespace editor
