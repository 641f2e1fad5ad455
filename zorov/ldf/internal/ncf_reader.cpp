// The NCF reader: its entry points, the hand-over at the end of the input, error reports and the
// grammar's actions.
#include "zorov/ldf/ncf_reader.h"

#include "zorov/ldf/internal/ncf_reader_state.h"
#include "zorov/ldf/ncf_parser_interface.h"
#include "zorov/ldf/syntax_error.h"
#include "zorov/ldf/text_source.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <new>

namespace zorov_ldf::ncf {

namespace {

// A report whose message names one of these is a keyword error (code 3).
constexpr std::string_view kTokenNameTable[] = { "$", "TOKEN_node_capability_file",
    "TOKEN_LIN_language_version", "TOKEN_node", "TOKEN_general", "TOKEN_LIN_protocol_version",
    "TOKEN_supplier", "TOKEN_function", "TOKEN_variant", "TOKEN_bitrate", "TOKEN_volt_range",
    "TOKEN_temp_range", "TOKEN_conformance", "TOKEN_automatic", "TOKEN_select", "TOKEN_min", "TOKEN_max",
    "TOKEN_diagnostic", "TOKEN_NAD", "TOKEN_p2min", "TOKEN_stmin", "TOKEN_support_sid",
    "TOKEN_max_message_length", "TOKEN_frames", "TOKEN_publish", "TOKEN_subscribe", "TOKEN_message_ID",
    "TOKEN_length", "TOKEN_min_period", "TOKEN_max_period", "TOKEN_event_triggered_message_ID",
    "TOKEN_signals", "TOKEN_size", "TOKEN_offset", "TOKEN_init_value", "TOKEN_encoding",
    "TOKEN_logical_value", "TOKEN_physical_value", "TOKEN_bcd_value", "TOKEN_ascii_value",
    "TOKEN_status_management", "TOKEN_error_response", "TOKEN_free_text", "TOKEN_ftext" };

// Looks for each name inside the message, so one table name in a longer list of expected symbols
// is enough, and so is a bare "$".
bool namesATokenOfTheTable(std::string_view message)
{
    for (std::string_view name : kTokenNameTable) {
        if (message.find(name) != std::string_view::npos)
            return true;
    }
    return false;
}

// Two significant digits; an integral value keeps its point ("2." for 2.0).
std::string versionFromReal(double value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2g", value);
    std::string text = buffer;
    // 2.1 prints as "2.1" and is kept; 2.0 prints as "2" and becomes "2.". The letters leave
    // "1e+02" (from 100.0), "inf" and "nan" without an added point.
    if (text.find_first_of(".eEni") == std::string::npos)
        text += '.';
    return text;
}

// Takes ownership of a value from the parser. The cast is unchecked, so the value must really be a
// VNCFToken; null gives an empty pointer. In an expression such as token(name)->text the node is
// deleted at the end of the statement, so a value can go through here only once.
std::unique_ptr<VNCFToken> token(VNCF* value)
{
    return std::unique_ptr<VNCFToken>(static_cast<VNCFToken*>(value));
}

// The same hand-over as token for the other node types: T must be the type the value was made
// with.
template <class T> std::unique_ptr<T> own(VNCF* value)
{
    return std::unique_ptr<T>(static_cast<T*>(value));
}

// Drops the fraction (10417.5 gives 10417) and clamps to the range of int, because converting a
// double outside that range is undefined.
int truncatedBitrate(double bitsPerSecond)
{
    // NaN fails both comparisons below and would reach the cast, so it is sorted out first.
    if (std::isnan(bitsPerSecond))
        return 0;
    if (bitsPerSecond >= 2147483647.0)
        return std::numeric_limits<int>::max();
    if (bitsPerSecond <= -2147483648.0)
        return std::numeric_limits<int>::min();
    return static_cast<int>(bitsPerSecond);
}

} // namespace

// Built on the first call and shared by all entry points, which is how the target set by
// NCFSetParserInterface is still there for later reads.
NcfReader& reader()
{
    static NcfReader instance;
    return instance;
}

// The registry reports through this object, so the reader has to stay at its address. Note that
// report clears the registry while the registry method that called it is still running.
NcfReader::NcfReader()
{
    registry.SetReporter([this](const std::string& text, int code, int line) { report(text, code, line); });
}

// Makes the root on demand, so after discardTree the next action simply starts an empty tree.
VNCFfile& NcfReader::file()
{
    if (!root)
        root = std::make_unique<VNCFfile>();
    return *root;
}

// Also puts the line counter back to 1. Callers clear nodeSignals themselves, since its raw
// pointers refer to signals of the tree freed here.
void NcfReader::discardTree()
{
    root.reset();
    scanner.setLine(1);
}

void NcfReader::report(const std::string& message, int code, int line)
{
    const std::string current(scanner.rawText());
    lastReport = "LINE: " + std::to_string(scanner.line()) + " TOKEN EXPECTED: " + message
        + " TOKEN FOUND: " + current;
    // Overrides whatever code the caller passed.
    if (namesATokenOfTheTable(message))
        code = 3;
    if (target) {
        if (line != 0)
            target->ReportError(message.c_str(), static_cast<unsigned>(code), line);
        else
            target->ReportError(current.c_str(), static_cast<unsigned>(code), scanner.line());
    }
    // Must follow the calls above, which still need the scanner's line. Registry, currentFrame and
    // nodeSignals are cleared together because the last two point into what the registry and the
    // tree own.
    discardTree();
    registry.Clear();
    currentFrame = nullptr;
    // errorFlag becomes the result of NCFReadText, while failed tells the parser to stop.
    errorFlag = true;
    failed = true;
    nodeSignals.clear();
    scanner.resetMode();
}

// Gives the parser the next token code. Names, strings and numbers come with a new node that the
// caller owns, and the actions free it through token; for other codes the value stays null.
int NcfReader::scan(VNCF** value)
{
    *value = nullptr;
    const int code = scanner.NCFScan();
    switch (code) {
    case kEnd:
        // The flag keeps a second request at the end of the input from handing over again. As the
        // hand-over comes before the parser judges the end, a text that stops too early emits its
        // tree first and gets its syntax error afterwards.
        if (!wrapped) {
            // The end of the input: the tree so far goes to the import before the parser sees the end.
            wrapped = true;
            // file() makes a root if there is none, so an empty text still emits an empty file.
            if (target)
                file().Emit(*target);
            discardTree();
            registry.Clear();
            currentFrame = nullptr;
            nodeSignals.clear();
        }
        return kEnd;
    case TOKEN_identifier:
    case TOKEN_char_string:
    case TOKEN_ftext: {
        auto* result = new VNCFToken;
        result->text = scanner.tokenText();
        *value = result;
        break;
    }
    case TOKEN_integer: {
        auto* result = new VNCFToken;
        // The digits are kept beside the number because the version actions read text when the
        // value is not a real.
        result->text = scanner.rawText();
        result->integer = scanner.integerValue();
        *value = result;
        break;
    }
    case TOKEN_real: {
        auto* result = new VNCFToken;
        result->text = scanner.rawText();
        result->real = scanner.realValue();
        *value = result;
        break;
    }
    default:
        break;
    }
    return code;
}

void NcfReader::syntaxError(std::span<const std::string_view> expected)
{
    // Goes out with code 0, which report turns into 3 when the expected symbols include a name of
    // the table.
    report(syntaxErrorText(expected), 0, 0);
}

void NcfReader::stackOverflow()
{
    report(kParserStackOverflowText, 0, 0);
}

// ---- actions

void NcfReader::languageVersion(VNCF* value, bool real)
{
    auto version = token(value);
    // A real 2.0 is stored as "2.", a string as it was written; later version checks compare this
    // text exactly.
    languageText = real ? versionFromReal(version->real) : version->text;
    file().SetLanguageVersion(languageText);
}

VNCF* NcfReader::nodeName(VNCF* identifier)
{
    auto name = token(identifier);
    // Drops the previous node's frames, signals and encodings from the declared names.
    // currentFrame pointed at one of those entries, so it is reset as well.
    registry.BeginNode();
    currentFrame = nullptr;
    // A repeated node name has been reported by now; null stops the parse.
    if (!registry.AddIdentifier(std::make_unique<V_NCF_Node_Identifier>(name->text)))
        return nullptr;
    return name.release();
}

void NcfReader::nodeEnd(VNCF* name, VNCF* node)
{
    auto finished = own<VNCFNode>(node);
    finished->name = token(name)->text;
    file().AddNode(std::move(finished));
    registry.EndNode();
    // The signals now belong to the finished node in the tree; the list starts afresh so that the
    // next node's encodings are not attached to them.
    nodeSignals.clear();
}

void NcfReader::protocolVersion(VNCF* value, bool real)
{
    auto version = token(value);
    protocolText = real ? versionFromReal(version->real) : version->text;
}

// Supplier, function and bitrate must be present. The other arguments may be null, and then the
// field keeps its default. protocolVersion has to run before this, as its text goes into the new
// node.
VNCF* NcfReader::general(VNCF* supplier, VNCF* function, VNCF* variant, VNCF* bitrate, VNCF* wakeUp,
    VNCF* voltage, VNCF* temperature, VNCF* conformance, VNCF* tolerance, VNCF* wakeupTime, VNCF* poweronTime)
{
    auto result = std::make_unique<VNCFgeneral>(protocolText);
    result->supplier = low32(token(supplier)->integer);
    result->function = low32(token(function)->integer);
    if (variant)
        result->variant = low32(token(variant)->integer);
    result->bitrate = own<VNCFbitrate>(bitrate);
    if (wakeUp)
        result->sendsWakeUpSignal = static_cast<unsigned char>(token(wakeUp)->integer);
    if (voltage)
        result->voltage = *own<VNCFminmax>(voltage);
    if (temperature)
        result->temperature = *own<VNCFminmax>(temperature);
    if (conformance)
        result->conformance = token(conformance)->text;
    if (tolerance)
        result->responseTolerance = own<VIntegerOrReal>(tolerance)->value;
    if (wakeupTime)
        result->wakeupTime = low32(token(wakeupTime)->integer);
    if (poweronTime)
        result->poweronTime = low32(token(poweronTime)->integer);
    return result.release();
}

// A negative yesNo means the answer is in string, which must be exactly "yes" or "no"; otherwise
// yesNo is the answer and string is not touched. The result carries 1 or 0 in integer, or is null
// after a report.
VNCF* NcfReader::wakeUpSignal(VNCF* string, int yesNo)
{
    if (yesNo < 0) {
        const std::string text = token(string)->text;
        if (text == "yes") {
            yesNo = 1;
        } else if (text == "no") {
            yesNo = 0;
        } else {
            report(std::string(scanner.rawText()), 3, 0);
            return nullptr;
        }
    }
    auto* result = new VNCFToken;
    result->integer = yesNo;
    return result;
}

// Lets an item through only under this exact language text, which can come from a string but not
// from versionFromReal.
bool NcfReader::j2602Item()
{
    if (languageText == "J2602_3_1.0")
        return true;
    // A line is passed here, so the interface gets the language text itself and not the current
    // token.
    report(languageText, 4, scanner.line());
    return false;
}

VNCF* NcfReader::frameName(VNCF* identifier)
{
    auto name = token(identifier);
    auto entry = std::make_unique<V_NCF_Frame_Identifier>(name->text);
    // The registry owns the entry after the move. This pointer lets the frame's later items
    // complete it, and holds until the registry drops the entry in BeginNode or Clear.
    V_NCF_Frame_Identifier* registered = entry.get();
    if (!registry.AddIdentifier(std::move(entry)))
        return nullptr;
    currentFrame = registered;
    auto* frame = new VNCFframe;
    frame->name = name->text;
    return frame;
}

void NcfReader::frameDirection(bool published)
{
    if (currentFrame) {
        // Direction and line are kept for CheckReferences, which compares the direction with that
        // of an event-triggered reference.
        currentFrame->published = published;
        currentFrame->SetLine(scanner.line());
    }
}

void NcfReader::messageID(VNCF* number)
{
    // Reads the number without taking it, so the token still belongs to the caller. The ID lets an
    // event-triggered reference by number find this frame.
    if (currentFrame)
        currentFrame->SetMessageID(low32(static_cast<VNCFToken*>(number)->integer));
}

bool NcfReader::missingMessageID()
{
    // Only the exact text "2.0" makes a missing ID an error. "message_ID" is no full name of the
    // table, so the code stays 0.
    if (protocolText != "2.0")
        return true;
    report("message_ID", 0, 0);
    return false;
}

// Makes two objects from one value: a node for the tree, and a registry entry that waits until
// CheckReferences, so the frame referred to may be declared later.
VNCF* NcfReader::etfReference(VNCF* value, bool byName)
{
    auto item = token(value);
    auto reference = std::make_unique<VNCFetfReference>();
    std::unique_ptr<V_NCF_Etf_Identifier> entry;
    if (byName) {
        reference->name = item->text;
        entry = std::make_unique<V_NCF_Etf_Identifier>(item->text);
    } else {
        reference->id = low32(item->integer);
        entry = std::make_unique<V_NCF_Etf_Identifier>(std::string(), low32(item->integer));
    }
    entry->SetLine(scanner.line());
    // The referring frame's direction is copied; the frame referred to must have the same one.
    entry->published = currentFrame && currentFrame->published;
    registry.AddReference(std::move(entry));
    if (currentFrame) {
        // Marks the referring frame, which thereby may not be the target of another such
        // reference.
        currentFrame->hasEventTriggeredReference = true;
        currentFrame->SetLine(scanner.line());
    }
    return reference.release();
}

void NcfReader::signalsKeyword()
{
    if (currentFrame) {
        // A frame with signals may not be the target of an event-triggered reference either.
        currentFrame->hasSignals = true;
        currentFrame->SetLine(scanner.line());
    }
}

VNCF* NcfReader::signalName(VNCF* identifier)
{
    // The result needs no test, because the registry accepts a signal name even when it is
    // repeated. The token is only read here and goes on to signalEnd.
    registry.AddIdentifier(
        std::make_unique<V_NCF_Signal_Identifier>(static_cast<VNCFToken*>(identifier)->text));
    return identifier;
}

VNCF* NcfReader::signalEnd(VNCF* name, VNCF* properties)
{
    auto values = own<VNCFsignalProperties>(properties);
    auto* signal = new VNCFsignal;
    signal->name = token(name)->text;
    signal->byteArray = values->byteArray;
    signal->initValue = values->initValue;
    signal->initValues = std::move(values->initValues);
    signal->size = values->size;
    signal->offset = values->offset;
    signal->encoding = std::move(values->encoding);
    // A second, non-owning pointer, through which encodingDefinition can reach the signal once it
    // is in the tree.
    nodeSignals.push_back(signal);
    return signal;
}

VNCF* NcfReader::inlineEncoding(VNCF* name, VNCF* values)
{
    auto encoding = std::make_unique<VNCFencoding>();
    encoding->name = token(name)->text;
    const auto list = own<VNCFList<std::unique_ptr<VNCFencodings>>>(values);
    for (auto& value : list->items)
        encoding->values.push_back(std::move(value));
    // Inline encodings are refused under "2.1", while named references and the encoding section
    // are refused under "2.0".
    if (protocolText == "2.1") {
        report(encoding->name, 8, 0);
        return nullptr;
    }
    return encoding.release();
}

VNCF* NcfReader::encodingReference(VNCF* name)
{
    auto encoding = std::make_unique<VNCFencoding>();
    encoding->name = token(name)->text;
    auto entry = std::make_unique<V_NCF_Signal_Encoding_Identifier>(encoding->name);
    entry->SetLine(scanner.line());
    // The encoding may be defined further on, so the name is checked only by CheckReferences.
    registry.AddReference(std::move(entry));
    if (protocolText == "2.0") {
        report(encoding->name, 9, 0);
        return nullptr;
    }
    return encoding.release();
}

bool NcfReader::encodingSection()
{
    if (protocolText != "2.0")
        return true;
    report("encoding", 9, 0);
    return false;
}

VNCF* NcfReader::encodingName(VNCF* identifier)
{
    auto name = token(identifier);
    if (!registry.AddIdentifier(std::make_unique<V_NCF_Signal_Encoding_Identifier>(name->text)))
        return nullptr;
    return name.release();
}

VNCF* NcfReader::encodingDefinition(VNCF* name, VNCF* values)
{
    // Shared because signals that use the encoding and the list returned below can hold it at the
    // same time.
    auto encoding = std::make_shared<VNCFencoding>();
    encoding->name = token(name)->text;
    const auto list = own<VNCFList<std::unique_ptr<VNCFencodings>>>(values);
    for (auto& value : list->items)
        encoding->values.push_back(std::move(value));
    // A nonzero result stops the parse, and the encoding is not kept.
    if (AttachEncodingToSignals(encoding, nodeSignals))
        return nullptr;
    auto* kept = new EncodingList;
    kept->items.push_back(std::move(encoding));
    return kept;
}

bool NcfReader::checkReferences()
{
    return registry.CheckReferences();
}

VNCF* NcfReader::declaredSignal(VNCF* identifier)
{
    auto name = token(identifier);
    if (!registry.IsSignalDeclared(std::make_unique<V_NCF_Signal_Identifier>(name->text)))
        return nullptr;
    return name.release();
}

VNCF* NcfReader::freeText(VNCF* words)
{
    auto* text = new VNCFfreetext;
    // Null words give an empty text.
    if (auto list = own<TextList>(words))
        text->AppendWords(list->items);
    return text;
}

// A real is taken as kbps whatever kbps says, and is clamped; an integer is scaled only with kbps,
// and wraps. So 20 kbps gives 20000, 5000000 kbps gives 705032704 (5000000000 less 4294967296),
// and a real 5000000.0 gives 2147483647.
VNCF* NcfReader::bitrateValue(VNCF* number, bool kbps, bool real)
{
    auto value = token(number);
    auto* result = new VNCFToken;
    if (real) {
        result->integer = truncatedBitrate(value->real * 1000.0);
    } else if (kbps) {
        // A 64-bit product, of which the low 32 bits remain.
        result->integer
            = low32(static_cast<std::int64_t>(static_cast<std::uint64_t>(value->integer) * 1000u));
    } else {
        result->integer = low32(value->integer);
    }
    return result;
}

VNCF* NcfReader::number(VNCF* value, bool real)
{
    auto item = token(value);
    auto* result = new VIntegerOrReal;
    result->value = real ? item->real : static_cast<double>(item->integer);
    return result;
}

VNCF* NcfReader::nadList(VNCF* list)
{
    auto values = own<IntList>(list);
    auto* nad = new VNCFnad;
    for (std::int64_t value : values->items)
        nad->nads.push_back(low32(value));
    if (nad->nads.size() >= 2) {
        // "2." is the form versionFromReal gives, "2.0" that of a string. Under either, two or
        // more values get kind 1, the same as nadRange sets; a single value, or another version,
        // keeps the default kind.
        if (languageText == "2." || languageText == "2.0")
            nad->kind = 1;
        else if (languageText == "2.1")
            nad->kind = 2;
    }
    return nad;
}

VNCF* NcfReader::nadRange(VNCF* first, VNCF* last)
{
    auto* nad = new VNCFnad;
    nad->nads.push_back(low32(token(first)->integer));
    nad->nads.push_back(low32(token(last)->integer));
    nad->kind = 1;
    return nad;
}

} // namespace zorov_ldf::ncf

namespace zorov_ldf {

using ncf::reader;

// The pointer is not owned and stays set after a read, so it must outlive the reads that use it.
// With null, a text is still parsed but nothing is handed over.
void NCFSetParserInterface(INCFParserInterface* parserInterface)
{
    reader().target = parserInterface;
}

int NCFReadText(std::string_view text)
{
    ncf::NcfReader& state = reader();
    // Clears what an earlier read may have left. Without the reset of wrapped, a second read would
    // never hand its tree over.
    NCFDiscardTree();
    state.registry.Clear();
    state.currentFrame = nullptr;
    state.nodeSignals.clear();
    state.failed = false;
    state.wrapped = false;
    state.errorFlag = false;
    state.scanner.start(text);
    try {
        // The parser's own result is not used: errorFlag also covers errors reported by the
        // actions and the registry.
        ncf::runNcfParser(state);
    } catch (const std::bad_alloc&) {
        // Memory ran out for the scanner or the parser: reported, and the read ends.
        state.report("fatal error - scanner input buffer overflow", 0, 0);
    }
    NCFDiscardTree();
    state.registry.Clear();
    state.nodeSignals.clear();
    // Read before the flag is cleared for the next call: 1 if anything was reported, else 0.
    const int result = state.errorFlag ? 1 : 0;
    state.errorFlag = false;
    return result;
}

// Returns -1 when there is no path or the file cannot be loaded, otherwise the 0 or 1 of
// NCFReadText.
int NCFReadFile(const char* path)
{
    TextSource source;
    if (!path || !source.loadFile(path))
        return -1;
    // The file is read as text: a carriage return before a line feed is dropped.
    std::string text(source.text());
    source.clear();
    std::size_t out = 0;
    for (std::size_t in = 0; in < text.size(); ++in) {
        if (text[in] == '\r' && in + 1 < text.size() && text[in + 1] == '\n')
            continue;
        // Compacts in place, which works because out never passes in. "a\r\nb" shrinks from 4
        // bytes to 3; a carriage return without a line feed after it stays.
        text[out++] = text[in];
    }
    text.resize(out);
    return NCFReadText(text);
}

void NCFDiscardTree()
{
    reader().discardTree();
}

} // namespace zorov_ldf
