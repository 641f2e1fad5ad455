// The XCP settings of the manufacturer extension: per ECU its logging configurations, per frame its
// protocol settings and the DAQ numbers of its sub-frames. Built by the ECU and frame objects on first
// request; each object owns its lists.
#pragma once

#include "zorov/fibex/extension_interfaces.h"
#include "zorov/fibex/internal/elements.h"
#include "zorov/fibex/internal/xml.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Fibex {

/// Texts "1", "true", "TRUE", "True", "yes", "Yes" are true, "0", "false", "False", "FALSE", "No", "no"
/// false; anything else, and a missing node, is absent (false, value unchanged).
bool SelectXcpBool(XmlNode* node, const std::string& xpath, bool& value);

class VXCPProtectedResource final : public IXCPProtectedResource
{
public:
    VXCPProtectedResource(std::string id, std::string mode, std::string value);
    const char* GetId() override;
    const char* GetMode() override;
    const char* GetValue() override;
    IXCPProtectedResource* GetNext() override { return mNext; }
    void SetNext(VXCPProtectedResource* next) { mNext = next; }

private:
    std::string mId;
    std::string mMode;
    std::string mValue;
    VXCPProtectedResource* mNext = nullptr;
};

class VXCPAssignedFrame final : public IXCPAssignedFrame
{
public:
    VXCPAssignedFrame(std::string type, IFibexFlexRayFrame* frame);
    const char* GetType() override;
    IFibexFlexRayFrame* GetFrame() override { return mFrame; }
    IXCPAssignedFrame* GetNext() override { return mNext; }
    void SetNext(VXCPAssignedFrame* next) { mNext = next; }

private:
    std::string mType;
    IFibexFlexRayFrame* mFrame;
    VXCPAssignedFrame* mNext = nullptr;
};

class VXCPLoggingConfiguration final : public IXCPLoggingConfiguration
{
public:
    /// Reads the LOGGING-CONFIGURATION element; frames resolve the assigned frame triggerings.
    VXCPLoggingConfiguration(XmlNode* node, const FrameByTriggeringId& frames);
    const char* GetId() override;
    int GetTimeout(unsigned* value) override;
    int GetPidOffset(unsigned* value) override;
    const char* GetConnectSequence() override;
    const char* GetPreMeasurementSequence() override;
    const char* GetStartMeasurementCommand() override;
    const char* GetStopMeasurementCommand() override;
    const char* GetPostMeasurementSequence() override;
    const char* GetDisconnectSequence() override;
    IXCPProtectedResource* GetFirstProtectedResource() override;
    IXCPAssignedFrame* GetFirstAssignedFrame() override;
    IXCPLoggingConfiguration* GetNext() override { return mNext; }
    void SetNext(VXCPLoggingConfiguration* next) { mNext = next; }

private:
    std::uint32_t mFlags = 0;
    std::uint32_t mTimeout = 0;
    std::uint32_t mPidOffset = 0;
    std::string mId;
    std::string mCommands[6];
    VXCPLoggingConfiguration* mNext = nullptr;
    std::vector<std::unique_ptr<VXCPProtectedResource>> mResources;
    std::vector<std::unique_ptr<VXCPAssignedFrame>> mFrames;
};

class VXCPECUExtension final : public IXCPECUExtension
{
public:
    explicit VXCPECUExtension(std::vector<std::unique_ptr<VXCPLoggingConfiguration>> configurations);
    IXCPLoggingConfiguration* GetFirstLoggingConfiguration() override;

private:
    std::vector<std::unique_ptr<VXCPLoggingConfiguration>> mConfigurations;
};

class VXCPDAQTimestamp final : public IXCPDAQTimestamp
{
public:
    /// Reads the TIMESTAMP element; null gives nothing present.
    explicit VXCPDAQTimestamp(XmlNode* node);
    int GetSize(unsigned* value) override;
    int GetUnit(double* value) override;
    const char* GetOperator() override;
    int GetTicks(unsigned* value) override;

private:
    std::uint32_t mFlags = 0;
    std::uint32_t mSize = 0;
    double mUnit = 0.0;
    std::string mOperator;
    std::uint32_t mTicks = 0;
};

class VXCPDAQConfiguration final : public IXCPDAQConfiguration
{
public:
    /// Reads the DAQ-CONFIG element; null gives nothing present.
    explicit VXCPDAQConfiguration(XmlNode* node);
    const char* GetPidType() override;
    int GetDaqTimeout(unsigned* value) override;
    IXCPDAQTimestamp* GetTimestamp() override { return mTimestamp.get(); }

private:
    std::uint32_t mFlags = 0;
    std::string mPidType;
    std::uint32_t mDaqTimeout = 0;
    std::unique_ptr<VXCPDAQTimestamp> mTimestamp;
};

class VXCPFrameTypeExtension final : public IXCPFrameTypeExtension
{
public:
    /// Reads the FRAME-TYPE-EXTENSION element.
    explicit VXCPFrameTypeExtension(XmlNode* node);
    IXCPDAQConfiguration* GetDAQConfiguration() override { return mDaq.get(); }
    int GetNax(unsigned* value) override;
    int GetAlignmentBitBased(int* value) override;
    int GetConcatenation(bool* value) override;
    int GetPacketCounter(bool* value) override;
    int IsHighLowByteOrder(bool* value) override;

private:
    std::uint32_t mFlags = 0;
    std::unique_ptr<VXCPDAQConfiguration> mDaq;
    std::uint32_t mNax = 0;
    std::int32_t mAlignment = 0;
    bool mConcatenation = false;
    bool mPacketCounter = false;
    bool mHighLowByteOrder = false;
};

class VXCPSubFrameExtension final : public IXCPSubFrameExtension
{
public:
    /// Reads the sub-frame's SWITCH-CODE and the DAQ and ODT numbers of its XCP element.
    VXCPSubFrameExtension(XmlNode* subFrame, XmlNode* xcp);
    int GetDaqNumber(unsigned* value) override;
    int GetOdtNumber(unsigned* value) override;
    int GetSwitchCode(unsigned* value) override;
    IXCPSubFrameExtension* GetNext() override { return mNext; }
    void SetNext(VXCPSubFrameExtension* next) { mNext = next; }

private:
    std::uint32_t mFlags = 0;
    std::uint32_t mDaqNumber = 0;
    std::uint32_t mOdtNumber = 0;
    std::uint32_t mSwitchCode = 0;
    VXCPSubFrameExtension* mNext = nullptr;
};

class VXCPFrameExtension final : public IXCPFrameExtension
{
public:
    VXCPFrameExtension(std::unique_ptr<VXCPFrameTypeExtension> typeExtension,
        std::vector<std::unique_ptr<VXCPSubFrameExtension>> subFrames);
    IXCPFrameTypeExtension* GetFrameTypeExtension() override { return mTypeExtension.get(); }
    IXCPSubFrameExtension* GetFirstSubFrameExtension() override;

private:
    std::unique_ptr<VXCPFrameTypeExtension> mTypeExtension;
    std::vector<std::unique_ptr<VXCPSubFrameExtension>> mSubFrames;
};

/// The logging configurations of the ECU element; null for a null node or an ECU without any.
std::unique_ptr<VXCPECUExtension> ReadXcpEcuExtension(XmlNode* ecu, const FrameByTriggeringId& frames);
/// The XCP settings of an fx:FRAME element (also when it has none); null for a null node.
std::unique_ptr<VXCPFrameExtension> ReadXcpFrameExtension(XmlNode* frame);

} // namespace Fibex
