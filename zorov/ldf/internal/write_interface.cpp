#include "zorov/ldf/internal/write_interface.h"

#include "zorov/core/placeholder_names.h"
#include "zorov/ldf/internal/parse_tree.h"
#include "zorov/ldf/internal/run_state.h"
#include "zorov/ldf/internal/write_dbc.h"
#include "zorov/ldf/lexical.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>

namespace zorov_ldf {

namespace {

// The dummy node of a new DBC text is the project's own.
const std::string& noNode()
{
    static const std::string name = DummyNodeName(kOwnPlaceholderWord);
    return name;
}

bool isSectionFlagSet(int index)
{
    return sectionFlag(index) != 0;
}

// A version text as the value of its attribute: the text itself when it is a version number, else
// the number it stands for; none for a text that stands for none.
std::optional<std::string> versionValue(const std::string& text)
{
    const std::optional<double> number = VersionNumber(text);
    if (!number)
        return std::nullopt;
    return IsNumberText(text) ? text : numberText(*number);
}

constexpr std::size_t kDbcNameLimit = 31; ///< the longest name the DBC format takes

// A name the DBC format takes as it is: MakeDbcName leaves it unchanged. A name of the dummy node's
// form would stand for no node in the DBC text.
bool isDbcName(std::string_view name)
{
    return !name.empty() && name.size() <= kDbcNameLimit
        && (isLetter(static_cast<unsigned char>(name[0])) || name[0] == '_') && allWordBytes(name)
        && !IsDummyNodeName(name);
}

// text += MakeDbcName(name), without a copy of a name that stays as it is.
void appendDbcName(std::string& text, const std::string& name)
{
    if (isDbcName(name))
        text.append(name);
    else
        text.append(MakeDbcName(name));
}

constexpr std::size_t kNumberRoom = 32; ///< more than the longest numberText

// numberText(value) written at out, which has kNumberRoom bytes; the end of what was written.
char* numberChars(char* out, double value)
{
    if (value > -1e6 && value < 1e6 && value == static_cast<double>(static_cast<long>(value))
        && !(value == 0 && std::signbit(value)))
        return std::to_chars(out, out + kNumberRoom, static_cast<long>(value)).ptr;
    return std::to_chars(out, out + kNumberRoom, value, std::chars_format::general, 6).ptr;
}

// text += numberText(value), through a buffer on the stack.
void appendNumber(std::string& text, double value)
{
    char buffer[kNumberRoom];
    text.append(buffer, numberChars(buffer, value));
}

char* put(char* out, std::string_view piece)
{
    std::memcpy(out, piece.data(), piece.size());
    return out + piece.size();
}

// The lines of a frame attribute, each written at out as a whole; kLineRoom bytes hold one with a
// name of at most kNameRoom bytes. The end of what was written.
constexpr std::size_t kNameRoom = 64;
constexpr std::size_t kPaddedSize = 32;
constexpr std::size_t kLineRoom = kNameRoom + 4 * kNumberRoom + 32;

char* definitionLine(char* out, std::string_view name, double minimum, double maximum)
{
    out = put(out, "BA_DEF_  BO_  \"");
    out = put(out, name);
    out = put(out, "\" FLOAT ");
    out = numberChars(out, minimum);
    *out++ = ' ';
    out = numberChars(out, maximum);
    return put(out, ";\n");
}

char* defaultLine(char* out, std::string_view name, double value)
{
    out = put(out, "BA_DEF_DEF_  \"");
    out = put(out, name);
    out = put(out, "\" ");
    out = numberChars(out, value);
    return put(out, ";\n");
}

constexpr std::string_view kValueHead = "BA_ \"", kValueMiddle = "\" BO_ ";

// The value given as its numberText.
char* valueLine(char* out, std::string_view name, int frameId, std::string_view value)
{
    out = put(out, kValueHead);
    out = put(out, name);
    out = put(out, kValueMiddle);
    out = std::to_chars(out, out + 16, frameId).ptr;
    *out++ = ' ';
    out = put(out, value);
    return put(out, ";\n");
}

char* valueLine(char* out, std::string_view name, int frameId, double value)
{
    char text[kNumberRoom];
    return valueLine(out, name, frameId,
        std::string_view(text, static_cast<std::size_t>(numberChars(text, value) - text)));
}

// The values every schedule entry's attribute has.
constexpr float kEntryDefault = -1, kEntryMinimum = -1, kEntryMaximum = 100000;

// The name of a schedule entry's attribute, at out (32 bytes or more); the end of it.
char* scheduleEntryName(char* out, int table, int entry)
{
    out = put(out, "LinScheduleTable");
    out = std::to_chars(out, out + 12, table).ptr;
    *out++ = '_';
    return std::to_chars(out, out + 12, entry).ptr;
}

// The size of std::to_chars(value).
std::size_t decimalChars(int value)
{
    std::size_t chars = value < 0 ? 2 : 1;
    for (unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
         magnitude >= 10; magnitude /= 10)
        ++chars;
    return chars;
}

// The names of the kept entries in their order: where an entry follows the one before in its
// table, its number is counted up in place. A name has kPaddedSize bytes readable.
class EntryNames
{
public:
    std::string_view of(int table, int entry)
    {
        if (table != mTable || static_cast<long long>(entry) != static_cast<long long>(mEntry) + 1
            || mEntry < 0 || !countUp())
            mSize = static_cast<std::size_t>(scheduleEntryName(mText, table, entry) - mText);
        mTable = table;
        mEntry = entry;
        return { mText, mSize };
    }

private:
    // The entry number at the name's end plus one, false where it needs a digit more.
    bool countUp()
    {
        for (std::size_t i = mSize; i-- > 0 && mText[i] != '_';) {
            if (mText[i] != '9') {
                ++mText[i];
                return true;
            }
            mText[i] = '0';
        }
        return false;
    }

    char mText[48] {};
    static_assert(sizeof mText >= kPaddedSize);
    std::size_t mSize = 0;
    int mTable = -1, mEntry = -1;
};

// A text kept with room to copy kPaddedSize bytes from it: for a short one, one fixed-size copy is
// cheaper than one of the text's own size.
struct PaddedText
{
    std::string bytes; ///< the text, and at least kPaddedSize bytes in all
    std::size_t size = 0;
};

PaddedText padded(std::string_view text)
{
    PaddedText result { std::string(text), text.size() };
    result.bytes.resize(std::max(text.size(), kPaddedSize));
    return result;
}

// size bytes of from at out, copied as kPaddedSize bytes: out has room for them and from has them
// readable. The end of the size bytes.
char* putPadded(char* out, const char* from, std::size_t size)
{
    std::memcpy(out, from, kPaddedSize);
    return out + size;
}

char* putPadded(char* out, const PaddedText& text)
{
    if (text.size > kPaddedSize)
        return put(out, std::string_view(text.bytes).substr(0, text.size));
    return putPadded(out, text.bytes.data(), text.size);
}

// A line of a kept entry's form with the name left out, split where the name goes.
struct LineAround
{
    PaddedText head, tail;
};

LineAround lineAround(char* (*make)(char*, std::string_view))
{
    char line[kLineRoom];
    const std::string_view text(line, static_cast<std::size_t>(make(line, "\x01") - line));
    const std::size_t at = text.find('\x01');
    return { padded(text.substr(0, at)), padded(text.substr(at + 1)) };
}

void appendInteger(std::string& text, int value)
{
    char buffer[16];
    text.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

std::string receivers(const Symbol& signal)
{
    if (signal.associated.empty())
        return " " + noNode();
    std::string text = "  ";
    for (std::size_t i = 0; i < signal.associated.size(); ++i) {
        if (i > 0)
            text += ',';
        appendDbcName(text, signal.associated[i]->name());
    }
    return text;
}

} // namespace

void OutputSink::begin(std::size_t) { }

std::span<char> OutputSink::lend(std::size_t)
{
    return {};
}

void OutputSink::commit(std::size_t) { }

void OutputSink::writePieces(std::span<const std::string_view> pieces)
{
    std::size_t size = 0;
    for (const std::string_view piece : pieces)
        size += piece.size();
    std::string text;
    text.reserve(size);
    for (const std::string_view piece : pieces)
        text.append(piece);
    write(text);
}

bool IsNumberText(const std::string& text)
{
    return !text.empty() && (realLength(text, 0) == text.size() || decimalLength(text, 0) == text.size());
}

std::optional<double> VersionNumber(const std::string& text)
{
    if (!IsNumberText(text) && text.find("J2602") != std::string::npos)
        return 2.0;
    const double number = cRealValue(text);
    if (number >= 0.01 && number <= 99.99)
        return number;
    return std::nullopt;
}

std::string numberText(double value)
{
    std::string text;
    appendNumber(text, value);
    return text;
}

std::string MakeDbcName(const std::string& name)
{
    if (isDbcName(name))
        return name;
    std::string result = name;
    if (result.empty() || !(isLetter(static_cast<unsigned char>(result[0])) || result[0] == '_'))
        result.insert(result.begin(), '_');
    for (char& c : result) {
        if (!isWordByte(static_cast<unsigned char>(c)))
            c = '_';
    }
    while (result.size() > 31) {
        const std::size_t underscore = result.find('_', 1);
        if (underscore == std::string::npos)
            break;
        result.erase(underscore, 1);
    }
    if (result.size() > 31)
        result.resize(31);
    if (IsDummyNodeName(result)) {
        result.resize(std::min<std::size_t>(result.size(), 30));
        result += '_';
    }
    if (result != name) {
        if (runState().renamedNames.insert(name).second) {
            messageLog().message("Warning: Changed symbol \"" + name + "\" to \"" + result
                + "\" to follow the rules of DBC names.\n");
            ++runState().warnings;
        }
    }
    return result;
}

VWriteInterface& GetWriter()
{
    RunState& run = runState();
    if (run.writer)
        return *run.writer;
    const std::string asGiven = run.protocolVersion;
    const std::string& v = run.protocolVersion;
    const long dot = v.find('.') == std::string::npos ? -1 : static_cast<long>(v.find('.'));
    const long two = v.find('2') == std::string::npos ? dot + 1 : static_cast<long>(v.find('2'));
    const long one = v.find('1') == std::string::npos ? dot + 1 : static_cast<long>(v.find('1'));
    const bool lin2 = isSectionFlagSet(kFlagComposite) || isSectionFlagSet(kFlagDynamicFrames)
        || isSectionFlagSet(kFlagSporadicFrames) || isSectionFlagSet(kFlagNodeAttributes)
        || isSectionFlagSet(kFlagByteArraySignal);
    std::string version;
    const char* message;
    if (two < dot) {
        version = lin2 ? "2" : "1";
        message = lin2 ? "\nLIN Version 2.x specified in LDF file."
                       : "\nLIN Version 2.x specified in LDF file but no LIN 2.x Sections found.";
    } else if (one < dot) {
        version = "1";
        message = lin2 ? "\nLIN Version 1.x specified in LDF file but LIN 2.x Sections found."
                       : "\nLIN Version 1.x specified in LDF file.";
    } else {
        version = lin2 ? "2" : "1";
        message
            = lin2 ? "\nLIN Version 2.x specified in LDF file." : "\nLIN Version 1.x specified in LDF file.";
    }
    // A text that was not read whole (one that is no LDF, or broke off at an error) says nothing of
    // its version or sections.
    if (!run.reportingError)
        messageLog().message(message);
    run.protocolVersion = version;
    run.normalisedVersion = version;
    run.lin2Sections = lin2;
    if (run.databaseWriter) {
        WriterSetup setup;
        setup.protocolVersionAsGiven = asGiven;
        setup.signalGroups = isSectionFlagSet(kFlagSignalGroups);
        setup.diagnosticAddresses = isSectionFlagSet(kFlagDiagnosticAddresses);
        setup.nodeAttributes = isSectionFlagSet(kFlagNodeAttributes);
        setup.lin2 = lin2;
        run.writer = run.databaseWriter(setup);
    }
    if (!run.writer)
        run.writer = std::make_unique<VWriteDBC>();
    return *run.writer;
}

VWriteInterface::~VWriteInterface() = default;

void VWriteInterface::reserveScheduleRecords()
{
    const VNT_LIN_description_file* root = runState().root.get();
    if (!root || (!root->scheduleTables && !root->scheduleRecords))
        return;
    std::size_t written = 0;
    if (root->scheduleRecords) {
        // Before the check pass: no table is known to be without output yet.
        written = root->scheduleRecords->commandCount();
    } else {
        for (const auto& element : root->scheduleTables->elements) {
            const auto* table = static_cast<const VNT_INNER_Schedule_table_def*>(element.get());
            if (table && table->commands && !table->noOutput)
                written += table->commands->size();
        }
    }
    // The texts hold no line of an entry that is kept as a record.
    mScheduleRecords.reserve(written);
}

bool VWriteInterface::recordScheduleEntry(int table, int entry, int frameId, float delay)
{
    // "LinScheduleTable<table>_<entry>": a letter first, then letters, digits and one underscore, no
    // dummy node's ending; such a name stays as it is exactly when it is short enough.
    if (table < 0 || entry < 0)
        return false;
    const std::size_t nameSize
        = std::string_view("LinScheduleTable_").size() + decimalChars(table) + decimalChars(entry);
    if (nameSize > kDbcNameLimit)
        return false;
    // The lines' bytes but the name, the frame id and the delay, and those.
    static const std::size_t fixedBytes = [] {
        char line[kLineRoom];
        return static_cast<std::size_t>(definitionLine(line, "", kEntryMinimum, kEntryMaximum) - line)
            + static_cast<std::size_t>(defaultLine(line, "", kEntryDefault) - line)
            + static_cast<std::size_t>(valueLine(line, "", 0, 0) - line) - 2;
    }();
    mScheduleBytes += fixedBytes + 3 * nameSize + decimalChars(frameId) + mDelayTexts.of(delay).size();
    const std::array<std::size_t, 3> at
        = { mAttributeDefinitions.size(), mAttributeDefaults.size(), mAttributeValues.size() };
    // (field by field: the array's own compare calls memcmp)
    const ScheduleRun* last = mScheduleRuns.empty() ? nullptr : &mScheduleRuns.back();
    if (!last || last->at[0] != at[0] || last->at[1] != at[1] || last->at[2] != at[2] || last->table != table
        || static_cast<long long>(entry)
            != last->firstEntry + static_cast<long long>(last->end - last->begin)) {
        const std::size_t begin = mScheduleRecords.size();
        mScheduleRuns.push_back({ at, begin, begin, table, entry });
    }
    mScheduleRecords.push_back({ frameId, delay });
    mScheduleRuns.back().end = mScheduleRecords.size();
    return true;
}

void VWriteInterface::replaceDefinition(std::size_t at, std::size_t length, const std::string& text)
{
    mAttributeDefinitions.replace(at, length, text);
    for (ScheduleRun& run : mScheduleRuns) {
        if (run.at[0] > at)
            run.at[0] = run.at[0] - length + text.size();
    }
}

void VWriteInterface::DBWriteDBHeader(const std::string& manufacturer)
{
    if (mWritesText)
        reserveScheduleRecords();
    mHeader += "VERSION \"HIPBNYYYYYYYYYYYYYYYYYYYYYYYYYYYNNNNNNNNNN/4/%%%%%%/4/'%%**4NNN///\"\n\n\n\n";
    mHeader += "NS_:\n\t";
    const char* words[] = { "NS_DESC_", "CM_", "BA_DEF_", "BA_", "VAL_", "CAT_DEF_", "CAT_", "FILTER",
        "BA_DEF_DEF_", "EV_DATA_", "SGTYPE_", "SGTYPE_VAL_", "BA_DEF_SGTYPE_", "BA_SGTYPE_", "SIG_TYPE_REF_",
        "VAL_TABLE_", "SIG_GROUP_", "SIG_VALTYPE_", "SIGTYPE_VALTYPE_" };
    for (std::size_t i = 0; i < std::size(words); ++i) {
        mHeader += words[i];
        mHeader += i + 1 < std::size(words) ? "\n\t" : "\n";
    }
    mHeader += "\nBS_:\n";
    mNodeList += "BU_: ";
    mAttributeDefinitions += "BA_DEF_  \"LinProtocolVersion\" FLOAT 0.01 99.99;\n";
    mAttributeDefaults += "BA_DEF_DEF_  \"LinProtocolVersion\" 1.1;\n";
    mAttributeDefinitions += "BA_DEF_  \"LinLanguageVersion\" FLOAT 0.01 99.99;\n";
    mAttributeDefaults += "BA_DEF_DEF_  \"LinLanguageVersion\" 1.11;\n";
    mAttributeDefinitions += "BA_DEF_  \"LinSpeedDefinition\" FLOAT 0.2 20;\n";
    mAttributeDefaults += "BA_DEF_DEF_  \"LinSpeedDefinition\" 9.6;\n";
    mAttributeDefinitions += "BA_DEF_  \"BusType\" STRING ;\n";
    mAttributeDefaults += "BA_DEF_DEF_  \"BusType\" \"\";\n";
    mAttributeValues += "BA_ \"BusType\" \"LIN\";\n";
    mAttributeDefinitions += "BA_DEF_ BU_  \"LinMaster\" ENUM  \"No\",\"Yes\";\n";
    mAttributeDefinitions += "BA_DEF_ BU_  \"LinSlave\" ENUM  \"No\",\"Yes\";\n";
    mAttributeDefaults += "BA_DEF_DEF_  \"LinMaster\" \"No\";\n";
    mAttributeDefaults += "BA_DEF_DEF_  \"LinSlave\" \"Yes\";\n";
    mAttributeDefinitions += "BA_DEF_  \"LinTimeBase\" FLOAT 1 100;\n";
    mAttributeDefinitions += "BA_DEF_  \"LinJitter\" FLOAT 0 10;\n";
    mAttributeDefinitions += "BA_DEF_ SG_  \"LinInitValue\" INT 0 65535;\n";
    mAttributeDefinitions += "BA_DEF_  \"LinProtocolType\" ENUM  \"LDF\",\"DBC\";\n";
    mAttributeDefaults += "BA_DEF_DEF_  \"LinTimeBase\" 10;\n";
    mAttributeDefaults += "BA_DEF_DEF_  \"LinJitter\" 0;\n";
    mAttributeDefaults += "BA_DEF_DEF_  \"LinInitValue\" 0;\n";
    mAttributeDefaults += "BA_DEF_DEF_  \"LinProtocolType\" \"DBC\";\n";
    mAttributeDefinitions += "BA_DEF_  \"Manufacturer\" STRING ;\n";
    mAttributeDefaults += "BA_DEF_DEF_  \"Manufacturer\" \"" + manufacturer + "\";\n";
    mAttributeDefinitions += "BA_DEF_ BO_  \"LinDiagMasterRequest\" ENUM \"No\",\"Yes\";\n";
    mAttributeDefaults += "BA_DEF_DEF_  \"LinDiagMasterRequest\" \"No\";\n";
    mAttributeDefinitions += "BA_DEF_ BO_  \"LinDiagSlaveResponse\" ENUM \"No\",\"Yes\";\n";
    mAttributeDefaults += "BA_DEF_DEF_  \"LinDiagSlaveResponse\" \"No\";\n";
}

void VWriteInterface::writeVersion(const char* attribute, const char* kind, const std::string& text)
{
    if (const std::optional<std::string> value = versionValue(text)) {
        mAttributeValues += std::string("BA_ \"") + attribute + "\" " + *value + ";\n";
        return;
    }
    // No value outside the attribute's definition: the default stands, and the log says why.
    messageLog().message(std::string("Warning: The LIN ") + kind + " version \"" + text
        + "\" is no version number: " + attribute + " keeps its default.\n");
    ++runState().warnings;
}

void VWriteInterface::DBWriteProtocolVersion(const std::string& text)
{
    writeVersion("LinProtocolVersion", "protocol", text);
}

void VWriteInterface::DBWriteLanguageVersion(const std::string& text)
{
    writeVersion("LinLanguageVersion", "language", text);
}

void VWriteInterface::DBWriteSpeedDefinition(double kbps)
{
    mAttributeValues += "BA_ \"LinSpeedDefinition\" " + numberText(kbps) + ";\n";
}

void VWriteInterface::DBWriteMasterNode(
    Symbol* master, float timeBase, float jitter, const VGJ2602_frame_factors*)
{
    mMasterName = MakeDbcName(master->name());
    mNodeList += mMasterName + " ";
    mAttributeValues += "BA_ \"LinTimeBase\" " + numberText(timeBase) + ";\n";
    mAttributeValues += "BA_ \"LinJitter\" " + numberText(jitter) + ";\n";
    mAttributeValues += "BA_ \"LinMaster\" BU_ " + mMasterName + " 1;\n";
    // LinSlave defaults to Yes: the master says No.
    mAttributeValues += "BA_ \"LinSlave\" BU_ " + mMasterName + " 0;\n";
}

void VWriteInterface::DBWriteSlaveNode(Symbol* slave)
{
    const std::string name = MakeDbcName(slave->name());
    mNodeList += name + " ";
    mSlaveList += name + ",";
    ++mSlaves;
}

void VWriteInterface::DBWriteBeginSignalDefinition(
    Symbol* signal, int size, int initValue, Symbol* publisher, const VGSignal_byte_array_defList* bytes)
{
    signal->size = size;
    signal->initValue = initValue;
    signal->publisher = publisher;
    if (bytes) {
        for (const auto& element : bytes->elements)
            signal->byteValues.push_back(static_cast<const VGInt*>(element.get())->low());
    }
    mCurrentSignal = signal;
    ++mSignalDefinitions;
}

void VWriteInterface::DBWriteSubscriber(Symbol* node)
{
    if (mCurrentSignal)
        mCurrentSignal->associated.push_back(node);
}

namespace {

// A frame signal in big-endian byte order, in the DBC form (Motorola: the start bit is the most
// significant bit): a signal within one byte as it stands, one of whole bytes from a byte border with
// its most significant byte first. Nothing for a signal that crosses a byte border in part of a byte,
// whose big-endian layout is not defined.
std::optional<std::string> bigEndianLayout(int offset, int size, const std::string& encoding)
{
    // (wide: a file's offset may be any number the reader took)
    long long startBit = -1;
    if (offset % 8 + static_cast<long long>(size) <= 8)
        startBit = static_cast<long long>(offset) + size - 1;
    else if (offset % 8 == 0 && size % 8 == 0)
        startBit = static_cast<long long>(offset) + 7;
    if (startBit < 0 || !encoding.starts_with("@1"))
        return std::nullopt;
    return std::to_string(startBit) + "|" + std::to_string(size) + "@0" + encoding.substr(2);
}

} // namespace

void VWriteInterface::DBWriteFrameSignal(
    Symbol* signal, int offset, const std::string& encoding, float, float)
{
    const std::string frameId = std::to_string(mCurrentFrameId);
    // Where the signal (or one byte of a byte array) lies, in the byte order of the file.
    const auto layout = [&](const std::string& name, int at, int size) {
        const std::string little = std::to_string(at) + "|" + std::to_string(size) + encoding;
        if (!mBigEndian)
            return little;
        if (const std::optional<std::string> motorola = bigEndianLayout(at, size, encoding))
            return *motorola;
        messageLog().message("Error: Signal " + name + " of frame "
            + (mCurrentFrame ? mCurrentFrame->name() : std::string()) + " (" + std::to_string(size)
            + " bits at bit offset " + std::to_string(at)
            + ") crosses a byte border in part of a byte: in the big-endian byte order of the file "
              "(LIN_sig_byte_order_big_endian) it has no bit layout a DBC file can hold. No DBC file is "
              "written.\n");
        ++runState().errors;
        runState().corrupted = true;
        return little;
    };
    if (signal->byteValues.empty()) {
        const std::string name = MakeDbcName(signal->name());
        mMessages += " SG_ " + name + " : " + layout(signal->name(), offset, signal->size)
            + receivers(*signal) + "\n";
        mAttributeValues += "BA_ \"LinInitValue\" SG_ " + frameId + " " + name + " "
            + std::to_string(signal->initValue) + ";\n";
        return;
    }
    for (std::size_t k = 0; k < signal->byteValues.size(); ++k) {
        const std::string name = MakeDbcName(signal->name() + "_BAByte_" + std::to_string(k));
        mMessages += " SG_ " + name + " : " + layout(signal->name(), offset + 8 * static_cast<int>(k), 8)
            + receivers(*signal) + "\n";
        mAttributeValues += "BA_ \"LinInitValue\" SG_ " + frameId + " " + name + " "
            + std::to_string(signal->byteValues[k]) + ";\n";
    }
}

void VWriteInterface::DBWriteBeginScheduleTable(Symbol* table, int number)
{
    RunState& run = runState();
    if (!run.flags[kFlagTableWithoutOutput]) {
        const std::string name = MakeDbcName("LinScheduleTable" + std::to_string(number) + "_Name");
        mAttributeDefinitions += "BA_DEF_  \"" + name + "\" STRING ;\n";
        mAttributeDefaults += "BA_DEF_DEF_  \"" + name + "\" \"" + table->name() + "\";\n";
        ++mScheduleTables;
    }
    run.flags[kFlagTableWithoutOutput] = 0;
}

void VWriteInterface::DBWriteFrameAttributeDefinition(
    const std::string& name, float defaultValue, float minimum, float maximum)
{
    if (runState().flags[kFlagTableWithoutOutput])
        return;
    if (name.size() <= kNameRoom && isDbcName(name)) {
        // The common case, a name that stays as it is: each line in one piece.
        char line[kLineRoom];
        mAttributeDefinitions.append(line, definitionLine(line, name, minimum, maximum));
        mAttributeDefaults.append(line, defaultLine(line, name, defaultValue));
        return;
    }
    // Appended piece by piece: no temporary line or number on the way into the long texts.
    mAttributeDefinitions.append("BA_DEF_  BO_  \"");
    const std::size_t nameAt = mAttributeDefinitions.size();
    appendDbcName(mAttributeDefinitions, name);
    const std::size_t nameSize = mAttributeDefinitions.size() - nameAt;
    mAttributeDefinitions.append("\" FLOAT ");
    appendNumber(mAttributeDefinitions, minimum);
    mAttributeDefinitions.push_back(' ');
    appendNumber(mAttributeDefinitions, maximum);
    mAttributeDefinitions.append(";\n");
    mAttributeDefaults.append("BA_DEF_DEF_  \"")
        .append(mAttributeDefinitions, nameAt, nameSize)
        .append("\" ");
    appendNumber(mAttributeDefaults, defaultValue);
    mAttributeDefaults.append(";\n");
}

void VWriteInterface::DBWriteFrameAttributeValue(int frameId, const std::string& name, float value)
{
    RunState& run = runState();
    if (!run.flags[kFlagTableWithoutOutput]) {
        if (name.size() <= kNameRoom && isDbcName(name)) {
            char line[kLineRoom];
            mAttributeValues.append(line, valueLine(line, name, frameId, value));
        } else {
            mAttributeValues.append("BA_ \"");
            appendDbcName(mAttributeValues, name);
            mAttributeValues.append("\" BO_ ");
            appendInteger(mAttributeValues, frameId);
            mAttributeValues.push_back(' ');
            appendNumber(mAttributeValues, value);
            mAttributeValues.append(";\n");
        }
    }
    run.flags[kFlagTableWithoutOutput] = 0;
}

void VWriteInterface::DBWriteScheduleEntry(int table, int entry, int frameId, float delay)
{
    // One text for every entry's name, so that naming an entry allocates nothing.
    static std::string name;
    char text[48];
    name.assign(text, scheduleEntryName(text, table, entry));
    DBWriteFrameAttributeDefinition(name, kEntryDefault, kEntryMinimum, kEntryMaximum);
    DBWriteFrameAttributeValue(frameId, name, delay);
}

void VWriteInterface::DBWriteDiagnosticAddress(Symbol* node, int address)
{
    mAttributeValues
        += "BA_ \"LinDiagAddress\" BU_ " + MakeDbcName(node->name()) + " " + std::to_string(address) + ";\n";
    ++mDiagnosticAddresses;
}

void VWriteInterface::DBWriteDiagnosticFrames()
{
    mSlaveList += "\n";
    const std::size_t comma = mSlaveList.rfind(',');
    const std::string slaves = comma == std::string::npos ? mSlaveList : mSlaveList.substr(0, comma);
    mMessages += "BO_ ";
    mMessages += " 61 SlaveResp: 8 ";
    mMessages += noNode();
    mMessages += "\n";
    for (int b = 7; b >= 0; --b) {
        mMessages += " SG_ SlaveRespB" + std::to_string(b) + " : " + std::to_string(8 * b)
            + "|8@1+ (1,0) [0|0] \"\" " + mMasterName + "\n";
    }
    mAttributeValues += "BA_ \"LinDiagSlaveResponse\" BO_ 61 1;\n";
    mMessages += "BO_ 60 MasterReq: 8 " + mMasterName + "\n";
    for (int b = 7; b >= 0; --b) {
        mMessages += " SG_ MasterReqB" + std::to_string(b) + " : " + std::to_string(8 * b)
            + "|8@1+ (1,0) [0|0] \"\" " + slaves + "\n";
    }
    mAttributeValues += "BA_ \"LinDiagMasterRequest\" BO_ 60 1;\n";
    ++mDiagnosticFrameDefinitions;
}

void VWriteInterface::DBWriteValueDescription(
    int frameId, const std::string& signalName, const std::string& text)
{
    mValueDescriptions
        += "VAL_ " + std::to_string(frameId) + " " + MakeDbcName(signalName) + " " + text + " ;\n";
}

// Hands a text to a sink: the lines made on the way in room the sink lends, and what is held
// already copied in after them while it fits, else as a piece of its own. From a sink that lends
// none, everything goes as pieces: the lines in a block that is handed over when full and reused.
class PieceWriter
{
public:
    static constexpr std::size_t kBlockSize = std::size_t { 256 } << 10;

    explicit PieceWriter(OutputSink& sink)
        : mSink(sink)
    {
    }
    void begin(std::size_t size)
    {
        mSink.begin(size);
        mTotal = size;
        // Room is asked for only where the text has that much left.
        mLends = size >= kLineRoom;
        if (mLends)
            lendRoom();
    }
    void held(std::string_view text)
    {
        if (text.empty())
            return;
        if (mLends) {
            if (text.size() <= mRoomSize - mUsed) {
                std::memcpy(mRoom + mUsed, text.data(), text.size());
                mUsed += text.size();
                return;
            }
            commitLent();
            mSink.writePieces(std::span(&text, 1));
            mHanded += text.size();
            return;
        }
        endSegment();
        mPieces.push_back(text);
        mPending += text.size();
    }
    // Room for one line; made() takes its end.
    char* room()
    {
        if (mUsed + kLineRoom > mRoomSize) {
            if (mLends && mTotal - std::min(mTotal, mHanded + mUsed) < kLineRoom) {
                // The text's last bytes: a line made aside is copied in like a held text.
                mAside = true;
                return mLine.data();
            }
            if (mLends) {
                commitLent();
                lendRoom();
            }
            if (!mLends) {
                if (!mBlock)
                    mBlock = std::make_unique_for_overwrite<char[]>(kBlockSize);
                else
                    handOver();
                mRoom = mBlock.get();
                mRoomSize = kBlockSize;
            }
        }
        return mRoom + mUsed;
    }
    void made(char* end)
    {
        if (mAside) {
            mAside = false;
            held(std::string_view(mLine.data(), static_cast<std::size_t>(end - mLine.data())));
            return;
        }
        mUsed = static_cast<std::size_t>(end - mRoom);
    }
    // Everything so far to the sink.
    void finish()
    {
        if (mLends)
            commitLent();
        else
            handOver();
    }
    /// The bytes the sink took in the calls that returned.
    std::size_t handed() const { return mHanded; }

private:
    // Room from the sink; a sink that lends too little lends nothing from here on.
    void lendRoom()
    {
        const std::span<char> lent = mSink.lend(kLineRoom);
        mLends = lent.size() >= kLineRoom;
        mRoom = mLends ? lent.data() : nullptr;
        mRoomSize = mLends ? lent.size() : 0;
        mUsed = 0;
    }
    void commitLent()
    {
        const std::size_t used = mUsed;
        mRoom = nullptr;
        mRoomSize = mUsed = 0;
        if (used > 0) {
            mSink.commit(used);
            mHanded += used;
        }
    }
    void handOver()
    {
        endSegment();
        if (!mPieces.empty())
            mSink.writePieces(mPieces);
        mHanded += mPending;
        mPending = 0;
        mPieces.clear();
        mUsed = mSegment = 0;
    }
    void endSegment()
    {
        if (mUsed > mSegment) {
            mPieces.emplace_back(mRoom + mSegment, mUsed - mSegment);
            mPending += mUsed - mSegment;
        }
        mSegment = mUsed;
    }

    OutputSink& mSink;
    std::size_t mTotal = 0;
    bool mLends = false;
    bool mAside = false;
    std::array<char, kLineRoom> mLine;
    char* mRoom = nullptr; ///< the room lent last, or the block
    std::size_t mRoomSize = 0;
    std::vector<std::string_view> mPieces;
    std::unique_ptr<char[]> mBlock;
    std::size_t mUsed = 0, mSegment = 0, mPending = 0, mHanded = 0;
};

std::string_view VWriteInterface::DelayTexts::of(float delay)
{
    static_assert(sizeof(Slot::text) >= kPaddedSize);
    static_assert(std::tuple_size_v<decltype(mSlots)> == 64, "the slot is the product's top 6 bits");
    std::uint32_t bits = 0;
    std::memcpy(&bits, &delay, sizeof bits);
    // Round delays differ in their high bits only: a 64-bit product mixes them all into the slot.
    const std::size_t home = static_cast<std::size_t>((std::uint64_t { bits } * 0x9E3779B97F4A7C15ull) >> 58);
    constexpr std::size_t kProbes = 4;
    Slot* slot = &mSlots[home];
    for (std::size_t probe = 0; probe < kProbes; ++probe) {
        Slot& at = mSlots[(home + probe) % mSlots.size()];
        if (at.size != 0 && at.bits == bits)
            return { at.text, at.size };
        if (at.size == 0) {
            slot = &at;
            break;
        }
    }
    char text[kNumberRoom];
    const auto size = static_cast<std::size_t>(numberChars(text, delay) - text);
    slot->bits = bits;
    slot->size = static_cast<std::uint8_t>(size);
    std::memcpy(slot->text, text, size);
    return { slot->text, slot->size };
}

void VWriteInterface::writeAttributeText(PieceWriter& out, int part)
{
    // The definition and default lines differ only by their names.
    static const LineAround definition = lineAround([](char* line, std::string_view name) {
        return definitionLine(line, name, kEntryMinimum, kEntryMaximum);
    });
    static const LineAround initial = lineAround(
        [](char* line, std::string_view name) { return defaultLine(line, name, kEntryDefault); });
    const LineAround& around = part == 0 ? definition : initial;
    static const PaddedText value = padded(kValueHead), middle = padded(kValueMiddle);
    EntryNames names;
    const std::string* const texts[] = { &mAttributeDefinitions, &mAttributeDefaults, &mAttributeValues };
    const std::string& text = *texts[part];
    std::size_t from = 0;
    for (const ScheduleRun& run : mScheduleRuns) {
        out.held(std::string_view(text).substr(from, run.at[part] - from));
        from = run.at[part];
        for (std::size_t record = run.begin; record < run.end; ++record) {
            const ScheduleRecord& entry = mScheduleRecords[record];
            const std::string_view entryName
                = names.of(run.table, run.firstEntry + static_cast<int>(record - run.begin));
            char* line = putPadded(out.room(), part == 2 ? value : around.head);
            line = putPadded(line, entryName.data(), entryName.size());
            if (part == 2) {
                line = putPadded(line, middle);
                line = std::to_chars(line, line + kNumberRoom, entry.frameId).ptr;
                *line++ = ' ';
                const std::string_view delay = mDelayTexts.of(entry.delay);
                line = putPadded(line, delay.data(), delay.size());
                line = put(line, ";\n");
            } else {
                line = putPadded(line, around.tail);
            }
            out.made(line);
        }
    }
    out.held(std::string_view(text).substr(from));
}

int VWriteInterface::DBWriteFile()
{
    int result = 0;
    if (!runState().corrupted && mOutput) {
        const std::string_view before[] = { "\n", mHeader, "\n", mNodeList, "\n\n\n", mMessages, "\n" };
        std::size_t size = mScheduleBytes + mAttributeDefinitions.size() + mAttributeDefaults.size()
            + mAttributeValues.size() + mValueDescriptions.size() + 4;
        for (const std::string_view piece : before)
            size += piece.size();
        PieceWriter out(*mOutput);
        try {
            out.begin(size);
            for (const std::string_view piece : before)
                out.held(piece);
            for (int part = 0; part < 3; ++part) {
                writeAttributeText(out, part);
                out.held("\n");
            }
            out.held(mValueDescriptions);
            out.held("\n");
            out.finish();
        } catch (const std::system_error&) {
            messageLog().append("Error while writing file. Bytes to write == " + std::to_string(size)
                + "; Bytes written == " + std::to_string(out.handed()) + "\n");
            result = 1;
        }
    }
    DBWriteStatistics();
    return result;
}

void VWriteInterface::DBWriteStatistics()
{
    RunState& run = runState();
    MessageLog& log = messageLog();
    if (run.corrupted)
        log.message("DBC is corrupted! No file written!\n");
    else
        log.append("Written dbc-File.\n");
    const struct
    {
        const char* label;
        const char* separator;
        int count;
    } lines[] = {
        { "\tNumber of Slaves", "\t\t\t\t==\t", mSlaves },
        { "\tNumber of SignalDefinitions", "\t\t\t==\t", mSignalDefinitions },
        { "\tNumber of FramesDefinitions", "\t\t\t==\t", mFrameDefinitions },
        { "\tNumber of SporadicFramesDefinitions", "\t\t==\t", mSporadicFrames },
        { "\tNumber of EventTriggeredFramesDefinitions", "\t==\t", mEventTriggeredFrames },
        { "\tNumber of ScheduleTables", "\t\t\t==\t", mScheduleTables },
        { "\tNumber of DiagnosticAddresses", "\t\t\t==\t", mDiagnosticAddresses },
        { "\tNumber of DiagFrameDefinitions", "\t\t\t==\t", mDiagnosticFrameDefinitions },
        { "\tNumber of Warnings", "\t\t\t\t==\t", run.warnings },
        { "\tNumber of Errors", "\t\t\t\t==\t", run.errors },
    };
    for (const auto& line : lines)
        log.message(std::string(line.label) + line.separator + std::to_string(line.count));
    // Only a run with errors leaves an error log behind.
    if (run.errors > 0) {
        log.flush();
        run.errorLogPath = log.filePath();
    }
    run.lastLogText += log.text();
    run.log.reset();
    mSlaves = mSignalDefinitions = mFrameDefinitions = mSporadicFrames = mEventTriggeredFrames
        = mScheduleTables = mDiagnosticAddresses = mDiagnosticFrameDefinitions = 0;
    run.warnings = 0;
    mSlaveList.clear();
}

void VWriteInterface::DBWriteSignalGroup(const std::string&, int) { }
void VWriteInterface::DBWriteSignalGroupMember(const std::string&, int) { }
void VWriteInterface::DBWriteNodeAttributes(const VGIdentifier*, const VGStringOrFloat*, const VGInt*,
    const VGProduct_id*, const VGIdentifier*, const VGIntegerOrReal*, const VGIntegerOrReal*, const VGInt*,
    const VGIntegerOrReal*, const VGIntegerOrReal*, const VGFault_state_signals_defList*,
    const VGIntegerOrReal*)
{
}
void VWriteInterface::DBWriteConfigurableFrame(const std::string&, const VGInt*, int) { }
void VWriteInterface::DBWriteSporadicFrame(const std::string&)
{
    ++mSporadicFrames;
}
void VWriteInterface::DBWriteSporadicAssociatedFrame(const std::string&) { }
void VWriteInterface::DBWriteReserved(int, int, int, int) { }
void VWriteInterface::DBWriteEventTriggeredFrame(const std::string&, int, int, const OptionalText&) { }
void VWriteInterface::DBWriteEventTriggeredAssociatedFrame(const std::string&) { }
void VWriteInterface::DBWriteSignal(const std::string&, int, int, const std::string&) { }
void VWriteInterface::DBWriteSignalInitByte(int) { }
void VWriteInterface::DBWriteSignalSubscriber(const std::string&) { }
void VWriteInterface::DBWriteEncodingType(const std::string&) { }
void VWriteInterface::DBWriteLogicalValue(const std::string&, const std::string*, int) { }
void VWriteInterface::DBWritePhysicalRange(
    const std::string&, const std::string*, std::int64_t, std::int64_t, double, double)
{
}
void VWriteInterface::DBWriteSignalRepresentation(const std::string&, const std::string&) { }
void VWriteInterface::DBWriteFrame(const std::string&, int, const std::string&, int) { }
void VWriteInterface::DBWriteFrameSignalOffset(const std::string&, int) { }
void VWriteInterface::DBWriteDynamicFrameId(int) { }
void VWriteInterface::DBWriteFrameSlot(const std::string&, float) { }
void VWriteInterface::DBWriteAssignNADSlot(const std::string&, float, int, int, int, int, const OptionalText&)
{
}
void VWriteInterface::DBWriteAssignFrameIdSlot(
    const std::string&, float, const std::string&, const std::string&)
{
}
void VWriteInterface::DBWriteFreeFormatSlot(const std::string&, float, const std::array<int, 8>&) { }
void VWriteInterface::DBWriteConfiguration(const std::string&) { }
void VWriteInterface::DBWriteCompositeNode(const std::string&) { }
void VWriteInterface::DBWriteFunctionalNode(const std::string&) { }
void VWriteInterface::DBWriteError(const std::string&, int, const std::string&, int) { }
void VWriteInterface::DBWriteChannelName(const std::string&) { }
void VWriteInterface::DBWriteAssignFrameIdRangeSlot(
    const std::string&, float, int, int, const std::vector<int>&)
{
}
void VWriteInterface::DBWriteSaveConfigurationSlot(const std::string&, float) { }
void VWriteInterface::DBWriteConditionalChangeNADSlot(float, int, int, int, int, int, int) { }
void VWriteInterface::DBWriteDataDumpSlot(const std::string&, float, const std::array<int, 5>&) { }

// The DBC text has no place for these.
void VWriteInterface::DBWriteFileRevision(const std::string&) { }
void VWriteInterface::DBWriteSignalByteOrder(int order)
{
    mBigEndian = order == 2;
}
void VWriteInterface::DBWriteEncodingMarker(int) { }

} // namespace zorov_ldf
