// The exported code sets and the process-wide last-error record.
#include "zorov/db/database.h"
#include "zorov/lin/codes.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace {

// One row of the code table below, holding a constant as the headers define it beside the literal
// number it must have. The constant is spelled once as a string for messages and once as an
// expression, and nothing compares the two spellings, so an edit to one has to be made to the
// other. The loops in this file see only what the table lists, so a new code needs a row of its
// own before its value, its single bit or its set is checked.
struct CodeRow
{
    // Used only to label failures. Every row runs through the same assertion lines, so without it
    // a failing row could be recognised only by its number.
    const char* name;
    // Filled from the named constant itself, so it follows any change in the headers. Keeping it
    // unsigned matters for 0x80000000, which a 32-bit signed int cannot hold. A negative constant
    // would not compile here, because brace initialisation rejects that narrowing.
    unsigned value;
    // Written as a literal on purpose. Deriving it from the constant would make the value test
    // compare a number with itself, and a renumbered code would go unnoticed.
    unsigned expected;
    // Groups the rows by the text of the name. The same number is allowed in two different sets,
    // so this string decides which rows must differ from one another. A misspelling would move a
    // row into a group of its own and take it out of the duplicate check.
    const char* set;
};

// Every code of every set with the value the library's clients test for.
const CodeRow kCodes[] = {
    { "VGeneralConflicts::kInvalidParameter", VGeneralConflicts::kInvalidParameter, 0x80000000u,
        "VGeneralConflicts" },
    { "VInvalidDBErrors::kObjectNotDefined", VInvalidDBErrors::kObjectNotDefined, 0x1u, "VInvalidDBErrors" },
    { "VInvalidDBErrors::kLinParseError", VInvalidDBErrors::kLinParseError, 0x2u, "VInvalidDBErrors" },
    { "VInvalidDBErrors::kReservedIdInconsistency", VInvalidDBErrors::kReservedIdInconsistency, 0x4u,
        "VInvalidDBErrors" },
    { "VInvalidDBErrors::kInvalidObject", VInvalidDBErrors::kInvalidObject, 0x10u, "VInvalidDBErrors" },
    { "VInvalidDBErrors::kSporadicFrameAssocWithETF", VInvalidDBErrors::kSporadicFrameAssocWithETF, 0x20u,
        "VInvalidDBErrors" },
    { "VInvalidDBErrors::kLinWrongKeyword", VInvalidDBErrors::kLinWrongKeyword, 0x40u, "VInvalidDBErrors" },
    { "VInvalidDBErrors::kWrongParserVersion", VInvalidDBErrors::kWrongParserVersion, 0x80u,
        "VInvalidDBErrors" },
    { "VInvalidDBErrors::kMissingParser", VInvalidDBErrors::kMissingParser, 0x100u, "VInvalidDBErrors" },
    { "VInvalidDBErrors::kWrongLanguageVersionJ2602", VInvalidDBErrors::kWrongLanguageVersionJ2602, 0x200u,
        "VInvalidDBErrors" },
    { "VInvalidDBErrors::kSPFinAssignID", VInvalidDBErrors::kSPFinAssignID, 0x400u, "VInvalidDBErrors" },
    { "VInvalidDBErrors::kNCFEtfWithSignals", VInvalidDBErrors::kNCFEtfWithSignals, 0x800u,
        "VInvalidDBErrors" },
    { "VInvalidDBErrors::kNCFEtfWrongSendDirection", VInvalidDBErrors::kNCFEtfWrongSendDirection, 0x1000u,
        "VInvalidDBErrors" },
    { "VInvalidDBErrors::kNCFEtfHasEtfID", VInvalidDBErrors::kNCFEtfHasEtfID, 0x2000u, "VInvalidDBErrors" },
    { "VInvalidDBErrors::kNCFSignalEncoding20_With21", VInvalidDBErrors::kNCFSignalEncoding20_With21, 0x4000u,
        "VInvalidDBErrors" },
    { "VInvalidDBErrors::kNCF21SignalEncodingSection_With20",
        VInvalidDBErrors::kNCF21SignalEncodingSection_With20, 0x8000u, "VInvalidDBErrors" },
    { "VInvalidDBErrors::kObjectNotUnique", VInvalidDBErrors::kObjectNotUnique, 0x40000000u,
        "VInvalidDBErrors" },
    { "VGlobalDataConflicts::kInvalidLanguageVersion", VGlobalDataConflicts::kInvalidLanguageVersion, 0x1u,
        "VGlobalDataConflicts" },
    { "VGlobalDataConflicts::kInvalidProtocolVersion", VGlobalDataConflicts::kInvalidProtocolVersion, 0x2u,
        "VGlobalDataConflicts" },
    { "VGlobalDataConflicts::kInvalidSpeedDefinition", VGlobalDataConflicts::kInvalidSpeedDefinition, 0x4u,
        "VGlobalDataConflicts" },
    { "VGlobalDataConflicts::kConflictingLanguageProtocolVersions",
        VGlobalDataConflicts::kConflictingLanguageProtocolVersions, 0x8u, "VGlobalDataConflicts" },
    { "VNodeConflicts::kNodeNADOutOfRange", VNodeConflicts::kNodeNADOutOfRange, 0x1u, "VNodeConflicts" },
    { "VNodeConflicts::kSupplierIDOutOfRange", VNodeConflicts::kSupplierIDOutOfRange, 0x2u,
        "VNodeConflicts" },
    { "VNodeConflicts::kFunctionIDOutOfRange", VNodeConflicts::kFunctionIDOutOfRange, 0x4u,
        "VNodeConflicts" },
    { "VNodeConflicts::kVariantOutOfRange", VNodeConflicts::kVariantOutOfRange, 0x8u, "VNodeConflicts" },
    { "VNodeConflicts::kResponseErrorSignalNotOneBit", VNodeConflicts::kResponseErrorSignalNotOneBit, 0x10u,
        "VNodeConflicts" },
    { "VNodeConflicts::kWrongLinProtocolVersion", VNodeConflicts::kWrongLinProtocolVersion, 0x20u,
        "VNodeConflicts" },
    { "VNodeConflicts::kLDFResponseErrorSignalNotSendFromNode",
        VNodeConflicts::kLDFResponseErrorSignalNotSendFromNode, 0x40u, "VNodeConflicts" },
    { "VNodeConflicts::kLDFNodeNADNotUnique", VNodeConflicts::kLDFNodeNADNotUnique, 0x80u, "VNodeConflicts" },
    { "VNodeConflicts::kLDFNodeIsNoSlave", VNodeConflicts::kLDFNodeIsNoSlave, 0x100u, "VNodeConflicts" },
    { "VNodeConflicts::kLDFOptionalNodeAttributesWith1x", VNodeConflicts::kLDFOptionalNodeAttributesWith1x,
        0x200u, "VNodeConflicts" },
    { "VNodeConflicts::kLDFNotAllPublishedSubscribedFramesInConfFrames",
        VNodeConflicts::kLDFNotAllPublishedSubscribedFramesInConfFrames, 0x400u, "VNodeConflicts" },
    { "VNodeConflicts::kLDFConfFrameNotRelatedToNode", VNodeConflicts::kLDFConfFrameNotRelatedToNode, 0x800u,
        "VNodeConflicts" },
    { "VNodeConflicts::kLDFOptionalNodeAttributesMissingWith20",
        VNodeConflicts::kLDFOptionalNodeAttributesMissingWith20, 0x1000u, "VNodeConflicts" },
    { "VNodeConflicts::kLDFNoNodeAttributes20Node", VNodeConflicts::kLDFNoNodeAttributes20Node, 0x2000u,
        "VNodeConflicts" },
    { "VNodeConflicts::kNCFMinTempBiggerMaxTemp", VNodeConflicts::kNCFMinTempBiggerMaxTemp, 0x4000u,
        "VNodeConflicts" },
    { "VNodeConflicts::kNCFMinVoltBiggerMaxVolt", VNodeConflicts::kNCFMinVoltBiggerMaxVolt, 0x8000u,
        "VNodeConflicts" },
    { "VNodeConflicts::kNCFBitratesOutOfRange", VNodeConflicts::kNCFBitratesOutOfRange, 0x10000u,
        "VNodeConflicts" },
    { "VNodeConflicts::kNCFMinBitrateBiggerMaxBitrate", VNodeConflicts::kNCFMinBitrateBiggerMaxBitrate,
        0x20000u, "VNodeConflicts" },
    { "VNodeConflicts::kNCFMaxMessageLengthOutOfRange", VNodeConflicts::kNCFMaxMessageLengthOutOfRange,
        0x40000u, "VNodeConflicts" },
    { "VNodeConflicts::kNCFMinNADBiggerMaxNAD", VNodeConflicts::kNCFMinNADBiggerMaxNAD, 0x80000u,
        "VNodeConflicts" },
    { "VNodeConflicts::kNCFInvalidSids", VNodeConflicts::kNCFInvalidSids, 0x100000u, "VNodeConflicts" },
    { "VNodeConflicts::kNCFSecondNADOutOfRange", VNodeConflicts::kNCFSecondNADOutOfRange, 0x200000u,
        "VNodeConflicts" },
    { "VNodeConflicts::kLDFFaultStateSignalNotSendFromNode",
        VNodeConflicts::kLDFFaultStateSignalNotSendFromNode, 0x400000u, "VNodeConflicts" },
    { "VNodeConflicts::kResponseErrorSignalInFaultStateSignals",
        VNodeConflicts::kResponseErrorSignalInFaultStateSignals, 0x800000u, "VNodeConflicts" },
    { "VNodeConflicts::kLDFInitialNADOutOfRange", VNodeConflicts::kLDFInitialNADOutOfRange, 0x1000000u,
        "VNodeConflicts" },
    { "VNodeConflicts::kP2minTimingOutOfRange", VNodeConflicts::kP2minTimingOutOfRange, 0x2000000u,
        "VNodeConflicts" },
    { "VNodeConflicts::kSTminTimingOutOfRange", VNodeConflicts::kSTminTimingOutOfRange, 0x4000000u,
        "VNodeConflicts" },
    { "VNodeConflicts::kLDFConfFramesDefDifferProtocol", VNodeConflicts::kLDFConfFramesDefDifferProtocol,
        0x8000000u, "VNodeConflicts" },
    { "VNodeConflicts::kLDF21_NoConfigurableFrames", VNodeConflicts::kLDF21_NoConfigurableFrames, 0x10000000u,
        "VNodeConflicts" },
    { "VNodeConflicts::kLDF21NodeIn20File", VNodeConflicts::kLDF21NodeIn20File, 0x20000000u,
        "VNodeConflicts" },
    { "VNodeConflictsEx::kNasTimeout_With20", VNodeConflictsEx::kNasTimeout_With20, 0x1u,
        "VNodeConflictsEx" },
    { "VNodeConflictsEx::kNcrTimeout_With20", VNodeConflictsEx::kNcrTimeout_With20, 0x2u,
        "VNodeConflictsEx" },
    { "VNodeConflictsEx::kInitialNAD_With20", VNodeConflictsEx::kInitialNAD_With20, 0x4u,
        "VNodeConflictsEx" },
    { "VNodeConflictsEx::kFaultStateSignals_With20", VNodeConflictsEx::kFaultStateSignals_With20, 0x8u,
        "VNodeConflictsEx" },
    { "VNodeConflictsEx::kNCFSendWakeUpSignal_With20", VNodeConflictsEx::kNCFSendWakeUpSignal_With20, 0x10u,
        "VNodeConflictsEx" },
    { "VNodeConflictsEx::kNCFSendWakeUpSignal_MissingIn21",
        VNodeConflictsEx::kNCFSendWakeUpSignal_MissingIn21, 0x20u, "VNodeConflictsEx" },
    { "VNodeConflictsEx::kNCFGeneralSection20Attr_With21", VNodeConflictsEx::kNCFGeneralSection20Attr_With21,
        0x40u, "VNodeConflictsEx" },
    { "VNodeConflictsEx::kNCFListedNAD_With20", VNodeConflictsEx::kNCFListedNAD_With20, 0x80u,
        "VNodeConflictsEx" },
    { "VNodeConflictsEx::kNCFDiagnosticClass_With20", VNodeConflictsEx::kNCFDiagnosticClass_With20, 0x100u,
        "VNodeConflictsEx" },
    { "VNodeConflictsEx::kNCFNoDiagnosticClass_With21", VNodeConflictsEx::kNCFNoDiagnosticClass_With21,
        0x200u, "VNodeConflictsEx" },
    { "VNodeConflictsEx::kNCFDiagnosticNxTimings_With20", VNodeConflictsEx::kNCFDiagnosticNxTimings_With20,
        0x400u, "VNodeConflictsEx" },
    { "VNodeConflictsEx::kNCFFaultStateSignals_With20", VNodeConflictsEx::kNCFFaultStateSignals_With20,
        0x800u, "VNodeConflictsEx" },
    { "VNodeConflictsEx::kUnmappedResponseErrorSignal", VNodeConflictsEx::kUnmappedResponseErrorSignal,
        0x1000u, "VNodeConflictsEx" },
    { "VConfigurableFramesConflicts::kMessageIDOutOfRange",
        VConfigurableFramesConflicts::kMessageIDOutOfRange, 0x1u, "VConfigurableFramesConflicts" },
    { "VConfigurableFramesConflicts::kFrameIsNotReconfigured",
        VConfigurableFramesConflicts::kFrameIsNotReconfigured, 0x2u, "VConfigurableFramesConflicts" },
    { "VSignalConflicts::kWrongScalarSignalSize", VSignalConflicts::kWrongScalarSignalSize, 0x1u,
        "VSignalConflicts" },
    { "VSignalConflicts::kByteArrayWrongSize", VSignalConflicts::kByteArrayWrongSize, 0x2u,
        "VSignalConflicts" },
    { "VSignalConflicts::kByteArrayWrongNumberInitValues", VSignalConflicts::kByteArrayWrongNumberInitValues,
        0x4u, "VSignalConflicts" },
    { "VSignalConflicts::kByteArrayNotToBeEncoded", VSignalConflicts::kByteArrayNotToBeEncoded, 0x8u,
        "VSignalConflicts" },
    { "VSignalConflicts::kByteArraySignalPublishedBy1xNode",
        VSignalConflicts::kByteArraySignalPublishedBy1xNode, 0x10u, "VSignalConflicts" },
    { "VSignalConflicts::kByteArraySignalSubscribedBy1xNode",
        VSignalConflicts::kByteArraySignalSubscribedBy1xNode, 0x20u, "VSignalConflicts" },
    { "VSignalConflicts::kSigPublisherAlsoAsSubscriber", VSignalConflicts::kSigPublisherAlsoAsSubscriber,
        0x40u, "VSignalConflicts" },
    { "VSignalConflicts::kSignalInitValueInvalidRange", VSignalConflicts::kSignalInitValueInvalidRange, 0x80u,
        "VSignalConflicts" },
    { "VSignalConflicts::kSignalSubscriberMissing", VSignalConflicts::kSignalSubscriberMissing, 0x100u,
        "VSignalConflicts" },
    { "VSignalConflicts::kUnmappedSignal", VSignalConflicts::kUnmappedSignal, 0x200u, "VSignalConflicts" },
    { "VSignalConflicts::kSignalInitValOutsideEncoding", VSignalConflicts::kSignalInitValOutsideEncoding,
        0x400u, "VSignalConflicts" },
    { "VUnconditionalFrameConflicts::kLINSignalOutOfFrameSpace",
        VUnconditionalFrameConflicts::kLINSignalOutOfFrameSpace, 0x1u, "VUnconditionalFrameConflicts" },
    { "VUnconditionalFrameConflicts::kLINWrongUnconditionalFrameSize",
        VUnconditionalFrameConflicts::kLINWrongUnconditionalFrameSize, 0x2u, "VUnconditionalFrameConflicts" },
    { "VUnconditionalFrameConflicts::kLINWrongByteBoundryCrossing",
        VUnconditionalFrameConflicts::kLINWrongByteBoundryCrossing, 0x4u, "VUnconditionalFrameConflicts" },
    { "VUnconditionalFrameConflicts::kLINSignalsOverlapInFrame",
        VUnconditionalFrameConflicts::kLINSignalsOverlapInFrame, 0x8u, "VUnconditionalFrameConflicts" },
    { "VUnconditionalFrameConflicts::kLINFrameContainsUnusedBytes",
        VUnconditionalFrameConflicts::kLINFrameContainsUnusedBytes, 0x10u, "VUnconditionalFrameConflicts" },
    { "VUnconditionalFrameConflicts::kLDFWrongUnconditionalFrameID",
        VUnconditionalFrameConflicts::kLDFWrongUnconditionalFrameID, 0x20u, "VUnconditionalFrameConflicts" },
    { "VUnconditionalFrameConflicts::kLDFEmptyUncFrameInFile",
        VUnconditionalFrameConflicts::kLDFEmptyUncFrameInFile, 0x40u, "VUnconditionalFrameConflicts" },
    { "VUnconditionalFrameConflicts::kLDFDynamicFramePublishedBy1xNode",
        VUnconditionalFrameConflicts::kLDFDynamicFramePublishedBy1xNode, 0x80u,
        "VUnconditionalFrameConflicts" },
    { "VUnconditionalFrameConflicts::kLDFDynamicFrameSubscribedBy1xNode",
        VUnconditionalFrameConflicts::kLDFDynamicFrameSubscribedBy1xNode, 0x100u,
        "VUnconditionalFrameConflicts" },
    { "VUnconditionalFrameConflicts::kLDFFrameIDNotUniq", VUnconditionalFrameConflicts::kLDFFrameIDNotUniq,
        0x200u, "VUnconditionalFrameConflicts" },
    { "VUnconditionalFrameConflicts::kLDFNotAllFrameSignalsSamePublisher",
        VUnconditionalFrameConflicts::kLDFNotAllFrameSignalsSamePublisher, 0x400u,
        "VUnconditionalFrameConflicts" },
    { "VUnconditionalFrameConflicts::kLDFFrameNotScheduled",
        VUnconditionalFrameConflicts::kLDFFrameNotScheduled, 0x800u, "VUnconditionalFrameConflicts" },
    { "VUnconditionalFrameConflicts::kNCFMessageIDOutOfRange",
        VUnconditionalFrameConflicts::kNCFMessageIDOutOfRange, 0x1000u, "VUnconditionalFrameConflicts" },
    { "VUnconditionalFrameConflicts::kNCFEtfIDOutOfRange", VUnconditionalFrameConflicts::kNCFEtfIDOutOfRange,
        0x2000u, "VUnconditionalFrameConflicts" },
    { "VUnconditionalFrameConflicts::kNCFMinPeriodBiggerMaxPeriod",
        VUnconditionalFrameConflicts::kNCFMinPeriodBiggerMaxPeriod, 0x4000u, "VUnconditionalFrameConflicts" },
    { "VUnconditionalFrameConflicts::kNCFETFFirstByteNotReserved",
        VUnconditionalFrameConflicts::kNCFETFFirstByteNotReserved, 0x8000u, "VUnconditionalFrameConflicts" },
    { "VUnconditionalFrameConflicts::kNCFMessageIDNotUniq",
        VUnconditionalFrameConflicts::kNCFMessageIDNotUniq, 0x10000u, "VUnconditionalFrameConflicts" },
    { "VUnconditionalFrameConflicts::kNCFETFMessageIDNotUniq",
        VUnconditionalFrameConflicts::kNCFETFMessageIDNotUniq, 0x20000u, "VUnconditionalFrameConflicts" },
    { "VUnconditionalFrameConflicts::kNCFMessageID_With21",
        VUnconditionalFrameConflicts::kNCFMessageID_With21, 0x40000u, "VUnconditionalFrameConflicts" },
    { "VUnconditionalFrameConflicts::kNCFEmptyUncFrameInFile",
        VUnconditionalFrameConflicts::kNCFEmptyUncFrameInFile, 0x80000u, "VUnconditionalFrameConflicts" },
    { "VSporadicFrameConflicts::kSPFrameNotscheduled", VSporadicFrameConflicts::kSPFrameNotscheduled, 0x1u,
        "VSporadicFrameConflicts" },
    { "VSporadicFrameConflicts::kSPFAssocFrameNotSendByMaster",
        VSporadicFrameConflicts::kSPFAssocFrameNotSendByMaster, 0x2u, "VSporadicFrameConflicts" },
    { "VEventTriggeredFrameConflicts::kWrongETFIDRange", VEventTriggeredFrameConflicts::kWrongETFIDRange,
        0x1u, "VEventTriggeredFrameConflicts" },
    { "VEventTriggeredFrameConflicts::kAssocFramesNotUseSameCSModel",
        VEventTriggeredFrameConflicts::kAssocFramesNotUseSameCSModel, 0x2u, "VEventTriggeredFrameConflicts" },
    { "VEventTriggeredFrameConflicts::kAssocFramesNotSendDifferentSlaves",
        VEventTriggeredFrameConflicts::kAssocFramesNotSendDifferentSlaves, 0x4u,
        "VEventTriggeredFrameConflicts" },
    { "VEventTriggeredFrameConflicts::kETFFirstByteNotReserved",
        VEventTriggeredFrameConflicts::kETFFirstByteNotReserved, 0x8u, "VEventTriggeredFrameConflicts" },
    { "VEventTriggeredFrameConflicts::kAssocFramesNotSameLength",
        VEventTriggeredFrameConflicts::kAssocFramesNotSameLength, 0x10u, "VEventTriggeredFrameConflicts" },
    { "VEventTriggeredFrameConflicts::kETFFrameIDNotUniq", VEventTriggeredFrameConflicts::kETFFrameIDNotUniq,
        0x20u, "VEventTriggeredFrameConflicts" },
    { "VEventTriggeredFrameConflicts::kETFrameNotScheduled",
        VEventTriggeredFrameConflicts::kETFrameNotScheduled, 0x40u, "VEventTriggeredFrameConflicts" },
    { "VEventTriggeredFrameConflicts::kETFCollisionResTableDoesNotExist",
        VEventTriggeredFrameConflicts::kETFCollisionResTableDoesNotExist, 0x80u,
        "VEventTriggeredFrameConflicts" },
    { "VEventTriggeredFrameConflicts::kETFCollisionResTableDoesNotContainAllAssocFrames",
        VEventTriggeredFrameConflicts::kETFCollisionResTableDoesNotContainAllAssocFrames, 0x100u,
        "VEventTriggeredFrameConflicts" },
    { "VEventTriggeredFrameConflicts::kETF20WithCollisionResolutionTable",
        VEventTriggeredFrameConflicts::kETF20WithCollisionResolutionTable, 0x200u,
        "VEventTriggeredFrameConflicts" },
    { "VEventTriggeredFrameConflicts::kETFCollisionResTableDoesContainInvalidFrameTypes",
        VEventTriggeredFrameConflicts::kETFCollisionResTableDoesContainInvalidFrameTypes, 0x400u,
        "VEventTriggeredFrameConflicts" },
    { "VScheduleTableConflicts::kSFAssociatedFramesInSameScheduleTable",
        VScheduleTableConflicts::kSFAssociatedFramesInSameScheduleTable, 0x1u, "VScheduleTableConflicts" },
    { "VScheduleTableConflicts::kETFAssociatedFramesInSameScheduleTable",
        VScheduleTableConflicts::kETFAssociatedFramesInSameScheduleTable, 0x2u, "VScheduleTableConflicts" },
    { "VScheduleTableConflicts::kEmptyScheduleTableInFile",
        VScheduleTableConflicts::kEmptyScheduleTableInFile, 0x4u, "VScheduleTableConflicts" },
    { "VScheduleTableSlotConflicts::kDelayNotTimeBaseMultiple",
        VScheduleTableSlotConflicts::kDelayNotTimeBaseMultiple, 0x1u, "VScheduleTableSlotConflicts" },
    { "VScheduleTableSlotConflicts::kWrongNewNADRange", VScheduleTableSlotConflicts::kWrongNewNADRange, 0x2u,
        "VScheduleTableSlotConflicts" },
    { "VScheduleTableSlotConflicts::kWrongOldNADRange", VScheduleTableSlotConflicts::kWrongOldNADRange, 0x4u,
        "VScheduleTableSlotConflicts" },
    { "VScheduleTableSlotConflicts::kWrongSupplierIDRange",
        VScheduleTableSlotConflicts::kWrongSupplierIDRange, 0x8u, "VScheduleTableSlotConflicts" },
    { "VScheduleTableSlotConflicts::kWrongFunctionIDRange",
        VScheduleTableSlotConflicts::kWrongFunctionIDRange, 0x10u, "VScheduleTableSlotConflicts" },
    { "VScheduleTableSlotConflicts::kFreeFormatOutOfRange",
        VScheduleTableSlotConflicts::kFreeFormatOutOfRange, 0x20u, "VScheduleTableSlotConflicts" },
    { "VScheduleTableSlotConflicts::kTooShortSlotDelay", VScheduleTableSlotConflicts::kTooShortSlotDelay,
        0x40u, "VScheduleTableSlotConflicts" },
    { "VScheduleTableSlotConflicts::kNoMessageIDForConfigFrame",
        VScheduleTableSlotConflicts::kNoMessageIDForConfigFrame, 0x80u, "VScheduleTableSlotConflicts" },
    { "VScheduleTableSlotConflicts::kConfigFrameSendButNotConfigured",
        VScheduleTableSlotConflicts::kConfigFrameSendButNotConfigured, 0x100u,
        "VScheduleTableSlotConflicts" },
    { "VScheduleTableSlotConflicts::kAssignIDRange_WrongIndexSize",
        VScheduleTableSlotConflicts::kAssignIDRange_WrongIndexSize, 0x200u, "VScheduleTableSlotConflicts" },
    { "VScheduleTableSlotConflicts::kAssignIDRange_InvalidPIDRange",
        VScheduleTableSlotConflicts::kAssignIDRange_InvalidPIDRange, 0x400u, "VScheduleTableSlotConflicts" },
    { "VScheduleTableSlotConflicts::kAssignIDRange_UndefinedPID",
        VScheduleTableSlotConflicts::kAssignIDRange_UndefinedPID, 0x800u, "VScheduleTableSlotConflicts" },
    { "VScheduleTableSlotConflicts::kNodeWithNADDoesNotExist",
        VScheduleTableSlotConflicts::kNodeWithNADDoesNotExist, 0x1000u, "VScheduleTableSlotConflicts" },
    { "VScheduleTableSlotConflicts::kAssignNAD21_With20", VScheduleTableSlotConflicts::kAssignNAD21_With20,
        0x2000u, "VScheduleTableSlotConflicts" },
    { "VScheduleTableSlotConflicts::kAssignNAD20_With21", VScheduleTableSlotConflicts::kAssignNAD20_With21,
        0x4000u, "VScheduleTableSlotConflicts" },
    { "VScheduleTableSlotConflicts::kUnassignID_With21", VScheduleTableSlotConflicts::kUnassignID_With21,
        0x8000u, "VScheduleTableSlotConflicts" },
    { "VScheduleTableSlotConflicts::kAssignFrameIdRange_With20",
        VScheduleTableSlotConflicts::kAssignFrameIdRange_With20, 0x10000u, "VScheduleTableSlotConflicts" },
    { "VScheduleTableSlotConflicts::kSaveConfiguration_With20",
        VScheduleTableSlotConflicts::kSaveConfiguration_With20, 0x20000u, "VScheduleTableSlotConflicts" },
    { "VScheduleTableSlotConflicts::kConditionalChangeNAD_With20",
        VScheduleTableSlotConflicts::kConditionalChangeNAD_With20, 0x40000u, "VScheduleTableSlotConflicts" },
    { "VScheduleTableSlotConflicts::kDataDump_With20", VScheduleTableSlotConflicts::kDataDump_With20,
        0x80000u, "VScheduleTableSlotConflicts" },
    { "VSignalEncodingTypeConflicts::kWrongSignalValueRange",
        VSignalEncodingTypeConflicts::kWrongSignalValueRange, 0x1u, "VSignalEncodingTypeConflicts" },
    { "VSignalEncodingTypeConflicts::kWrongMinValueRange", VSignalEncodingTypeConflicts::kWrongMinValueRange,
        0x2u, "VSignalEncodingTypeConflicts" },
    { "VSignalEncodingTypeConflicts::kWrongMaxValueRange", VSignalEncodingTypeConflicts::kWrongMaxValueRange,
        0x4u, "VSignalEncodingTypeConflicts" },
    { "VSignalEncodingTypeConflicts::kMinValueBiggerMaxValue",
        VSignalEncodingTypeConflicts::kMinValueBiggerMaxValue, 0x8u, "VSignalEncodingTypeConflicts" },
    { "VSignalGroupConflicts::kWrongSignalGroupSize", VSignalGroupConflicts::kWrongSignalGroupSize, 0x1u,
        "VSignalGroupConflicts" },
    { "VSignalGroupConflicts::kSignalGroupNameEqualSigName",
        VSignalGroupConflicts::kSignalGroupNameEqualSigName, 0x2u, "VSignalGroupConflicts" },
    { "VSignalGroupConflicts::kSignalsOfSigGroupNotSameFrame",
        VSignalGroupConflicts::kSignalsOfSigGroupNotSameFrame, 0x4u, "VSignalGroupConflicts" },
    { "VSignalGroupConflicts::kWrongSignalGroupSignalOffset",
        VSignalGroupConflicts::kWrongSignalGroupSignalOffset, 0x8u, "VSignalGroupConflicts" },
    { "VSignalGroupConflicts::kSignalGroupNotInSigRep", VSignalGroupConflicts::kSignalGroupNotInSigRep, 0x10u,
        "VSignalGroupConflicts" },
    { "VLDFFileConsistencyConflicts::kSignalGroupsDefIn20File",
        VLDFFileConsistencyConflicts::kSignalGroupsDefIn20File, 0x1u, "VLDFFileConsistencyConflicts" },
    { "VLDFFileConsistencyConflicts::kDiagnosticAddressDefIn20File",
        VLDFFileConsistencyConflicts::kDiagnosticAddressDefIn20File, 0x2u, "VLDFFileConsistencyConflicts" },
    { "VLDFFileConsistencyConflicts::k20SectionsIn1xFile", VLDFFileConsistencyConflicts::k20SectionsIn1xFile,
        0x4u, "VLDFFileConsistencyConflicts" },
    { "VLDFFileConsistencyConflicts::kNoNodeAttributesIn20File",
        VLDFFileConsistencyConflicts::kNoNodeAttributesIn20File, 0x8u, "VLDFFileConsistencyConflicts" },
    { "VLDFFileConsistencyConflicts::kNoScheduleTablesInFile",
        VLDFFileConsistencyConflicts::kNoScheduleTablesInFile, 0x10u, "VLDFFileConsistencyConflicts" },
    { "VLDFFileConsistencyConflicts::kLDF21_DynamicFramesInFile",
        VLDFFileConsistencyConflicts::kLDF21_DynamicFramesInFile, 0x20u, "VLDFFileConsistencyConflicts" },
    { "VLDFFileConsistencyConflicts::kLDF20_ChannelSectionInFile",
        VLDFFileConsistencyConflicts::kLDF20_ChannelSectionInFile, 0x40u, "VLDFFileConsistencyConflicts" },
    { "VLINWriteErrors::kNoGlobalDataDefined", VLINWriteErrors::kNoGlobalDataDefined, 0x1u,
        "VLINWriteErrors" },
    { "VLINWriteErrors::kNoLanguageVersionDefined", VLINWriteErrors::kNoLanguageVersionDefined, 0x2u,
        "VLINWriteErrors" },
    { "VLINWriteErrors::kNoProtocolVersionDefined", VLINWriteErrors::kNoProtocolVersionDefined, 0x4u,
        "VLINWriteErrors" },
    { "VLINWriteErrors::kNoNodesDefined", VLINWriteErrors::kNoNodesDefined, 0x8u, "VLINWriteErrors" },
    { "VLINWriteErrors::kNoUnconditionalFramesDefined", VLINWriteErrors::kNoUnconditionalFramesDefined, 0x10u,
        "VLINWriteErrors" },
    { "VLINWriteErrors::kLDFNoMasterNodeDefined", VLINWriteErrors::kLDFNoMasterNodeDefined, 0x20u,
        "VLINWriteErrors" },
    { "VLINWriteErrors::kLDFNoSlaveNodeDefined", VLINWriteErrors::kLDFNoSlaveNodeDefined, 0x40u,
        "VLINWriteErrors" },
    { "VLINWriteErrors::kLDFNoSignalsDefined", VLINWriteErrors::kLDFNoSignalsDefined, 0x80u,
        "VLINWriteErrors" },
    { "VLINWriteErrors::kLDFNoFramePublisherDefined", VLINWriteErrors::kLDFNoFramePublisherDefined, 0x100u,
        "VLINWriteErrors" },
    { "VLINWriteErrors::kLDFNoSignalPublisherDefined", VLINWriteErrors::kLDFNoSignalPublisherDefined, 0x200u,
        "VLINWriteErrors" },
    { "VLINWriteErrors::kNCFNoNodeNameDefined", VLINWriteErrors::kNCFNoNodeNameDefined, 0x400u,
        "VLINWriteErrors" },
    { "VLINWriteErrors::kNCFNoBitrateListDefined", VLINWriteErrors::kNCFNoBitrateListDefined, 0x800u,
        "VLINWriteErrors" },
    { "VLINWriteErrors::kNCFNoStatusManagementDefined", VLINWriteErrors::kNCFNoStatusManagementDefined,
        0x1000u, "VLINWriteErrors" },
    { "VLINWriteErrors::kNCFNoResponseErrorSigDefined", VLINWriteErrors::kNCFNoResponseErrorSigDefined,
        0x2000u, "VLINWriteErrors" },
    { "VLINWriteErrors::kNCFNoTextInFreeTextDefined", VLINWriteErrors::kNCFNoTextInFreeTextDefined, 0x4000u,
        "VLINWriteErrors" },
    { "VLINWriteErrors::kLDFNoSectionScheduleTablesDefined",
        VLINWriteErrors::kLDFNoSectionScheduleTablesDefined, 0x8000u, "VLINWriteErrors" },
    { "VLINWriteErrors::kNCFNoMessageIDWith20", VLINWriteErrors::kNCFNoMessageIDWith20, 0x10000u,
        "VLINWriteErrors" },
    { "VLINWriteErrors::kNCFETFNotDefined", VLINWriteErrors::kNCFETFNotDefined, 0x20000u, "VLINWriteErrors" },
    { "VLINWriteErrors::kMissingProtocolSpecificLINAttribute",
        VLINWriteErrors::kMissingProtocolSpecificLINAttribute, 0x40000u, "VLINWriteErrors" },
    { "VLINWriteErrors::kNumberNotWritable", VLINWriteErrors::kNumberNotWritable, 0x80000u, "VLINWriteErrors" },
};

// Pins the numbers themselves. Inserting a code in the middle of a set, or letting the compiler
// renumber one, changes what a client holding the old number would match, and this test then fails
// for each row that moved.
TEST(LinCodes, EveryCodeHasItsValue)
{
    for (const CodeRow& row : kCodes) {
        // The trace lasts until the end of the iteration, so a failure message carries the name of
        // the current row and not those of earlier ones.
        SCOPED_TRACE(row.name);
        // The expectation does not stop the loop, so one run reports every row whose value has
        // changed, not just the first.
        EXPECT_EQ(row.value, row.expected);
    }
}

// Checks the property that lets several codes of one set be combined in a single unsigned mask and
// still be told apart. That needs each code to be nonzero, to have exactly one bit, and to share
// that bit with no other code of its set. The three expectations in the loop cover these in turn.
TEST(LinCodes, CodesAreDistinctSingleBitsWithinTheirSet)
{
    // Keyed by std::string so that rows are grouped by the characters of the set name. With const
    // char* keys the map would compare addresses, and equal literals are not guaranteed to share
    // one.
    std::map<std::string, std::set<unsigned>> seen;
    for (const CodeRow& row : kCodes) {
        SCOPED_TRACE(row.name);
        // Needed beside the next check, because zero would pass it: 0 - 1 wraps to 0xFFFFFFFF in
        // unsigned arithmetic, and 0 & 0xFFFFFFFF is 0. A zero code could not be seen in a mask,
        // and it would equal the code that an empty error record returns.
        EXPECT_NE(row.value, 0u);
        // Subtracting one clears the lowest set bit and sets all the bits below it, so the AND is
        // zero only when there was no second bit. For 0x10 it gives 0x10 & 0x0F = 0. For a two-bit
        // value such as 0x6 it gives 0x6 & 0x5 = 0x4, and the row fails.
        EXPECT_EQ(row.value & (row.value - 1), 0u);
        // The index operator creates an empty set the first time a name appears, and insert
        // returns false in second when the value is already there. So 0x1 passes in both
        // VInvalidDBErrors and VNodeConflicts, while a second 0x1 within either of them fails.
        // Because the earlier check leaves one bit per code, distinct values also mean that no
        // bits overlap.
        EXPECT_TRUE(seen[row.set].insert(row.value).second);
    }
    // Guards the grouping that the loop relies on. One misspelled set name would raise the count
    // to 17, and removing all rows of a set would lower it to 15. Adding a whole new set to the
    // table means changing this number as well.
    EXPECT_EQ(seen.size(), 16u);
}

// Within a set the bits are distinct, but between sets they normally repeat. kInvalidParameter is
// the exception: it holds the top bit, 0x80000000, which no other set may use, so it can be
// recognised in a value whichever set the other bits belong to. The closest neighbour is
// kObjectNotUnique at 0x40000000, one bit lower.
TEST(LinCodes, InvalidParameterSharesNoBitWithOtherSets)
{
    for (const CodeRow& row : kCodes) {
        // The set that owns the bit has to be left out, since 0x80000000 & 0x80000000 is not zero
        // and its own row would fail. Wrapping the name in std::string makes this a comparison of
        // text and not of pointers.
        if (std::string(row.set) == "VGeneralConflicts")
            continue;
        // Placed after the skip, so a trace is set up only for rows that are really checked.
        SCOPED_TRACE(row.name);
        // Tests the bit and not just equality, so a code that combined the top bit with another
        // one would fail here too.
        EXPECT_EQ(row.value & VGeneralConflicts::kInvalidParameter, 0u);
    }
    // A second pass for a different rule: VInvalidDBErrors goes from 0x4 straight to 0x10, and the
    // value 0x8 has to stay unused. The other tests would not notice a new code placed there,
    // because 0x8 is a single bit, it would be distinct in its set, and its row would simply list
    // 0x8 as expected.
    for (const CodeRow& row : kCodes) {
        if (std::string(row.set) == "VInvalidDBErrors") {
            // The row name is streamed into the message because this loop sets no trace.
            EXPECT_NE(row.value, 0x8u) << row.name;
        }
    }
}

TEST(LastDbError, FreshRecordHasAnEmptyName)
{
    V_last_db_error record;
    // Zero can stand for no error because the table test above proves that no listed code has that
    // value.
    EXPECT_EQ(record.GetErrorCode(), 0u);
    // Null and empty are different results to googletest, and this line says which of the two went
    // wrong. As an ASSERT it leaves the test on failure, so the remaining checks run only with a
    // real string.
    ASSERT_NE(record.GetErrorName(), nullptr);
    EXPECT_STREQ(record.GetErrorName(), "");
    EXPECT_EQ(record.GetErrorLine(), 0u);
}

// Takes one record through its whole life, and each step builds on the one before: an error
// without a name, an error with a name, a change of the code alone, copying, assignment and reset.
// The order matters, because the later expectations look for values left over from earlier calls,
// so a step moved or inserted here changes what they mean.
TEST(LastDbError, SetResetAndCopy)
{
    V_last_db_error record;
    // With a null name SetError returns false, yet the expectations that follow show that the code
    // and the line are stored all the same. The result therefore tells whether a name was taken,
    // not whether the error was recorded, and a caller must not treat false as a record left
    // unchanged.
    EXPECT_FALSE(record.SetError(VInvalidDBErrors::kObjectNotUnique, nullptr, 12));
    EXPECT_EQ(record.GetErrorCode(), 0x40000000u);
    // A null argument must not show up as a null result: the getter still returns an empty string,
    // as on a fresh record.
    EXPECT_STREQ(record.GetErrorName(), "");
    EXPECT_EQ(record.GetErrorLine(), 12u);

    EXPECT_TRUE(record.SetError(VInvalidDBErrors::kLinParseError, "Motor_Frame", 7));
    // Changes only the code. The name and line set just before are the probe: if this call cleared
    // them, the two checks after the code would fail.
    record.SetErrorCode(VInvalidDBErrors::kInvalidObject);
    // The new code replaces the old one and is not merged into it. The record held 0x2, so
    // combining the bits would have given 0x12 instead of 0x10.
    EXPECT_EQ(record.GetErrorCode(), 0x10u);
    EXPECT_STREQ(record.GetErrorName(), "Motor_Frame");
    EXPECT_EQ(record.GetErrorLine(), 7u);

    // Copy construction from a record that owns a name. The checks that follow require equal text
    // at a different address, so that each record has its own storage.
    V_last_db_error copy(record);
    EXPECT_STREQ(copy.GetErrorName(), "Motor_Frame");
    // Both sides are const char*, so this compares addresses and not characters. If the two
    // records shared one buffer, renaming or destroying one of them could change or invalidate the
    // name seen through the other.
    EXPECT_NE(copy.GetErrorName(), record.GetErrorName());
    // The new name has 30 characters against the 11 of Motor_Frame, so it needs 31 bytes with the
    // terminator where 12 were enough before. That makes the record cope with a name that does not
    // fit the space of the old one.
    EXPECT_TRUE(record.SetErrorName("A much longer name than before"));
    // Shows the independence in use: the source has been renamed, and the copy made earlier still
    // reads the old text.
    EXPECT_STREQ(copy.GetErrorName(), "Motor_Frame");
    // Assignment differs from copy construction in that the target already holds a name. Here the
    // shorter Motor_Frame has to give way to the longer text, so the target cannot simply reuse
    // space sized for the old name.
    copy = record;
    EXPECT_STREQ(copy.GetErrorName(), "A much longer name than before");

    record.Reset();
    EXPECT_EQ(record.GetErrorCode(), 0u);
    EXPECT_EQ(record.GetErrorLine(), 0u);
    // After a reset the name must again be an empty string and not null, even though a stored name
    // has just been dropped. Callers may keep calling GetErrorName at any point in the life of a
    // record.
    ASSERT_NE(record.GetErrorName(), nullptr);
    EXPECT_STREQ(record.GetErrorName(), "");
}

// Covers the shared record, where the tests above use local ones. It checks that the accessor and
// the static member give the same object, and that what is written through the concrete type can
// be read through the interface. The object outlives the test, so whatever is left in it can be
// seen by other code in the same process.
TEST(LastDbError, OneRecordForTheProcess)
{
    // The static member is compared only after this call has returned, so the test does not depend
    // on what the static holds before the first use of the accessor.
    V_last_db_error* record = SigbaseDatabase::GetLastDbError();
    // Has to be an ASSERT: the pointer is dereferenced further down, and an EXPECT would let the
    // test go on with a null pointer.
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record, SigbaseDatabase::sLastDbError);
    // An implicit conversion to a pointer to const, so through view only const members can be
    // called. It refers to the same object and takes no snapshot, which is why it can be obtained
    // before the error is set.
    const I_last_db_error* view = record;
    // Written through record and read back through view. The result is ignored, since a null name
    // makes SetError return false although the code and line are kept.
    record->SetError(VInvalidDBErrors::kObjectNotUnique, nullptr, 12);
    // Reading through the interface keeps the promise of a non-null name as well: no name was
    // given, and the result is still an empty string.
    EXPECT_STREQ(view->GetErrorName(), "");
    EXPECT_EQ(view->GetErrorLine(), 12u);
    // Besides being checked on the next line, this puts the shared record back to code 0, so that
    // the error set here does not remain for tests that run later in the same process.
    record->Reset();
    // Read through view again, which shows that Reset works in place on the shared object and the
    // pointer obtained earlier stays usable.
    EXPECT_EQ(view->GetErrorCode(), 0u);
}

} // namespace
