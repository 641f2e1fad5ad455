// Conflict and error codes of the LIN model. Every code is a single bit; a result is the OR of the
// codes that apply, 0 meaning no problem. Clients test them by name.
#pragma once

// Declarations below are the shared library's interface.
#pragma GCC visibility push(default)

// Each set only holds constants; assigning one does nothing.
#define LIN_CODE_SET(Name)                                                                                   \
    Name() = default;                                                                                        \
    Name(const Name&) = default;                                                                             \
    Name& operator=(const Name&)                                                                             \
    {                                                                                                        \
        return *this;                                                                                        \
    }

/// Result of any operation given an unusable argument: nothing changed.
struct VGeneralConflicts
{
    LIN_CODE_SET(VGeneralConflicts)
    static constexpr unsigned int kInvalidParameter = 0x80000000;
};

/// Errors recorded while reading a description or creating objects.
struct VInvalidDBErrors
{
    LIN_CODE_SET(VInvalidDBErrors)
    static constexpr unsigned int kObjectNotDefined = 0x1;
    static constexpr unsigned int kLinParseError = 0x2;
    static constexpr unsigned int kReservedIdInconsistency = 0x4;
    static constexpr unsigned int kInvalidObject = 0x10;
    static constexpr unsigned int kSporadicFrameAssocWithETF = 0x20;
    static constexpr unsigned int kLinWrongKeyword = 0x40;
    static constexpr unsigned int kWrongParserVersion = 0x80;
    static constexpr unsigned int kMissingParser = 0x100;
    static constexpr unsigned int kWrongLanguageVersionJ2602 = 0x200;
    static constexpr unsigned int kSPFinAssignID = 0x400;
    static constexpr unsigned int kNCFEtfWithSignals = 0x800;
    static constexpr unsigned int kNCFEtfWrongSendDirection = 0x1000;
    static constexpr unsigned int kNCFEtfHasEtfID = 0x2000;
    static constexpr unsigned int kNCFSignalEncoding20_With21 = 0x4000;
    static constexpr unsigned int kNCF21SignalEncodingSection_With20 = 0x8000;
    /// A name already used, refused by a create or rename operation.
    static constexpr unsigned int kObjectNotUnique = 0x40000000;
};

/// The global data of a LIN or NCF database.
struct VGlobalDataConflicts
{
    LIN_CODE_SET(VGlobalDataConflicts)
    static constexpr unsigned int kInvalidLanguageVersion = 0x1;
    static constexpr unsigned int kInvalidProtocolVersion = 0x2;
    static constexpr unsigned int kInvalidSpeedDefinition = 0x4;
    static constexpr unsigned int kConflictingLanguageProtocolVersions = 0x8;
};

/// LIN and NCF nodes.
struct VNodeConflicts
{
    LIN_CODE_SET(VNodeConflicts)
    static constexpr unsigned int kNodeNADOutOfRange = 0x1;
    static constexpr unsigned int kSupplierIDOutOfRange = 0x2;
    static constexpr unsigned int kFunctionIDOutOfRange = 0x4;
    static constexpr unsigned int kVariantOutOfRange = 0x8;
    static constexpr unsigned int kResponseErrorSignalNotOneBit = 0x10;
    static constexpr unsigned int kWrongLinProtocolVersion = 0x20;
    static constexpr unsigned int kLDFResponseErrorSignalNotSendFromNode = 0x40;
    static constexpr unsigned int kLDFNodeNADNotUnique = 0x80;
    static constexpr unsigned int kLDFNodeIsNoSlave = 0x100;
    static constexpr unsigned int kLDFOptionalNodeAttributesWith1x = 0x200;
    static constexpr unsigned int kLDFNotAllPublishedSubscribedFramesInConfFrames = 0x400;
    static constexpr unsigned int kLDFConfFrameNotRelatedToNode = 0x800;
    static constexpr unsigned int kLDFOptionalNodeAttributesMissingWith20 = 0x1000;
    static constexpr unsigned int kLDFNoNodeAttributes20Node = 0x2000;
    static constexpr unsigned int kNCFMinTempBiggerMaxTemp = 0x4000;
    static constexpr unsigned int kNCFMinVoltBiggerMaxVolt = 0x8000;
    static constexpr unsigned int kNCFBitratesOutOfRange = 0x10000;
    static constexpr unsigned int kNCFMinBitrateBiggerMaxBitrate = 0x20000;
    static constexpr unsigned int kNCFMaxMessageLengthOutOfRange = 0x40000;
    static constexpr unsigned int kNCFMinNADBiggerMaxNAD = 0x80000;
    static constexpr unsigned int kNCFInvalidSids = 0x100000;
    static constexpr unsigned int kNCFSecondNADOutOfRange = 0x200000;
    static constexpr unsigned int kLDFFaultStateSignalNotSendFromNode = 0x400000;
    static constexpr unsigned int kResponseErrorSignalInFaultStateSignals = 0x800000;
    static constexpr unsigned int kLDFInitialNADOutOfRange = 0x1000000;
    static constexpr unsigned int kP2minTimingOutOfRange = 0x2000000;
    static constexpr unsigned int kSTminTimingOutOfRange = 0x4000000;
    static constexpr unsigned int kLDFConfFramesDefDifferProtocol = 0x8000000;
    static constexpr unsigned int kLDF21_NoConfigurableFrames = 0x10000000;
    static constexpr unsigned int kLDF21NodeIn20File = 0x20000000;
};

/// Second mask of a node: attributes that belong to the other protocol version.
struct VNodeConflictsEx
{
    LIN_CODE_SET(VNodeConflictsEx)
    static constexpr unsigned int kNasTimeout_With20 = 0x1;
    static constexpr unsigned int kNcrTimeout_With20 = 0x2;
    static constexpr unsigned int kInitialNAD_With20 = 0x4;
    static constexpr unsigned int kFaultStateSignals_With20 = 0x8;
    static constexpr unsigned int kNCFSendWakeUpSignal_With20 = 0x10;
    static constexpr unsigned int kNCFSendWakeUpSignal_MissingIn21 = 0x20;
    static constexpr unsigned int kNCFGeneralSection20Attr_With21 = 0x40;
    static constexpr unsigned int kNCFListedNAD_With20 = 0x80;
    static constexpr unsigned int kNCFDiagnosticClass_With20 = 0x100;
    static constexpr unsigned int kNCFNoDiagnosticClass_With21 = 0x200;
    static constexpr unsigned int kNCFDiagnosticNxTimings_With20 = 0x400;
    static constexpr unsigned int kNCFFaultStateSignals_With20 = 0x800;
    static constexpr unsigned int kUnmappedResponseErrorSignal = 0x1000;
};

/// One configurable-frame entry of a node.
struct VConfigurableFramesConflicts
{
    LIN_CODE_SET(VConfigurableFramesConflicts)
    static constexpr unsigned int kMessageIDOutOfRange = 0x1;
    static constexpr unsigned int kFrameIsNotReconfigured = 0x2;
};

/// LIN and NCF signals.
struct VSignalConflicts
{
    LIN_CODE_SET(VSignalConflicts)
    static constexpr unsigned int kWrongScalarSignalSize = 0x1;
    static constexpr unsigned int kByteArrayWrongSize = 0x2;
    static constexpr unsigned int kByteArrayWrongNumberInitValues = 0x4;
    static constexpr unsigned int kByteArrayNotToBeEncoded = 0x8;
    static constexpr unsigned int kByteArraySignalPublishedBy1xNode = 0x10;
    static constexpr unsigned int kByteArraySignalSubscribedBy1xNode = 0x20;
    static constexpr unsigned int kSigPublisherAlsoAsSubscriber = 0x40;
    static constexpr unsigned int kSignalInitValueInvalidRange = 0x80;
    static constexpr unsigned int kSignalSubscriberMissing = 0x100;
    static constexpr unsigned int kUnmappedSignal = 0x200;
    static constexpr unsigned int kSignalInitValOutsideEncoding = 0x400;
};

/// LIN unconditional frames and NCF frames.
struct VUnconditionalFrameConflicts
{
    LIN_CODE_SET(VUnconditionalFrameConflicts)
    static constexpr unsigned int kLINSignalOutOfFrameSpace = 0x1;
    static constexpr unsigned int kLINWrongUnconditionalFrameSize = 0x2;
    static constexpr unsigned int kLINWrongByteBoundryCrossing = 0x4;
    static constexpr unsigned int kLINSignalsOverlapInFrame = 0x8;
    static constexpr unsigned int kLINFrameContainsUnusedBytes = 0x10;
    static constexpr unsigned int kLDFWrongUnconditionalFrameID = 0x20;
    static constexpr unsigned int kLDFEmptyUncFrameInFile = 0x40;
    static constexpr unsigned int kLDFDynamicFramePublishedBy1xNode = 0x80;
    static constexpr unsigned int kLDFDynamicFrameSubscribedBy1xNode = 0x100;
    static constexpr unsigned int kLDFFrameIDNotUniq = 0x200;
    static constexpr unsigned int kLDFNotAllFrameSignalsSamePublisher = 0x400;
    static constexpr unsigned int kLDFFrameNotScheduled = 0x800;
    static constexpr unsigned int kNCFMessageIDOutOfRange = 0x1000;
    static constexpr unsigned int kNCFEtfIDOutOfRange = 0x2000;
    static constexpr unsigned int kNCFMinPeriodBiggerMaxPeriod = 0x4000;
    static constexpr unsigned int kNCFETFFirstByteNotReserved = 0x8000;
    static constexpr unsigned int kNCFMessageIDNotUniq = 0x10000;
    static constexpr unsigned int kNCFETFMessageIDNotUniq = 0x20000;
    static constexpr unsigned int kNCFMessageID_With21 = 0x40000;
    static constexpr unsigned int kNCFEmptyUncFrameInFile = 0x80000;
};

struct VSporadicFrameConflicts
{
    LIN_CODE_SET(VSporadicFrameConflicts)
    static constexpr unsigned int kSPFrameNotscheduled = 0x1;
    static constexpr unsigned int kSPFAssocFrameNotSendByMaster = 0x2;
};

struct VEventTriggeredFrameConflicts
{
    LIN_CODE_SET(VEventTriggeredFrameConflicts)
    static constexpr unsigned int kWrongETFIDRange = 0x1;
    static constexpr unsigned int kAssocFramesNotUseSameCSModel = 0x2;
    static constexpr unsigned int kAssocFramesNotSendDifferentSlaves = 0x4;
    static constexpr unsigned int kETFFirstByteNotReserved = 0x8;
    static constexpr unsigned int kAssocFramesNotSameLength = 0x10;
    static constexpr unsigned int kETFFrameIDNotUniq = 0x20;
    static constexpr unsigned int kETFrameNotScheduled = 0x40;
    static constexpr unsigned int kETFCollisionResTableDoesNotExist = 0x80;
    static constexpr unsigned int kETFCollisionResTableDoesNotContainAllAssocFrames = 0x100;
    static constexpr unsigned int kETF20WithCollisionResolutionTable = 0x200;
    static constexpr unsigned int kETFCollisionResTableDoesContainInvalidFrameTypes = 0x400;
};

struct VScheduleTableConflicts
{
    LIN_CODE_SET(VScheduleTableConflicts)
    static constexpr unsigned int kSFAssociatedFramesInSameScheduleTable = 0x1;
    static constexpr unsigned int kETFAssociatedFramesInSameScheduleTable = 0x2;
    static constexpr unsigned int kEmptyScheduleTableInFile = 0x4;
};

struct VScheduleTableSlotConflicts
{
    LIN_CODE_SET(VScheduleTableSlotConflicts)
    static constexpr unsigned int kDelayNotTimeBaseMultiple = 0x1;
    static constexpr unsigned int kWrongNewNADRange = 0x2;
    static constexpr unsigned int kWrongOldNADRange = 0x4;
    static constexpr unsigned int kWrongSupplierIDRange = 0x8;
    static constexpr unsigned int kWrongFunctionIDRange = 0x10;
    static constexpr unsigned int kFreeFormatOutOfRange = 0x20;
    static constexpr unsigned int kTooShortSlotDelay = 0x40;
    static constexpr unsigned int kNoMessageIDForConfigFrame = 0x80;
    static constexpr unsigned int kConfigFrameSendButNotConfigured = 0x100;
    static constexpr unsigned int kAssignIDRange_WrongIndexSize = 0x200;
    static constexpr unsigned int kAssignIDRange_InvalidPIDRange = 0x400;
    static constexpr unsigned int kAssignIDRange_UndefinedPID = 0x800;
    static constexpr unsigned int kNodeWithNADDoesNotExist = 0x1000;
    static constexpr unsigned int kAssignNAD21_With20 = 0x2000;
    static constexpr unsigned int kAssignNAD20_With21 = 0x4000;
    static constexpr unsigned int kUnassignID_With21 = 0x8000;
    static constexpr unsigned int kAssignFrameIdRange_With20 = 0x10000;
    static constexpr unsigned int kSaveConfiguration_With20 = 0x20000;
    static constexpr unsigned int kConditionalChangeNAD_With20 = 0x40000;
    static constexpr unsigned int kDataDump_With20 = 0x80000;
};

/// One value of a signal encoding type.
struct VSignalEncodingTypeConflicts
{
    LIN_CODE_SET(VSignalEncodingTypeConflicts)
    static constexpr unsigned int kWrongSignalValueRange = 0x1;
    static constexpr unsigned int kWrongMinValueRange = 0x2;
    static constexpr unsigned int kWrongMaxValueRange = 0x4;
    static constexpr unsigned int kMinValueBiggerMaxValue = 0x8;
};

struct VSignalGroupConflicts
{
    LIN_CODE_SET(VSignalGroupConflicts)
    static constexpr unsigned int kWrongSignalGroupSize = 0x1;
    static constexpr unsigned int kSignalGroupNameEqualSigName = 0x2;
    static constexpr unsigned int kSignalsOfSigGroupNotSameFrame = 0x4;
    static constexpr unsigned int kWrongSignalGroupSignalOffset = 0x8;
    static constexpr unsigned int kSignalGroupNotInSigRep = 0x10;
};

/// Sections of an LDF file that do not fit its language version.
struct VLDFFileConsistencyConflicts
{
    LIN_CODE_SET(VLDFFileConsistencyConflicts)
    static constexpr unsigned int kSignalGroupsDefIn20File = 0x1;
    static constexpr unsigned int kDiagnosticAddressDefIn20File = 0x2;
    static constexpr unsigned int k20SectionsIn1xFile = 0x4;
    static constexpr unsigned int kNoNodeAttributesIn20File = 0x8;
    static constexpr unsigned int kNoScheduleTablesInFile = 0x10;
    static constexpr unsigned int kLDF21_DynamicFramesInFile = 0x20;
    static constexpr unsigned int kLDF20_ChannelSectionInFile = 0x40;
};

/// Why a LIN or NCF database cannot be written; a write check gives exactly one of these, or 0.
struct VLINWriteErrors
{
    LIN_CODE_SET(VLINWriteErrors)
    static constexpr unsigned int kNoGlobalDataDefined = 0x1;
    static constexpr unsigned int kNoLanguageVersionDefined = 0x2;
    static constexpr unsigned int kNoProtocolVersionDefined = 0x4;
    static constexpr unsigned int kNoNodesDefined = 0x8;
    static constexpr unsigned int kNoUnconditionalFramesDefined = 0x10;
    static constexpr unsigned int kLDFNoMasterNodeDefined = 0x20;
    static constexpr unsigned int kLDFNoSlaveNodeDefined = 0x40;
    static constexpr unsigned int kLDFNoSignalsDefined = 0x80;
    static constexpr unsigned int kLDFNoFramePublisherDefined = 0x100;
    static constexpr unsigned int kLDFNoSignalPublisherDefined = 0x200;
    static constexpr unsigned int kNCFNoNodeNameDefined = 0x400;
    static constexpr unsigned int kNCFNoBitrateListDefined = 0x800;
    static constexpr unsigned int kNCFNoStatusManagementDefined = 0x1000;
    static constexpr unsigned int kNCFNoResponseErrorSigDefined = 0x2000;
    static constexpr unsigned int kNCFNoTextInFreeTextDefined = 0x4000;
    static constexpr unsigned int kLDFNoSectionScheduleTablesDefined = 0x8000;
    static constexpr unsigned int kNCFNoMessageIDWith20 = 0x10000;
    static constexpr unsigned int kNCFETFNotDefined = 0x20000;
    static constexpr unsigned int kMissingProtocolSpecificLINAttribute = 0x40000;
    /// A number that no reader takes (infinite or not a number) would be written.
    static constexpr unsigned int kNumberNotWritable = 0x80000;
};

#undef LIN_CODE_SET

#pragma GCC visibility pop
