// Readers of the XCP settings of ECUs, frames and sub-frames.
#include "zorov/fibex/internal/xcp.h"

#include "zorov/fibex/internal/helpers.h"

namespace Fibex {

namespace {

const char* textOrNull(const std::string& text)
{
    return text.empty() ? nullptr : text.c_str();
}

template <class T> int present(std::uint32_t flags, std::uint32_t bit, const T& value, T* out)
{
    if (!(flags & bit))
        return XMLNodeReadNotFound;
    if (out)
        *out = value;
    return XMLNodeReadOk;
}

void readUnsigned(
    XmlNode* node, const char* xpath, std::uint32_t bit, std::uint32_t& value, std::uint32_t& flags)
{
    std::uint32_t number = 0;
    if (node && SelectUnsigned(node, xpath, number)) {
        value = number;
        flags |= bit;
    }
}

std::string textAt(XmlNode* node, const char* xpath)
{
    std::string text;
    if (node)
        SelectText(node, xpath, text);
    return text;
}

constexpr std::uint32_t kBit0 = 1u;
constexpr std::uint32_t kBit1 = 2u;
constexpr std::uint32_t kBit2 = 4u;
constexpr std::uint32_t kBit3 = 8u;
constexpr std::uint32_t kBit4 = 16u;

} // namespace

bool SelectXcpBool(XmlNode* node, const std::string& xpath, bool& value)
{
    std::string text;
    if (!node || !SelectText(node, xpath, text))
        return false;
    for (const char* word : { "1", "true", "TRUE", "True", "yes", "Yes" }) {
        if (text == word) {
            value = true;
            return true;
        }
    }
    for (const char* word : { "0", "false", "False", "FALSE", "No", "no" }) {
        if (text == word) {
            value = false;
            return true;
        }
    }
    return false;
}

// ---- logging configurations ----

VXCPProtectedResource::VXCPProtectedResource(std::string id, std::string mode, std::string value)
    : mId(std::move(id))
    , mMode(std::move(mode))
    , mValue(std::move(value))
{
}

const char* VXCPProtectedResource::GetId()
{
    return textOrNull(mId);
}

const char* VXCPProtectedResource::GetMode()
{
    return textOrNull(mMode);
}

const char* VXCPProtectedResource::GetValue()
{
    return textOrNull(mValue);
}

VXCPAssignedFrame::VXCPAssignedFrame(std::string type, IFibexFlexRayFrame* frame)
    : mType(std::move(type))
    , mFrame(frame)
{
}

const char* VXCPAssignedFrame::GetType()
{
    return textOrNull(mType);
}

VXCPLoggingConfiguration::VXCPLoggingConfiguration(XmlNode* node, const FrameByTriggeringId& frames)
{
    mId = textAt(node, "./@ID");
    readUnsigned(node, "./TIMEOUT/text()", kBit0, mTimeout, mFlags);
    readUnsigned(node, "./PID-OFFSET/text()", kBit1, mPidOffset, mFlags);
    const char* const commands[6]
        = { "./CMD-CONNECT-SEQ/text()", "./CMD-PRE-MEA-SEQ/text()", "./CMD-START-MEA/text()",
              "./CMD-STOP-MEA/text()", "./CMD-POST-MEA-SEQ/text()", "./CMD-DISCONNECT-SEQ/text()" };
    for (int i = 0; i < 6; ++i)
        mCommands[i] = textAt(node, commands[i]);
    for (XmlNode* resource : SelectNodes(node, "./PROTECTED-RESOURCE")) {
        mResources.push_back(std::make_unique<VXCPProtectedResource>(
            textAt(resource, "./@ID"), textAt(resource, "./@MODE"), textAt(resource, "./text()")));
    }
    ChainList(mResources);
    for (XmlNode* reference : SelectNodes(node, "./ASSIGNED-FRAME-TRIGGERINGS/FRAME-TRIGGERING-REF")) {
        std::string id;
        if (!SelectText(reference, "./@ID-REF", id))
            continue;
        auto frame = frames.find(id);
        if (frame == frames.end() || !frame->second)
            continue;
        mFrames.push_back(std::make_unique<VXCPAssignedFrame>(textAt(reference, "./@TYPE"), frame->second));
    }
    ChainList(mFrames);
}

const char* VXCPLoggingConfiguration::GetId()
{
    return textOrNull(mId);
}

int VXCPLoggingConfiguration::GetTimeout(unsigned* value)
{
    return present(mFlags, kBit0, mTimeout, value);
}

int VXCPLoggingConfiguration::GetPidOffset(unsigned* value)
{
    return present(mFlags, kBit1, mPidOffset, value);
}

const char* VXCPLoggingConfiguration::GetConnectSequence()
{
    return textOrNull(mCommands[0]);
}

const char* VXCPLoggingConfiguration::GetPreMeasurementSequence()
{
    return textOrNull(mCommands[1]);
}

const char* VXCPLoggingConfiguration::GetStartMeasurementCommand()
{
    return textOrNull(mCommands[2]);
}

const char* VXCPLoggingConfiguration::GetStopMeasurementCommand()
{
    return textOrNull(mCommands[3]);
}

const char* VXCPLoggingConfiguration::GetPostMeasurementSequence()
{
    return textOrNull(mCommands[4]);
}

const char* VXCPLoggingConfiguration::GetDisconnectSequence()
{
    return textOrNull(mCommands[5]);
}

IXCPProtectedResource* VXCPLoggingConfiguration::GetFirstProtectedResource()
{
    return mResources.empty() ? nullptr : mResources.front().get();
}

IXCPAssignedFrame* VXCPLoggingConfiguration::GetFirstAssignedFrame()
{
    return mFrames.empty() ? nullptr : mFrames.front().get();
}

VXCPECUExtension::VXCPECUExtension(std::vector<std::unique_ptr<VXCPLoggingConfiguration>> configurations)
    : mConfigurations(std::move(configurations))
{
    ChainList(mConfigurations);
}

IXCPLoggingConfiguration* VXCPECUExtension::GetFirstLoggingConfiguration()
{
    return mConfigurations.empty() ? nullptr : mConfigurations.front().get();
}

std::unique_ptr<VXCPECUExtension> ReadXcpEcuExtension(XmlNode* ecu, const FrameByTriggeringId& frames)
{
    if (!ecu)
        return nullptr;
    std::vector<std::unique_ptr<VXCPLoggingConfiguration>> configurations;
    for (XmlNode* node :
        SelectNodes(ecu, "./fx:MANUFACTURER-EXTENSION/LOGGING-CONFIGURATIONS/LOGGING-CONFIGURATION"))
        configurations.push_back(std::make_unique<VXCPLoggingConfiguration>(node, frames));
    if (configurations.empty())
        return nullptr;
    return std::make_unique<VXCPECUExtension>(std::move(configurations));
}

// ---- frame settings ----

VXCPDAQTimestamp::VXCPDAQTimestamp(XmlNode* node)
{
    readUnsigned(node, "./TICKS/text()", kBit0, mTicks, mFlags);
    readUnsigned(node, "./SIZE/text()", kBit1, mSize, mFlags);
    double unit = 0.0;
    if (node && SelectDouble(node, "./UNIT/text()", unit)) {
        mUnit = unit;
        mFlags |= kBit2;
    }
    mOperator = textAt(node, "./OPERATOR/text()");
}

int VXCPDAQTimestamp::GetSize(unsigned* value)
{
    return present(mFlags, kBit1, mSize, value);
}

int VXCPDAQTimestamp::GetUnit(double* value)
{
    return present(mFlags, kBit2, mUnit, value);
}

const char* VXCPDAQTimestamp::GetOperator()
{
    return textOrNull(mOperator);
}

int VXCPDAQTimestamp::GetTicks(unsigned* value)
{
    return present(mFlags, kBit0, mTicks, value);
}

VXCPDAQConfiguration::VXCPDAQConfiguration(XmlNode* node)
{
    readUnsigned(node, "./DAQ-TIMEOUT/text()", kBit0, mDaqTimeout, mFlags);
    mPidType = textAt(node, "./PID-TYPE/text()");
    mTimestamp = std::make_unique<VXCPDAQTimestamp>(node ? SelectNode(node, "./TIMESTAMP") : nullptr);
}

const char* VXCPDAQConfiguration::GetPidType()
{
    return textOrNull(mPidType);
}

int VXCPDAQConfiguration::GetDaqTimeout(unsigned* value)
{
    return present(mFlags, kBit0, mDaqTimeout, value);
}

VXCPFrameTypeExtension::VXCPFrameTypeExtension(XmlNode* node)
{
    readUnsigned(node, "./TRANSPORT-LAYER-SETTINGS/NAX/text()", kBit0, mNax, mFlags);
    std::int32_t alignment = 0;
    if (SelectInt(node, "./TRANSPORT-LAYER-SETTINGS/ALIGNMENT-BIT-BASED/text()", alignment)) {
        mAlignment = alignment;
        mFlags |= kBit1;
    }
    if (SelectXcpBool(node, "./TRANSPORT-LAYER-SETTINGS/CONCATENATION/text()", mConcatenation))
        mFlags |= kBit2;
    if (SelectXcpBool(node, "./TRANSPORT-LAYER-SETTINGS/PACKET-COUNTER/text()", mPacketCounter))
        mFlags |= kBit3;
    if (SelectXcpBool(node, "./PROTOCOL-LAYER-SETTINGS/IS-HIGH-LOW-BYTE-ORDER/text()", mHighLowByteOrder))
        mFlags |= kBit4;
    mDaq = std::make_unique<VXCPDAQConfiguration>(SelectNode(node, "./PROTOCOL-LAYER-SETTINGS/DAQ-CONFIG"));
}

int VXCPFrameTypeExtension::GetNax(unsigned* value)
{
    return present(mFlags, kBit0, mNax, value);
}

int VXCPFrameTypeExtension::GetAlignmentBitBased(int* value)
{
    return present(mFlags, kBit1, mAlignment, value);
}

int VXCPFrameTypeExtension::GetConcatenation(bool* value)
{
    return present(mFlags, kBit2, mConcatenation, value);
}

int VXCPFrameTypeExtension::GetPacketCounter(bool* value)
{
    return present(mFlags, kBit3, mPacketCounter, value);
}

int VXCPFrameTypeExtension::IsHighLowByteOrder(bool* value)
{
    return present(mFlags, kBit4, mHighLowByteOrder, value);
}

VXCPSubFrameExtension::VXCPSubFrameExtension(XmlNode* subFrame, XmlNode* xcp)
{
    readUnsigned(subFrame, "./fx:SWITCH-CODE/text()", kBit2, mSwitchCode, mFlags);
    readUnsigned(xcp, "./DAQ-NUMBER/text()", kBit0, mDaqNumber, mFlags);
    readUnsigned(xcp, "./ODT-NUMBER/text()", kBit1, mOdtNumber, mFlags);
}

int VXCPSubFrameExtension::GetDaqNumber(unsigned* value)
{
    return present(mFlags, kBit0, mDaqNumber, value);
}

int VXCPSubFrameExtension::GetOdtNumber(unsigned* value)
{
    return present(mFlags, kBit1, mOdtNumber, value);
}

int VXCPSubFrameExtension::GetSwitchCode(unsigned* value)
{
    return present(mFlags, kBit2, mSwitchCode, value);
}

VXCPFrameExtension::VXCPFrameExtension(std::unique_ptr<VXCPFrameTypeExtension> typeExtension,
    std::vector<std::unique_ptr<VXCPSubFrameExtension>> subFrames)
    : mTypeExtension(std::move(typeExtension))
    , mSubFrames(std::move(subFrames))
{
    ChainList(mSubFrames);
}

IXCPSubFrameExtension* VXCPFrameExtension::GetFirstSubFrameExtension()
{
    return mSubFrames.empty() ? nullptr : mSubFrames.front().get();
}

std::unique_ptr<VXCPFrameExtension> ReadXcpFrameExtension(XmlNode* frame)
{
    if (!frame)
        return nullptr;
    std::unique_ptr<VXCPFrameTypeExtension> typeExtension;
    if (XmlNode* node
        = SelectNode(frame, "./fx:MANUFACTURER-EXTENSION/FRAME-TYPE-EXTENSION[@ID='XCP-PROTOCOL-SETTINGS']"))
        typeExtension = std::make_unique<VXCPFrameTypeExtension>(node);
    std::vector<std::unique_ptr<VXCPSubFrameExtension>> subFrames;
    for (XmlNode* subFrame :
        SelectNodes(frame, "./fx:MULTIPLEXERS/fx:MULTIPLEXER/fx:DATA/fx:SUB-FRAMES/fx:SUB-FRAME")) {
        if (XmlNode* xcp = SelectNode(subFrame, "./fx:MANUFACTURER-EXTENSION/XCP"))
            subFrames.push_back(std::make_unique<VXCPSubFrameExtension>(subFrame, xcp));
    }
    return std::make_unique<VXCPFrameExtension>(std::move(typeExtension), std::move(subFrames));
}

} // namespace Fibex
