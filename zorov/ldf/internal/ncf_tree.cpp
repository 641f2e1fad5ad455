// The NCF parse tree: completing version texts, attaching encodings and handing the tree over.
#include "zorov/ldf/internal/ncf_tree.h"

#include "zorov/ldf/ncf_parser_interface.h"

namespace zorov_ldf::ncf {

namespace {

// Replays a finished parse tree as calls on an INCFParserInterface, and links encodings to signals
// while the tree is being built. VNCFfile::Emit starts the walk, and each object passes the target
// on to the parts it holds. The calls for sections, signals and values do not name the node or
// frame they belong to, so their order conveys the structure and must be kept. Texts and optional
// values go out as pointers into the tree or into locals of the Emit method.
std::string completedVersion(std::string version)
{
    if (version == "2." || version == "1.")
        version += '0';
    return version;
}

const char* optionalTextOrNull(const std::optional<std::string>& text)
{
    return text ? text->c_str() : nullptr;
}

// The result points into the optional itself, so it is valid only while that object lives and
// keeps its value.
template <class T> const T* pointer(const std::optional<T>& value)
{
    return value ? &*value : nullptr;
}

} // namespace

void VNCFbitrate::Emit(INCFParserInterface& target)
{
    // -1 means "not given". A fixed rate hides the others, and the select list counts only when
    // all three are -1. With maximum 19200 and minimum 9600 the target gets 19200 with false, then
    // 9600 with true.
    if (fixed != -1) {
        target.SetFixedBitrate(fixed);
    } else if (maximum != -1) {
        target.SetAutomaticBitrate(maximum, false);
        if (minimum != -1)
            target.SetAutomaticBitrate(minimum, true);
    } else if (minimum != -1) {
        target.SetAutomaticBitrate(minimum, true);
    } else if (select) {
        for (int value : *select)
            target.AddSelectBitrate(value);
    }
}

VNCFgeneral::VNCFgeneral(std::string protocol)
    : protocolVersion(completedVersion(std::move(protocol)))
{
}

void VNCFgeneral::Emit(INCFParserInterface& target)
{
    // The limits are copied into locals so that pointer() has an optional to point into. These
    // addresses end with this method, while those of members last as long as the tree.
    const std::optional<double> minVoltage = voltage ? std::optional(voltage->minimum.value) : std::nullopt;
    const std::optional<double> maxVoltage = voltage ? std::optional(voltage->maximum.value) : std::nullopt;
    const std::optional<double> minTemperature
        = temperature ? std::optional(temperature->minimum.value) : std::nullopt;
    const std::optional<double> maxTemperature
        = temperature ? std::optional(temperature->maximum.value) : std::nullopt;
    target.SetGeneral(protocolVersion.c_str(), supplier, function, pointer(variant), pointer(minVoltage),
        pointer(maxVoltage), pointer(minTemperature), pointer(maxTemperature), optionalTextOrNull(conformance),
        pointer(responseTolerance), pointer(sendsWakeUpSignal));
    if (bitrate)
        bitrate->Emit(target);
}

void VNCFdiagnostic::Emit(INCFParserInterface& target)
{
    if (nad)
        target.SetNADs(nad->nads.data(), static_cast<unsigned>(nad->nads.size()), nad->kind);
    // Sent even if the file gave no value; the target then gets the defaults of the class, 50.0
    // here.
    target.SetP2min(p2Min);
    target.SetSTmin(stMin);
    target.SetDiagnosticTimeouts(pointer(diagnosticClass), pointer(nAsTimeout), pointer(nCrTimeout));
    if (supportSids) {
        for (int sid : *supportSids)
            target.AddSupportSid(sid);
    }
    target.SetMaxMessageLength(maxMessageLength);
}

void VNCFencoding::Emit(INCFParserInterface& target)
{
    target.BeginEncoding(name.c_str());
    // Dispatches on the kind of value: VNCFlogical and VNCFphysical send their own data, a plain
    // VNCFencodings only its kind.
    for (const auto& value : values)
        value->Emit(target);
}

VNCFencodings::VNCFencodings(std::string kindText)
    : kind(std::move(kindText))
{
    if (kind.size() > 39)
        kind.resize(39);
}

void VNCFencodings::Emit(INCFParserInterface& target)
{
    target.AddEncodingValue(kind.c_str());
}

void VNCFlogical::Emit(INCFParserInterface& target)
{
    target.AddLogicalValue(kind.c_str(), value, optionalTextOrNull(text));
}

void VNCFphysical::Emit(INCFParserInterface& target)
{
    target.AddPhysicalValue(kind.c_str(), minimum, maximum, scale.value, offset.value, optionalTextOrNull(text));
}

void VNCFsignal::Emit(INCFParserInterface& target)
{
    target.AddSignal(name.c_str(), byteArray, initValue, size, offset);
    if (byteArray) {
        for (int value : initValues)
            target.AddInitValue(value);
    }
    // A shared encoding is sent in full after each signal that holds it, so three signals with one
    // encoding cause three BeginEncoding calls.
    if (encoding)
        encoding->Emit(target);
}

void VNCFframe::Emit(INCFParserInterface& target)
{
    target.BeginFrame(name.c_str(), published, pointer(messageID), length, pointer(minPeriod),
        pointer(maxPeriod), pointer(etfID), optionalTextOrNull(etfName));
    // An empty signals block still leads to EndFrame; a frame without a block gets neither signals
    // nor EndFrame.
    if (signals) {
        for (const auto& signal : *signals)
            signal->Emit(target);
        target.EndFrame();
    }
}

void VNCFstatus::Emit(INCFParserInterface& target)
{
    target.SetResponseErrorSignal(responseError.c_str());
    if (faultStateSignals) {
        for (const std::string& name : *faultStateSignals)
            target.AddFaultStateSignal(name.c_str());
    }
}

void VNCFfreetext::AppendWords(const std::deque<std::string>& words)
{
    // Adds to the text already there, so repeated calls continue it. The words "Hello" and ","
    // give "Hello , " with the trailing blank.
    for (const std::string& word : words) {
        text += word;
        text += ' ';
    }
}

void VNCFfreetext::Emit(INCFParserInterface& target)
{
    if (!text.empty())
        target.SetFreeText(text.c_str());
}

void VNCFNode::Emit(INCFParserInterface& target)
{
    target.BeginNode(name.c_str());
    if (general)
        general->Emit(target);
    if (diagnostic)
        diagnostic->Emit(target);
    for (const auto& frame : frames)
        frame->Emit(target);
    // Holds only encodings that no signal took; the others have already gone out with their
    // signals.
    if (encodings) {
        for (const auto& encoding : *encodings)
            encoding->Emit(target);
    }
    if (status)
        status->Emit(target);
    if (freeText)
        freeText->Emit(target);
}

void VNCFfile::SetLanguageVersion(std::string version)
{
    languageVersion = completedVersion(std::move(version));
}

void VNCFfile::Emit(INCFParserInterface& target)
{
    target.SetLanguageVersion(optionalTextOrNull(languageVersion));
    for (const auto& node : nodes)
        node->Emit(target);
}

bool AttachEncodingToSignals(
    const std::shared_ptr<VNCFencoding>& encoding, const std::vector<VNCFsignal*>& nodeSignals)
{
    bool taken = false;
    for (VNCFsignal* signal : nodeSignals) {
        // The conditional yields a new string, which the reference keeps alive. The name therefore
        // survives when SetEncoding below drops the signal's previous encoding, possibly its last
        // owner.
        const std::string& present = signal->encoding ? signal->encoding->name : std::string();
        if (present == encoding->name) {
            // Does not stop at the first match: for signals naming "Temp", "Speed" and "Temp", an
            // encoding "Temp" goes to the first and third. A later encoding of the same name would
            // replace it again.
            signal->SetEncoding(encoding);
            taken = true;
        }
    }
    return taken;
}

} // namespace zorov_ldf::ncf
