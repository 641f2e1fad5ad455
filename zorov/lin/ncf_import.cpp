// The NCF import over an NCF database, and the database's read of a node capability file.
#include "zorov/lin/ncf_import.h"

#include "zorov/ldf/ncf_reader.h"
#include "zorov/lin/codes.h"
#include "zorov/lin/encoding.h"
#include "zorov/lin/internal/access.h"
#include "zorov/lin/internal/uniq_data.h"
#include "zorov/lin/ncf_database.h"
#include "zorov/lin/ncf_frame.h"
#include "zorov/lin/ncf_node.h"

#include <cstring>
#include <mutex>
#include <string>

using zorov_lin::NCFDatabaseAccess;

namespace {

// Null equals nothing here, not even another null, so an unnamed object never matches a lookup and
// strcmp never receives a null pointer.
bool equal(const char* a, const char* b)
{
    return a && b && std::strcmp(a, b) == 0;
}

// The downcast is unchecked: it holds only while the nodes that createNode returns are
// V_lin_db_ncf_node objects. A null pointer stays null, so callers test mNode before they use the
// result.
V_lin_db_ncf_node* concrete(I_lin_db_ncf_node* node)
{
    return static_cast<V_lin_db_ncf_node*>(node);
}

} // namespace

VNCFParserInterface::VNCFParserInterface(NCFdbDatabase* database)
    : mDatabase(database)
{
}

unsigned VNCFParserInterface::SetLanguageVersion(const char* version)
{
    // A file without a language version still gets its global record.
    I_lin_db_global_t* global = NCFDatabaseAccess::createGlobal(*mDatabase, version ? version : "");
    // The null version is replaced by "" only for creating the record; the setter receives the
    // pointer as it came. Without a record the result is 0.
    return global ? global->SetLanguageVersion(version) : 0;
}

// Makes the new node the target of the calls that follow. If createNode returns null, those calls
// find no node and do nothing. Frame, signal and encoding are dropped too, because they belong to
// the previous node and later values would otherwise land there.
void VNCFParserInterface::BeginNode(const char* name)
{
    mNode = NCFDatabaseAccess::createNode(*mDatabase, name);
    mFrame = nullptr;
    mSignal = nullptr;
    mEncoding = nullptr;
}

// Stores each value as given, with no way to say that one is absent; SetGeneral takes pointers for
// that and also sets the not-given marks.
void VNCFParserInterface::SetGeneralValues(const char* protocol, int supplier, int function, int variant,
    int minVoltage, int maxVoltage, int minTemperature, int maxTemperature, const char* conformance)
{
    if (!mNode)
        return;
    mNode->SetProtocolVersion(protocol);
    mNode->SetSupplierID(supplier);
    mNode->SetFunctionID(function);
    mNode->SetVariant(variant);
    mNode->SetMinVoltage(minVoltage);
    mNode->SetMaxVoltage(maxVoltage);
    mNode->SetMinTemperature(minTemperature);
    mNode->SetMaxTemperature(maxTemperature);
    mNode->SetConformance(conformance);
}

void VNCFParserInterface::AddSelectBitrate(int bitsPerSecond)
{
    if (mNode)
        mNode->CreateBitrate(bitsPerSecond);
}

// Each call sets one end of the range, so a file that gives both limits needs two calls.
void VNCFParserInterface::SetAutomaticBitrate(int bitsPerSecond, bool isMinimum)
{
    if (!mNode)
        return;
    if (isMinimum)
        mNode->SetMinBitrate(bitsPerSecond);
    else
        mNode->SetMaxBitrate(bitsPerSecond);
}

void VNCFParserInterface::SetFixedBitrate(int bitsPerSecond)
{
    if (mNode)
        mNode->SetFixedBitrate(bitsPerSecond);
}

void VNCFParserInterface::SetNADPair(int first, int second)
{
    if (!mNode)
        return;
    mNode->SetNAD(first, 0);
    mNode->SetNAD(second, 1);
    // Asked only after both slots are filled, since the node's answer may depend on them.
    if (!mNode->IsSingleNAD())
        concrete(mNode)->SetTwoNADs(true);
}

void VNCFParserInterface::SetP2min(double ms)
{
    if (mNode)
        mNode->SetP2Min(ms);
}

void VNCFParserInterface::SetSTmin(double ms)
{
    if (mNode)
        mNode->SetSTMin(ms);
}

void VNCFParserInterface::SetMaxMessageLength(int length)
{
    if (mNode)
        mNode->SetMaxMessageLength(length);
}

void VNCFParserInterface::AddSupportSid(int sid)
{
    if (!mNode)
        return;
    if (!mSidsCleared) {
        // The file's identifiers replace the default ones.
        while (I_lin_db_ncf_support_sid* entry = mNode->GetSupportSids())
            delete mNode->RemoveSupportSid(entry);
        mSidsCleared = true;
    }
    mNode->CreateSupportSid(sid);
}

// Passing the addresses of the parameters makes every number count as given, even -1 or 0; only
// the event-triggered frame name is absent. BeginFrame therefore always enters the message
// identifier and an event-trigger key for such a frame.
void VNCFParserInterface::BeginFrameValues(
    const char* name, bool published, int messageID, int size, int minPeriod, int maxPeriod, int etfID)
{
    BeginFrame(name, published, &messageID, size, &minPeriod, &maxPeriod, &etfID, nullptr);
}

// Needs a current frame, so BeginFrame has to come first. The new signal becomes the target of
// AddInitValue and BeginEncoding. The frame deletes its signals, so nothing here frees it, and the
// database's name index holds only a plain pointer.
void VNCFParserInterface::AddSignal(const char* name, bool byteArray, int initValue, int size, int startBit)
{
    if (!mFrame || !mNode)
        return;
    // The values of a byte array arrive one by one; each signal has to start again at byte 0.
    mInitValueIndex = 0;
    auto* signal
        = new V_lin_db_ncf_signal(mNode->GetName(), name, byteArray, initValue, size, startBit, mDatabase);
    mSignal = signal;
    mFrame->AddSignal(signal, 0);
    NCFDatabaseAccess::index(*mDatabase).signalNames.emplace(name ? name : "", signal);
}

void VNCFParserInterface::AddInitValue(int value)
{
    // The index advances with each call: after AddSignal, the values 10, 20, 30 go to bytes 0, 1
    // and 2.
    if (mSignal)
        mSignal->SetInitValueByte(mInitValueIndex++, value);
}

// Opens an encoding for the value calls that follow and ties it to the current signal, if there is
// one. Without a signal the type is still created and filled. When the node returns no new type,
// mEncoding is null, so the values that follow are ignored and the existing type keeps its own.
void VNCFParserInterface::BeginEncoding(const char* name)
{
    if (!mNode)
        return;
    mEncoding = mNode->CreateEncodingType(name, 0);
    if (!mSignal)
        return;
    if (mEncoding) {
        mSignal->SetEncodingType(mEncoding);
        return;
    }
    // A type of that name exists in the node: the signal refers to it.
    for (I_lin_db_signal_encoding_type* type = mNode->GetEncodingTypes(); type; type = type->GetNext()) {
        if (equal(type->GetName(), name)) {
            mSignal->SetEncodingType(type);
            break;
        }
    }
}

void VNCFParserInterface::AddEncodingValue(const char* keyword)
{
    // Also true after a repeated encoding name, when BeginEncoding left no type open.
    if (!mEncoding)
        return;
    if (equal(keyword, "bcd_value"))
        mEncoding->AddValue(3, 0);
    else if (equal(keyword, "ascii_value"))
        mEncoding->AddValue(2, 0);
}

void VNCFParserInterface::AddLogicalValue(const char*, int value, const char* text)
{
    if (!mEncoding)
        return;
    // The kinds passed to AddValue in this class are 0 for physical, 1 for logical, 2 for ASCII
    // and 3 for BCD.
    I_lin_db_encoding_type_comdval* entry = mEncoding->AddValue(1, 0);
    if (entry) {
        entry->SetLogicalValue(value);
        if (text)
            entry->SetText(text);
    }
}

// Both physical entry points end here. The limits are kept twice: in full as 64-bit raw values,
// and as ints holding just the low 32 bits. A maximum of 4294967301 stays whole as the raw value
// but becomes 5 as the int, and 4294967295 becomes -1.
void VNCFParserInterface::addPhysical(
    std::int64_t minimum, std::int64_t maximum, double scale, double offset, const char* text)
{
    if (!mEncoding)
        return;
    I_lin_db_encoding_type_comdval* entry = mEncoding->AddValue(0, 0);
    if (!entry)
        return;
    // Relies on AddValue creating V_lin_db_encoding_type_comdval objects, since the raw setters
    // are called through that class.
    auto* value = static_cast<V_lin_db_encoding_type_comdval*>(entry);
    value->SetRawMinimum(minimum);
    value->SetRawMaximum(maximum);
    entry->SetMinValue(static_cast<int>(static_cast<std::uint32_t>(minimum)));
    entry->SetMaxValue(static_cast<int>(static_cast<std::uint32_t>(maximum)));
    // The raw limits are written again after the int setters, so that the full 64-bit values are
    // the last ones stored whatever those setters do.
    value->SetRawMinimum(minimum);
    value->SetRawMaximum(maximum);
    entry->SetFactor(scale);
    entry->SetOffset(offset);
    if (text)
        entry->SetText(text);
}

void VNCFParserInterface::AddPhysicalValue32(
    const char*, int minimum, int maximum, double scale, double offset, const char* text)
{
    addPhysical(minimum, maximum, scale, offset, text);
}

void VNCFParserInterface::AddPhysicalValue(
    const char*, std::int64_t minimum, std::int64_t maximum, double scale, double offset, const char* text)
{
    addPhysical(minimum, maximum, scale, offset, text);
}

// Returns the first match in frame order, then falls back to the database-wide index, which may
// yield a signal of another node. Null means that neither knows the name. Only signals already
// read can be found, so frames have to precede the status.
I_lin_db_sig_t_ext* VNCFParserInterface::findSignal(const char* name) const
{
    if (!name)
        return nullptr;
    // Names are resolved within the node first: another node may use the same signal name.
    for (I_lin_db_ncf_frame* frame = mNode ? mNode->GetFrames() : nullptr; frame; frame = frame->GetNext()) {
        for (I_lin_db_sig_t_ext* signal = frame->GetSignals(); signal; signal = signal->GetNextInFrame()) {
            if (equal(signal->GetName(), name))
                return signal;
        }
    }
    const auto& names = NCFDatabaseAccess::index(*mDatabase).signalNames;
    const auto it = names.find(name);
    return it == names.end() ? nullptr : it->second;
}

void VNCFParserInterface::SetResponseErrorSignal(const char* name)
{
    if (!mNode)
        return;
    auto* status = new V_lin_db_ncf_status(mDatabase);
    status->SetResponseErrorSignal(findSignal(name));
    // A result of 0 means the node has taken the status over; with any other result it is still
    // ours to delete.
    if (mNode->SetStatus(status) != 0)
        delete status;
}

void VNCFParserInterface::SetFreeText(const char* text)
{
    if (mNode)
        mNode->SetFreeText(new V_lin_db_ncf_freetext(text));
}

void VNCFParserInterface::ReportParseError(int line, const char* token)
{
    const std::string text
        = "Parse Error at Line " + std::to_string(line) + ". Token found: " + (token ? token : "") + " ";
    NCFDatabaseAccess::setError(*mDatabase, text.c_str(), nullptr, nullptr, 0, 0);
}

void VNCFParserInterface::ReportError(const char* text, unsigned kind, int line)
{
    // The reader's kind is the index into this table, so the order must not change: kind 2 gives
    // kObjectNotDefined. There are ten entries; kind 10 and above gives kInvalidObject.
    static constexpr unsigned kCodes[] = { VInvalidDBErrors::kLinParseError,
        VInvalidDBErrors::kObjectNotUnique, VInvalidDBErrors::kObjectNotDefined,
        VInvalidDBErrors::kLinWrongKeyword, VInvalidDBErrors::kWrongLanguageVersionJ2602,
        VInvalidDBErrors::kNCFEtfWithSignals, VInvalidDBErrors::kNCFEtfWrongSendDirection,
        VInvalidDBErrors::kNCFEtfHasEtfID, VInvalidDBErrors::kNCFSignalEncoding20_With21,
        VInvalidDBErrors::kNCF21SignalEncodingSection_With20 };
    const unsigned code = kind < std::size(kCodes) ? kCodes[kind] : VInvalidDBErrors::kInvalidObject;
    // A negative line is stored as 0, as the cast would turn it into a huge number.
    NCFDatabaseAccess::setError(
        *mDatabase, text, text, nullptr, code, line < 0 ? 0u : static_cast<unsigned>(line));
    NCFDatabaseAccess::setReadFailed(*mDatabase);
}

void VNCFParserInterface::SetGeneralWithTolerance(const char* protocol, int supplier, int function,
    int variant, int minVoltage, int maxVoltage, int minTemperature, int maxTemperature,
    const char* conformance, const double* tolerance)
{
    SetGeneralValues(protocol, supplier, function, variant, minVoltage, maxVoltage, minTemperature,
        maxTemperature, conformance);
    if (mNode && tolerance)
        mNode->SetResponseTolerance(*tolerance);
}

// A null pointer means the file did not give the value. Variant, voltage and temperature then get
// a substitute plus a not-given mark, so that a reader of the node can tell the substitute from a
// real value; conformance, tolerance and wake-up keep what the node already has.
void VNCFParserInterface::SetGeneral(const char* protocol, int supplier, int function, const int* variant,
    const double* minVoltage, const double* maxVoltage, const double* minTemperature,
    const double* maxTemperature, const char* conformance, const double* tolerance,
    const unsigned char* sendsWakeUpSignal)
{
    if (!mNode)
        return;
    V_lin_db_ncf_node* node = concrete(mNode);
    node->SetProtocolVersion(protocol);
    if (equal(protocol, "2.1")) {
        // Only entries present at this moment are rewritten; identifiers that AddSupportSid adds
        // afterwards stay as the file gives them.
        for (I_lin_db_ncf_support_sid* sid = node->GetSupportSids(); sid; sid = sid->GetNext()) {
            if (sid->GetValue() == 0xB1)
                sid->SetValue(0xB7);
        }
    }
    node->SetSupplierID(supplier);
    node->SetFunctionID(function);
    node->SetVariant(variant ? *variant : -1);
    node->SetVariantNotGiven(!variant);
    // A range counts only when both ends are given: a minimum of 8.0 without a maximum is stored
    // as 0.0 and 0.0 and marked as not given. Temperature follows the same rule.
    const bool voltage = minVoltage && maxVoltage;
    node->SetMinVoltage(voltage ? *minVoltage : 0.0);
    node->SetMaxVoltage(voltage ? *maxVoltage : 0.0);
    node->SetVoltageNotGiven(!voltage);
    const bool temperature = minTemperature && maxTemperature;
    node->SetMinTemperature(temperature ? *minTemperature : 0.0);
    node->SetMaxTemperature(temperature ? *maxTemperature : 0.0);
    node->SetTemperatureNotGiven(!temperature);
    if (conformance)
        node->SetConformance(conformance);
    if (tolerance)
        node->SetResponseTolerance(*tolerance);
    if (sendsWakeUpSignal)
        node->SetSendsWakeUpSignal(*sendsWakeUpSignal);
}

// Every value enters the node's NAD list; one or two values also fill the fixed slots 0 and 1.
// With three or more, only the list is filled.
void VNCFParserInterface::SetNADValues(const int* values, unsigned count)
{
    if (!mNode || !values)
        return;
    for (unsigned i = 0; i < count; ++i)
        mNode->AddNAD(values[i]);
    if (count == 1) {
        mNode->SetNAD(values[0], 0);
    } else if (count == 2) {
        mNode->SetNAD(values[0], 0);
        mNode->SetNAD(values[1], 1);
        concrete(mNode)->SetTwoNADs(true);
    }
}

void VNCFParserInterface::SetDiagnosticTimeouts(
    const int* diagnosticClass, const double* nAs, const double* nCr)
{
    if (!mNode)
        return;
    // A class outside 1 to 3 is stored as 0, so 4 becomes 0; a null pointer leaves the node's
    // class alone.
    if (diagnosticClass)
        mNode->SetDiagnosticClass(*diagnosticClass >= 1 && *diagnosticClass <= 3 ? *diagnosticClass : 0);
    if (nAs)
        mNode->SetNAsTimeout(*nAs);
    if (nCr)
        mNode->SetNCrTimeout(*nCr);
}

// Creates the frame, hands it to the node and makes it current, then enters it in the database's
// indexes. A null pointer leaves the value absent, and a missing message identifier gets no index
// entry.
void VNCFParserInterface::BeginFrame(const char* name, bool published, const int* messageID, int size,
    const int* minPeriod, const int* maxPeriod, const int* etfID, const char* etfName)
{
    if (!mNode)
        return;
    mSidsCleared = false;
    auto* frame = new V_lin_db_ncf_frame(
        mNode->GetName(), name, published, messageID, size, minPeriod, maxPeriod, etfID, mDatabase);
    mNode->AddFrame(frame);
    mFrame = frame;
    // Otherwise an encoding read before this frame's first signal would be tied to a signal of the
    // previous frame.
    mSignal = nullptr;
    LINdbUniqData& index = NCFDatabaseAccess::index(*mDatabase);
    index.ncfFrameNames.emplace(name ? name : "", frame);
    if (messageID)
        index.ncfMessageIds.emplace_back(*messageID, mNode->GetName() ? mNode->GetName() : "");
    if (etfName)
        frame->SetEventTriggeredFrameName(etfName);
    // Has to follow SetEventTriggeredFrameName, because the key is made from the frame's name and
    // identifier as they are at this point.
    if (etfID || etfName)
        frame->RegisterEventTriggerKey();
}

void VNCFParserInterface::EndFrame()
{
    // Encodings read after the frame are then created without being tied to its last signal. The
    // frame itself stays current.
    mSignal = nullptr;
}

// The status comes from SetResponseErrorSignal, so that call has to come first; without it, or
// with an unknown signal name, the call has no effect.
void VNCFParserInterface::AddFaultStateSignal(const char* name)
{
    if (!mNode || !mNode->GetStatus())
        return;
    if (I_lin_db_sig_t_ext* signal = findSignal(name))
        mNode->GetStatus()->AddFaultStateSignal(signal);
}

void VNCFParserInterface::SetNADs(const int* values, unsigned count, int form)
{
    if (!mNode)
        return;
    for (unsigned i = 0; values && i < count; ++i)
        mNode->AddNAD(values[i]);
    // Form 0 stays 0, 1 becomes 2, and any other form becomes 1. It is set even when no values are
    // given.
    mNode->SetNADForm(form == 0 ? 0 : form == 1 ? 2 : 1);
    if (values && count == 1) {
        mNode->SetNAD(values[0], 0);
    } else if (values && count == 2) {
        mNode->SetNAD(values[0], 0);
        mNode->SetNAD(values[1], 1);
        concrete(mNode)->SetTwoNADs(true);
    }
}

void NCFdbDatabase::ReadNCF(const char* path)
{
    // One read at a time: the reader keeps its state for the process.
    static std::mutex readerLock;
    const std::lock_guard<std::mutex> lock(readerLock);
    VNCFParserInterface target(this);
    zorov_ldf::NCFSetParserInterface(&target);
    const int result = zorov_ldf::NCFReadFile(path);
    // The target lives on this function's stack, so the reader must let go of its address before
    // the return.
    zorov_ldf::NCFSetParserInterface(nullptr);
    // The parse tree is discarded only after a positive result; 0 needs neither this nor the error
    // below.
    if (result > 0)
        zorov_ldf::NCFDiscardTree();
    if (result < 0) {
        // Unlike an empty file, a file that cannot be read is a failed read.
        const std::string text = std::string("Cannot open |") + (path ? path : "") + "| for read";
        SetInfoStringLastDBError(text.c_str());
        mDbStatus = kSigbaseDbReadFailed;
    }
}
