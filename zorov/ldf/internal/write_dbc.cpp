#include "zorov/ldf/internal/write_dbc.h"

#include "zorov/ldf/internal/parse_tree.h"
#include "zorov/ldf/internal/run_state.h"

#include "zorov/core/placeholder_names.h"

#include <algorithm>

namespace zorov_ldf {

VWriteDBC::~VWriteDBC() = default;

void VWriteDBC::DBWriteDBHeader(const std::string& manufacturer)
{
    VWriteInterface::DBWriteDBHeader(manufacturer);
    mAttributeDefinitions += "BA_DEF_ BU_  \"LinDiagAddress\" INT 0 255;\n";
    mAttributeDefaults += "BA_DEF_DEF_  \"LinDiagAddress\" 0;\n";
    if (runState().normalisedVersion == "2") {
        mProtocolRangeAt = mAttributeDefinitions.size();
        mAttributeDefinitions += protocolDefinition();
        mAttributeDefaults += "BA_DEF_DEF_  \"LinNodeProtocolVersion\" 2;\n";
    }
}

std::string VWriteDBC::protocolDefinition() const
{
    return "BA_DEF_ BU_  \"LinNodeProtocolVersion\" FLOAT " + numberText(mLowestProtocol) + " "
        + numberText(mHighestProtocol) + ";\n";
}

void VWriteDBC::coverProtocol(float version)
{
    if (version >= mLowestProtocol && version <= mHighestProtocol)
        return;
    const std::size_t length = protocolDefinition().size();
    mLowestProtocol = std::min(mLowestProtocol, version);
    mHighestProtocol = std::max(mHighestProtocol, version);
    replaceDefinition(mProtocolRangeAt, length, protocolDefinition());
}

void VWriteDBC::DBWriteScheduleEntry(int table, int entry, int frameId, float delay)
{
    // An entry of a table without output goes the common way, which writes nothing for it.
    if (runState().flags[kFlagTableWithoutOutput] || !recordScheduleEntry(table, entry, frameId, delay))
        VWriteInterface::DBWriteScheduleEntry(table, entry, frameId, delay);
}

void VWriteDBC::DBWriteBeginFrameDefinition(
    Symbol* frame, int id, Symbol* publisher, int size, const std::string&)
{
    mMessages += "BO_ " + std::to_string(id) + " " + MakeDbcName(frame->name()) + ": " + std::to_string(size)
        + " " + (publisher ? MakeDbcName(publisher->name()) : DummyNodeName(kOwnPlaceholderWord)) + "\n";
    mCurrentFrame = frame;
    mCurrentFrameId = id;
    ++mFrameDefinitions;
}

void VWriteDBC::DBWriteNodeAttributes(const VGIdentifier* node, const VGStringOrFloat* protocol,
    const VGInt* nad, const VGProduct_id*, const VGIdentifier*, const VGIntegerOrReal*,
    const VGIntegerOrReal*, const VGInt*, const VGIntegerOrReal*, const VGIntegerOrReal*,
    const VGFault_state_signals_defList*, const VGIntegerOrReal*)
{
    const std::string name = MakeDbcName(node->name());
    // The attribute is defined for LIN 2 only; a value without its definition would not read back.
    // A protocol that is no number (a name) gives no value: the default stands, the check said so.
    if (runState().normalisedVersion == "2" && protocol && VersionNumber(protocol->text)) {
        const float version = protocol->number;
        // The definition's range takes in every version the nodes give (2.2 is past the usual 2).
        coverProtocol(version);
        mAttributeValues += "BA_ \"LinNodeProtocolVersion\" BU_ " + name + " " + numberText(version) + ";\n";
    }
    mAttributeValues
        += "BA_\"LinDiagAddress\" BU_ " + name + " " + std::to_string(nad ? nad->low() : 0) + ";\n";
    ++mDiagnosticAddresses;
}

void VWriteDBC::DBWriteEventTriggeredFrame(const std::string& name, int id, int length, const OptionalText&)
{
    // A frame without associated frames has no length; 0 keeps the DBC text readable.
    mMessages += "BO_ " + std::to_string(id) + " " + MakeDbcName(name) + ": "
        + std::to_string(length < 0 ? 0 : length) + " " + DummyNodeName(kOwnPlaceholderWord) + "\n";
    ++mEventTriggeredFrames;
}

} // namespace zorov_ldf
