// The send-type conventions of one vehicle maker, chosen by the profile's OEMProfile: a message's
// combined send type from its attributes, the names of those types and, for Brannock, the check of
// every transmitted message against the maker's rules.
#pragma once

#include "editor/data/database.h"
#include "editor/validate/validation_result.h"

#include <memory>
#include <string>
#include <vector>

namespace editor {

class VSgbFilter;

/// One finding of a maker's check: severity, message, caption and text.
struct VOemEntry
{
    int severity = 0;
    VMessageAd* object = nullptr;
    std::string caption;
    std::string text;
};

/// No maker support: no findings, no derived send types.
class VOEMSpecificDLL
{
public:
    virtual ~VOEMSpecificDLL() = default;
    /// Below 0 means the check failed.
    virtual int CheckConsistency(
        VSgbDatabase& database, std::vector<VOemEntry>& entries, const VSgbFilter& filter);
    virtual int ComputeRelationSendType(
        VSgbDatabase& database, const VNodeTxMsgAd& relation, const std::string& name);
    virtual int ComputeMessageSendType(
        VSgbDatabase& database, const VMessageAd& message, const std::string& name);
    virtual const std::string& GetSendTypeName(int value) const;
    /// The message's number of the attribute, negatives as 0.
    virtual int GetMessageCycleTime(
        VSgbDatabase& database, const VMessageAd& message, const std::string& name);

    /// The process-wide object, made on first use from OEMProfile: 0 Korvid, 1 Castell, 2 Brannock,
    /// anything else none.
    static VOEMSpecificDLL& Instance();
    /// A new object for the profile value.
    static std::unique_ptr<VOEMSpecificDLL> Create(int oemProfile);
};

class VKorvidSpecifics : public VOEMSpecificDLL
{
public:
    int ComputeMessageSendType(
        VSgbDatabase& database, const VMessageAd& message, const std::string& name) override;
    /// Only for "GenMsgCycleTime"; 255 for any other name.
    int GetMessageCycleTime(
        VSgbDatabase& database, const VMessageAd& message, const std::string& name) override;
    virtual bool IsPeriodicMsgSendType(int type) const;
    virtual bool IsCyclicSigSendType(int type) const;
    virtual bool IsSpontaneousSigSendType(int type) const;
    virtual bool IsRepeatedSigSendType(int type) const;
    virtual bool IsFastSigSendType(int type, int cycleTime, int fastCycleTime) const;
};

class VCastellSpecifics : public VKorvidSpecifics
{
public:
    bool IsSpontaneousSigSendType(int type) const override;
    bool IsRepeatedSigSendType(int type) const override;
    bool IsFastSigSendType(int type, int cycleTime, int fastCycleTime) const override;
};

class VBrannockSpecifics : public VKorvidSpecifics
{
public:
    /// The NOS check of every admitted node-transmits-message relation.
    int CheckConsistency(
        VSgbDatabase& database, std::vector<VOemEntry>& entries, const VSgbFilter& filter) override;
    int ComputeRelationSendType(
        VSgbDatabase& database, const VNodeTxMsgAd& relation, const std::string& name) override;
    int ComputeMessageSendType(
        VSgbDatabase& database, const VMessageAd& message, const std::string& name) override;
    const std::string& GetSendTypeName(int value) const override;
};

/// One finding of the maker's check as it was added to its message.
struct VOemFinding
{
    VMessageAd* object = nullptr;
    VValidationResult entry;
};

/// Runs the maker's check and adds its findings to the messages' stored results (31 up to severity 8,
/// 106 up to 16, 229 below 25, else 244; an equal entry only once); appends the messages, each once,
/// in the order of their first finding. findings, when given, receives every finding added or held.
void RunOemConsistencyCheck(VSgbDatabase& database, std::vector<VMessageAd*>& out, const VSgbFilter& filter);
void RunOemConsistencyCheck(VOEMSpecificDLL& rules, VSgbDatabase& database, std::vector<VMessageAd*>& out,
    const VSgbFilter& filter, std::vector<VOemFinding>* findings = nullptr);

} // namespace editor
