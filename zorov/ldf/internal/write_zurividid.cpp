#include "zorov/ldf/internal/write_zurividid.h"

#include "zorov/ldf/internal/converter_internal.h"
#include "zorov/ldf/internal/parse_tree.h"
#include "zorov/ldf/lexical.h"
#include "zorov/ldf/parser_interface.h"

#include <algorithm>
#include <memory>

namespace zorov_ldf {

namespace {

const char* textOrNull(const OptionalText& text)
{
    return text ? text->c_str() : nullptr;
}

template <class List> std::size_t sizeOf(const std::unique_ptr<List>& list)
{
    return list ? list->elements.size() : 0;
}

LdfElementCounts elementCounts(const VNT_LIN_description_file* root)
{
    LdfElementCounts counts;
    if (!root)
        return counts;
    counts.signals = sizeOf(root->signals) + (root->signalRecords ? root->signalRecords->signals.size() : 0);
    counts.frames = sizeOf(root->frames);
    if (root->frames) {
        for (const auto& element : root->frames->elements) {
            if (const auto* frame = dynamic_cast<const VNT_INNER_Frame_def*>(element.get()))
                counts.frameSignals += sizeOf(frame->signals);
        }
    }
    counts.encodingTypes
        = sizeOf(root->encodingTypes) + (root->encodingRecords ? root->encodingRecords->types.size() : 0);
    return counts;
}

} // namespace

double leadingNumber(const std::string& text)
{
    const std::size_t length = std::max(realLength(text, 0), decimalLength(text, 0));
    return length > 0 ? cRealValue(std::string_view(text).substr(0, length)) : 0.0;
}

VWriteZurividid::VWriteZurividid(ILDFParserInterface& target, const WriterSetup& setup)
    : mTarget(target)
{
    mWritesText = false;
    mTarget.SetFileConsistencyFlags(setup.protocolVersionAsGiven.c_str(), setup.signalGroups,
        setup.diagnosticAddresses, setup.nodeAttributes, setup.lin2);
    mTarget.ExpectElements(elementCounts(runState().root.get()));
}

VWriteZurividid::~VWriteZurividid() = default;

void VWriteZurividid::DBWriteDBHeader(const std::string&) { }

void VWriteZurividid::DBWriteProtocolVersion(const std::string& text)
{
    mProtocolNumber = static_cast<float>(leadingNumber(text));
    mTarget.SetProtocolVersion(text.c_str());
}

void VWriteZurividid::DBWriteLanguageVersion(const std::string& text)
{
    mTarget.SetLanguageVersion(text.c_str());
}

void VWriteZurividid::DBWriteSpeedDefinition(double kbps)
{
    mTarget.SetSpeed(kbps);
}

void VWriteZurividid::DBWriteMasterNode(
    Symbol* master, float timeBase, float jitter, const VGJ2602_frame_factors* factors)
{
    if (factors) {
        const double headerLength = factors->bitLength;
        const double tolerance = factors->tolerance;
        mTarget.CreateJ2602MasterNode(master->name().c_str(), timeBase, jitter, 1, &headerLength, &tolerance);
        return;
    }
    mTarget.CreateMasterNode(master->name().c_str(), timeBase, jitter, 1);
}

void VWriteZurividid::DBWriteSlaveNode(Symbol* slave)
{
    mTarget.CreateSlaveNode(slave->name().c_str());
}

// The check pass's signal bookkeeping and the DBC-only output: nothing reaches the database.
void VWriteZurividid::DBWriteBeginSignalDefinition(
    Symbol*, int, int, Symbol*, const VGSignal_byte_array_defList*)
{
}
void VWriteZurividid::DBWriteSubscriber(Symbol*) { }
void VWriteZurividid::DBWriteBeginFrameDefinition(Symbol*, int, Symbol*, int, const std::string&) { }
void VWriteZurividid::DBWriteFrameSignal(Symbol*, int, const std::string&, float, float) { }
void VWriteZurividid::DBWriteFrameAttributeDefinition(const std::string&, float, float, float) { }
void VWriteZurividid::DBWriteFrameAttributeValue(int, const std::string&, float) { }
void VWriteZurividid::DBWriteDiagnosticFrames() { }
void VWriteZurividid::DBWriteValueDescription(int, const std::string&, const std::string&) { }
void VWriteZurividid::DBWriteReserved(int, int, int, int) { }

void VWriteZurividid::DBWriteBeginScheduleTable(Symbol* table, int)
{
    mTarget.CreateScheduleTable(table->name().c_str());
}

void VWriteZurividid::DBWriteDiagnosticAddress(Symbol* node, int address)
{
    mTarget.SetNodeAttributes(
        node->name().c_str(), mProtocolNumber, address, -1, -1, -1, nullptr, -1.0f, -1.0f);
}

int VWriteZurividid::DBWriteFile()
{
    return 0;
}

void VWriteZurividid::DBWriteStatistics()
{
    mSlaves = mSignalDefinitions = mFrameDefinitions = mSporadicFrames = mEventTriggeredFrames
        = mScheduleTables = mDiagnosticAddresses = mDiagnosticFrameDefinitions = 0;
    runState().warnings = 0;
    mSlaveList.clear();
}

void VWriteZurividid::DBWriteSignalGroup(const std::string& name, int size)
{
    mTarget.CreateSignalGroup(name.c_str(), size);
}

void VWriteZurividid::DBWriteSignalGroupMember(const std::string& signal, int offset)
{
    mTarget.AddSignalGroupMember(signal.c_str(), offset);
}

void VWriteZurividid::DBWriteNodeAttributes(const VGIdentifier* node, const VGStringOrFloat* protocol,
    const VGInt* nad, const VGProduct_id* productId, const VGIdentifier* responseError,
    const VGIntegerOrReal* p2Min, const VGIntegerOrReal* stMin, const VGInt* initialNad,
    const VGIntegerOrReal* nAsTimeout, const VGIntegerOrReal* nCrTimeout,
    const VGFault_state_signals_defList* faultStateSignals, const VGIntegerOrReal* responseTolerance)
{
    const int initial = initialNad ? initialNad->low() : 0;
    const int supplier = productId && productId->supplier ? productId->supplier->low() : -1;
    const int function = productId && productId->function ? productId->function->low() : -1;
    const int variant = productId && productId->variant ? productId->variant->low() : -1;
    const double nAs = nAsTimeout ? nAsTimeout->value : 0.0;
    const double nCr = nCrTimeout ? nCrTimeout->value : 0.0;
    const double tolerance = responseTolerance ? responseTolerance->value : 0.0;
    mTarget.SetNodeAttributesExtended(node->name().c_str(), protocol ? protocol->number : 0.0f,
        protocol ? protocol->text.c_str() : nullptr, nad ? nad->low() : -1, initialNad ? &initial : nullptr,
        supplier, function, variant != -1 ? &variant : nullptr,
        responseError ? responseError->name().c_str() : nullptr,
        p2Min ? static_cast<float>(p2Min->value) : -1.0f, stMin ? static_cast<float>(stMin->value) : -1.0f,
        nAsTimeout ? &nAs : nullptr, nCrTimeout ? &nCr : nullptr, responseTolerance ? &tolerance : nullptr);
    if (faultStateSignals && !faultStateSignals->elements.empty()) {
        std::vector<const char*> names;
        names.reserve(faultStateSignals->elements.size());
        for (const auto& signal : faultStateSignals->elements)
            names.push_back(signal ? signal->name().c_str() : nullptr);
        mTarget.SetFaultStateSignals(names.data(), static_cast<int>(names.size()));
    }
}

void VWriteZurividid::DBWriteConfigurableFrame(const std::string& frame, const VGInt* id, int listedWithoutId)
{
    mTarget.AddConfigurableFrameEntry(frame.c_str(), id ? id->low() : 0, listedWithoutId != 0);
}

void VWriteZurividid::DBWriteSporadicFrame(const std::string& name)
{
    mTarget.CreateSporadicFrame(name.c_str());
}

void VWriteZurividid::DBWriteSporadicAssociatedFrame(const std::string& frame)
{
    mTarget.AddSporadicAssociatedFrame(frame.c_str());
}

void VWriteZurividid::DBWriteEventTriggeredFrame(
    const std::string& name, int id, int, const OptionalText& table)
{
    mTarget.CreateEventTriggeredFrameWithTable(name.c_str(), id, textOrNull(table));
}

void VWriteZurividid::DBWriteEventTriggeredAssociatedFrame(const std::string& frame)
{
    mTarget.AddEventTriggeredAssociatedFrame(frame.c_str());
}

void VWriteZurividid::DBWriteSignal(
    const std::string& name, int size, int initValue, const std::string& publisher)
{
    mTarget.CreateSignal(name.c_str(), size, initValue, publisher.c_str());
}

void VWriteZurividid::DBWriteSignalInitByte(int value)
{
    mTarget.AppendSignalInitByte(value);
}

void VWriteZurividid::DBWriteSignalSubscriber(const std::string& node)
{
    mTarget.AddSignalSubscriber(node.c_str());
}

void VWriteZurividid::DBWriteEncodingType(const std::string& name)
{
    mTarget.CreateEncodingType(name.c_str());
}

void VWriteZurividid::DBWriteLogicalValue(const std::string& kind, const std::string* text, int value)
{
    mTarget.AddLogicalValue(kind.c_str(), text ? text->c_str() : nullptr, value);
}

void VWriteZurividid::DBWritePhysicalRange(const std::string& kind, const std::string* unit,
    std::int64_t minimum, std::int64_t maximum, double scale, double offset)
{
    mTarget.AddPhysicalRange64(kind.c_str(), unit ? unit->c_str() : nullptr, minimum, maximum, scale, offset);
}

void VWriteZurividid::DBWriteSignalRepresentation(const std::string& encoding, const std::string& signal)
{
    mTarget.SetSignalRepresentation(encoding.c_str(), signal.c_str());
}

void VWriteZurividid::DBWriteFrame(const std::string& name, int id, const std::string& publisher, int size)
{
    mTarget.CreateUnconditionalFrame(name.c_str(), id, publisher.c_str(), size);
}

void VWriteZurividid::DBWriteFrameSignalOffset(const std::string& signal, int offset)
{
    mTarget.AddFrameSignal(signal.c_str(), offset);
}

void VWriteZurividid::DBWriteDynamicFrameId(int id)
{
    mTarget.AddDynamicFrameId(id);
}

void VWriteZurividid::DBWriteFrameSlot(const std::string& frame, float delay)
{
    mTarget.AddFrameSlot(frame.c_str(), delay);
}

void VWriteZurividid::DBWriteAssignNADSlot(const std::string& command, float delay, int newNad, int supplier,
    int initialNad, int function, const OptionalText& node)
{
    if (node) {
        mTarget.AddAssignNADSlotForNode(node->c_str(), delay);
        return;
    }
    // Each value goes to the parameter of its meaning.
    mTarget.AddAssignNADSlot(command.c_str(), delay, function, newNad, initialNad, supplier);
}

void VWriteZurividid::DBWriteAssignFrameIdSlot(
    const std::string& command, float delay, const std::string& frame, const std::string& node)
{
    mTarget.AddFrameIdSlot(command.c_str(), delay, frame.c_str(), node.c_str());
}

void VWriteZurividid::DBWriteFreeFormatSlot(
    const std::string& command, float delay, const std::array<int, 8>& bytes)
{
    mTarget.AddFreeFormatSlot(command.c_str(), delay, bytes[0], bytes[1], bytes[2], bytes[3], bytes[4],
        bytes[5], bytes[6], bytes[7]);
}

void VWriteZurividid::DBWriteConfiguration(const std::string& name)
{
    mTarget.CreateConfiguration(name.c_str());
}

void VWriteZurividid::DBWriteCompositeNode(const std::string& name)
{
    mTarget.CreateCompositeNode(name.c_str());
}

void VWriteZurividid::DBWriteFunctionalNode(const std::string& name)
{
    mTarget.AddFunctionalNode(name.c_str());
}

void VWriteZurividid::DBWriteError(const std::string&, int line, const std::string& token, int kind)
{
    mTarget.ReportError(token.c_str(), kind, line);
}

void VWriteZurividid::DBWriteChannelName(const std::string& text)
{
    mTarget.SetChannelName(text.c_str());
}

void VWriteZurividid::DBWriteAssignFrameIdRangeSlot(
    const std::string& node, float delay, int startIndex, int count, const std::vector<int>& pids)
{
    mTarget.AddAssignFrameIdRangeSlot(node.c_str(), delay, startIndex,
        std::min(count, static_cast<int>(pids.size())), pids.empty() ? nullptr : pids.data());
}

void VWriteZurividid::DBWriteSaveConfigurationSlot(const std::string& node, float delay)
{
    mTarget.AddSaveConfigurationSlot(node.c_str(), delay);
}

void VWriteZurividid::DBWriteConditionalChangeNADSlot(
    float delay, int nad, int id, int byte, int mask, int invert, int newNad)
{
    mTarget.AddConditionalChangeNADSlot(delay, nad, id, byte, mask, invert, newNad);
}

void VWriteZurividid::DBWriteDataDumpSlot(
    const std::string& node, float delay, const std::array<int, 5>& data)
{
    mTarget.AddDataDumpSlot(node.c_str(), delay, data.data());
}

void VWriteZurividid::DBWriteFileRevision(const std::string& text)
{
    mTarget.SetFileRevision(text.c_str());
}

void VWriteZurividid::DBWriteSignalByteOrder(int order)
{
    mTarget.SetSignalByteOrder(order);
}

void VWriteZurividid::DBWriteEncodingMarker(int kind)
{
    mTarget.AddEncodingMarker(kind);
}

void SetDatabaseInterface(ILDFParserInterface* target)
{
    if (!target) {
        SetDatabaseWriterFactory(nullptr);
        return;
    }
    SetDatabaseWriterFactory(
        [target](const WriterSetup& setup) { return std::make_unique<VWriteZurividid>(*target, setup); });
}

} // namespace zorov_ldf
