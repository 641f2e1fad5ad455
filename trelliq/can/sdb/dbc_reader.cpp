/*
 * Reads DBC text line by line into a signal database in two phases. A line source hides whether
 * the text comes from memory or a stream, and the reader dispatches each line on its leading
 * keyword. Messages, signals and attribute definitions are built at once, while comments, value
 * types, value tables and attribute values are queued, because they refer to objects by id and
 * name and may come before them. When the input ends, the queues are applied in a fixed order,
 * with renames last so that earlier lookups still find the original names.
 */
#include "trelliq/can/sdb/dbc_reader.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/codepage/codepage.h"
#include "trelliq/can/sdb/internal/dbc_tokens.h"

namespace sdbapi {

namespace {

using detail::Cursor;
using detail::isSpaceC;

/// Lines of a memory block or of a file, without their line feeds.
class LineSource
{
public:
    virtual ~LineSource() = default;
    /// False at the end of the input; the view stays valid until the next call.
    virtual bool next(std::string_view& line) = 0;
};

// Hands out views straight into the given text, which must therefore outlive the source and every
// line taken from it.
class MemoryLines final : public LineSource
{
public:
    MemoryLines(std::string_view text, bool dropCarriageReturns)
        : text_(text)
        , dropCr_(dropCarriageReturns)
    {
    }
    bool next(std::string_view& line) override
    {
        // A final line feed does not produce an extra empty line: "a\nb\n" gives two lines, as
        // std::getline does.
        if (pos_ >= text_.size())
            return false;
        std::size_t end = text_.find('\n', pos_);
        std::size_t after = end;
        if (end == std::string_view::npos)
            end = after = text_.size();
        else
            ++after;
        line = text_.substr(pos_, end - pos_);
        // after differs from end only when a line feed was found, so a carriage return at the very
        // end of the text stays, just as in FileLines.
        if (dropCr_ && after != end && !line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        pos_ = after;
        return true;
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
    bool dropCr_;
};

class FileLines final : public LineSource
{
public:
    explicit FileLines(std::istream& in)
        : in_(in)
    {
    }
    bool next(std::string_view& line) override
    {
        if (!std::getline(in_, buffer_))
            return false;
        // eof() after a successful getline means that the last line had no line feed; its carriage
        // return is then part of the text and is kept.
        if (!in_.eof() && !buffer_.empty() && buffer_.back() == '\r')
            buffer_.pop_back();
        // The view points into buffer_, which the next call overwrites.
        line = buffer_;
        return true;
    }

private:
    std::istream& in_;
    std::string buffer_;
};

// A CM_ statement waiting for finish(), since it may come before the object it describes.
struct CommentRecord
{
    int kind = 0; ///< 0 unrecognised, 1 network, 2 signal, 3 message, 4 node
    std::uint32_t canId = 0xFFFFFFFFu;
    std::string objectName;
    std::string text;
};

// A SIG_VALTYPE_ statement; valueType stays 0 unless the statement gives 1 or 2.
struct ValueTypeRecord
{
    std::string signalName;
    std::uint32_t canId = 0;
    std::int32_t valueType = 0;
};

struct ValueTableRecord
{
    std::string signalName;
    std::uint32_t canId = 0;
    std::vector<ValueDescription> values;
};

// A BA_ statement with its value still as text, because the type is known only from the
// definition. canId is 64 bits wide so that -1 can mean "no id" beside the full 32-bit range.
struct AttributeRecord
{
    std::string name;
    std::string value;
    std::int64_t canId = -1;
    int kind = 0; ///< 0 none, 2 signal, 3 message, 4 node
    std::string nodeName;
    std::string signalName;
};

// applyAttribute casts an ObjectType to these numbers, so the enumeration and the constants must
// stay in step.
constexpr int kKindNetwork = 1;
constexpr int kKindSignal = 2;
constexpr int kKindMessage = 3;
constexpr int kKindNode = 4;

/// True when line starts with keyword followed by white space.
bool startsWithSpaced(std::string_view line, std::string_view keyword)
{
    // The character after the keyword must exist and be white space. That keeps "BA_DEF_DEF_" from
    // matching "BA_DEF_", so the order of those tests in readLine does not matter.
    return line.size() > keyword.size() && line.substr(0, keyword.size()) == keyword
        && isSpaceC(static_cast<unsigned char>(line[keyword.size()]));
}

/// True when line starts with keyword followed by white space or ':'.
bool startsWithSeparated(std::string_view line, std::string_view keyword)
{
    return line.size() > keyword.size() && line.substr(0, keyword.size()) == keyword
        && (isSpaceC(static_cast<unsigned char>(line[keyword.size()])) || line[keyword.size()] == ':');
}

// Builds one database from one line source. It is meant for a single run(), since the queued
// records and the current message stay in the members afterwards.
class Reader
{
public:
    explicit Reader(LineSource& lines)
        : lines_(lines)
        , db_(new SignalDatabase)
    {
    }

    vork::RCPtr<SignalDatabase> run()
    {
        std::string_view line;
        while (lines_.next(line)) {
            // Only an unclosed comment stops the loop early; the partly built database is then
            // dropped and finish() is not reached.
            if (!readLine(line))
                return nullptr;
        }
        finish();
        return db_;
    }

private:
    /// False when the input ended inside a comment.
    bool readLine(std::string_view line)
    {
        if (startsWithSpaced(line, "CM_"))
            return readComment(line);
        // Only makes sure that a network exists; the node names on the line are not read here.
        if (line.substr(0, 4) == "BU_:") {
            ensureNetwork();
            return true;
        }
        if (line.substr(0, 4) == "BS_:")
            return true;
        if (startsWithSeparated(line, "BO_")) {
            // Offset 4 passes the three-letter keyword and the separator already checked.
            readMessage(Cursor(line, 4));
            return true;
        }
        {
            Cursor c(line);
            if (c.keywordWithSeparator("SG_")) {
                readSignal(c);
                return true;
            }
        }
        if (startsWithSpaced(line, "SIG_VALTYPE_")) {
            readValueType(Cursor(line, 12));
            return true;
        }
        if (startsWithSpaced(line, "VAL_")) {
            readValueTable(Cursor(line, 4));
            return true;
        }
        if (startsWithSeparated(line, "BA_")) {
            readAttributeValue(Cursor(line, 4));
            return true;
        }
        if (startsWithSpaced(line, "BA_DEF_DEF_")) {
            readAttributeDefault(Cursor(line, 11));
            return true;
        }
        if (startsWithSpaced(line, "BA_DEF_")) {
            readAttributeDefinition(Cursor(line, 7));
            return true;
        }
        return true;
    }

    void ensureNetwork()
    {
        // The whole text shares one network, created by whichever BU_ or BO_ line comes first.
        if (!network_) {
            network_ = vork::RCPtr<SDBNetwork>(new SDBNetwork);
            network_->setDatabase(db_.get());
        }
    }

    // --- comment: gathered to the first ';' outside quotes

    bool readComment(std::string_view first)
    {
        // A copy is needed: fetching more lines below may overwrite the buffer that first points
        // into.
        std::string text(first);
        bool inQuotes = false;
        bool escaped = false;
        // Position and quote state live outside the loop, so an added line is scanned from where
        // the last one stopped and a string may run over several lines.
        std::size_t scan = 0;
        for (;;) {
            for (; scan < text.size(); ++scan) {
                const char c = text[scan];
                if (inQuotes) {
                    if (escaped)
                        escaped = false;
                    else if (c == '\\')
                        escaped = true;
                    else if (c == '"')
                        inQuotes = false;
                } else if (c == '"') {
                    // Semicolons inside quotes do not end the statement: CM_ BO_ 100 "a;b"; is cut
                    // at the second one, not the first.
                    inQuotes = true;
                } else if (c == ';') {
                    // Drops the semicolon and whatever follows it on the same line.
                    text.resize(scan);
                    parseComment(text);
                    return true;
                }
            }
            std::string_view more;
            if (!lines_.next(more))
                return false;
            // The source removed the line feed, so the break is put back as CR LF and the comment
            // keeps its lines.
            text += "\r\n";
            text.append(more);
        }
    }

    void parseComment(std::string_view text)
    {
        Cursor c(text, 3);
        CommentRecord record;
        const std::string object = c.word();
        // With no object word, as in CM_ "text", the comment belongs to the network. An object
        // word not listed here leaves kind 0, which applyComment ignores.
        if (object.empty()) {
            record.kind = kKindNetwork;
        } else if (object == "SG_") {
            record.kind = kKindSignal;
            std::uint32_t id = 0;
            if (c.unsignedNumber(id))
                record.canId = id;
            record.objectName = c.word();
        } else if (object == "BO_") {
            record.kind = kKindMessage;
            std::uint32_t id = 0;
            if (c.unsignedNumber(id))
                record.canId = id;
        } else if (object == "BU_") {
            record.kind = kKindNode;
            record.objectName = c.word();
        }
        c.quoted(record.text);
        comments_.push_back(std::move(record));
    }

    // --- message and signal

    void readMessage(Cursor c)
    {
        // The results of the number reads are not checked, so an incomplete BO_ line still creates
        // a message and the signals after it have an owner.
        std::uint32_t id = 0;
        c.unsignedNumber(id);
        const std::string name = c.word();
        c.character(':');
        std::uint32_t dlc = 0;
        c.unsignedNumber(dlc);
        const std::string transmitter = c.word();

        ensureNetwork();
        vork::RCPtr<SDBFrame> frame(new SDBFrame);
        frame->setName(name);
        frame->setCanId(id);
        frame->setDlc(static_cast<std::int32_t>(dlc));
        frame->setNetwork(network_.get());
        frame->setTransmitter(transmitter);
        network_->setTransmitter(frame.get(), transmitter);
        // SG_ lines do not name their message; they belong to the latest BO_ line, remembered
        // here.
        frame_ = frame.get();
    }

    void readSignal(Cursor c)
    {
        SignalRecord r;
        r.name = c.word();
        c.skipSpace();
        if (c.peek() == 'M') {
            c.literal("M");
            r.isMultiplexor = true;
        } else if (c.peek() == 'm') {
            // Works on a copy of the cursor and commits it only when a number follows the m. For
            // "m3" the signal becomes multiplexed with value 3; otherwise c has not moved.
            Cursor after(c);
            after.literal("m");
            std::uint32_t value = 0;
            if (after.unsignedNumber(value)) {
                r.isMultiplexed = true;
                r.multiplexValue = static_cast<std::int32_t>(value);
                // A multiplexed multiplexor (m3M) stays a multiplexed signal; the rest still reads.
                after.literal("M");
                c = after;
            }
        }
        c.character(':');
        // Traced for "8|16@1+ (0.1,0)": start bit 8, length 16, little-endian, unsigned, factor
        // 0.1, offset 0. Each part is optional, and one whose leading character is absent leaves
        // its fields as the record had them.
        std::uint32_t number = 0;
        if (c.unsignedNumber(number))
            r.startBit = static_cast<std::int32_t>(number);
        if (c.character('|') && c.unsignedNumber(number))
            r.bitLength = static_cast<std::int32_t>(number);
        if (c.character('@')) {
            std::uint32_t order = 0;
            const bool hasOrder = c.unsignedNumber(order);
            // Only 0 or a missing number means big-endian; any other number reads as
            // little-endian.
            r.bigEndian = !hasOrder || order == 0;
            const char sign = c.peek();
            r.isSigned = sign == '-';
            if (sign == '-' || sign == '+')
                c.literal(std::string_view(&sign, 1));
        }
        if (c.character('(')) {
            c.realNumber(r.factor);
            c.character(',');
            c.realNumber(r.offset);
            c.character(')');
        }
        if (c.character('[')) {
            c.realNumber(r.minimum);
            c.character('|');
            c.realNumber(r.maximum);
            c.character(']');
        }
        std::string unit;
        if (c.quoted(unit))
            r.unit = std::move(unit);

        // A signal before the first message has no owner and is dropped.
        if (!frame_)
            return;
        vork::RCPtr<SDBSignal> signal(new SDBSignal);
        signal->setRecord(std::move(r));
        signal->setFrame(frame_);
    }

    // --- value types and value descriptions

    void readValueType(Cursor c)
    {
        ValueTypeRecord record;
        c.unsignedNumber(record.canId);
        record.signalName = c.word();
        // Without the colon the statement is dropped, whereas the closing semicolon below is
        // optional.
        if (!c.character(':'))
            return;
        std::uint32_t type = 0;
        if (c.unsignedNumber(type) && (type == 1 || type == 2))
            record.valueType = static_cast<std::int32_t>(type);
        c.character(';');
        valueTypes_.push_back(std::move(record));
    }

    void readValueTable(Cursor c)
    {
        ValueTableRecord record;
        c.unsignedNumber(record.canId);
        record.signalName = c.word();
        // Takes number and text pairs: 0 "N" 1 "D"; gives two entries. The first pair that does
        // not read ends the list, and the pairs before it are kept.
        for (;;) {
            // signed signals describe negative values too; a value past 32 bits keeps its low bits
            std::int64_t value = 0;
            if (!c.signedNumber(value))
                break;
            std::string text;
            if (!c.quoted(text))
                break;
            // Going through the unsigned type keeps the low 32 bits, so 4294967295 is stored as
            // -1.
            record.values.push_back({ static_cast<std::int32_t>(static_cast<std::uint32_t>(value)), std::move(text) });
            if (c.character(';'))
                break;
        }
        valueTables_.push_back(std::move(record));
    }

    // --- attributes

    void readAttributeValue(Cursor c)
    {
        AttributeRecord record;
        // For BA_ "GenMsgCycleTime" BO_ 100 50; the record becomes that name, kind message, id 100
        // and value "50".
        c.quoted(record.name);
        if (c.keywordWithSeparator("BO_")) {
            record.kind = kKindMessage;
            if (!c.signedNumber(record.canId))
                return;
        } else if (c.keywordWithSeparator("SG_")) {
            record.kind = kKindSignal;
            // Where no message id reads, a node name is taken in its place before the signal name.
            if (!c.signedNumber(record.canId))
                record.nodeName = c.word();
            record.signalName = c.word();
        } else if (c.keywordWithSeparator("BU_")) {
            record.kind = kKindNode;
            record.nodeName = c.word();
            if (record.nodeName.empty())
                return;
        }
        c.skipSpace();
        if (c.peek() == '"') {
            if (!c.quoted(record.value))
                return;
        } else {
            record.value = c.plainValue();
        }
        // The value must be followed by a semicolon, otherwise the whole statement is dropped.
        if (c.peek() != ';' || c.atEnd())
            return;
        // The last DBName in the text wins. The record is queued as well, so it is also applied
        // like other attributes.
        if (record.name == "DBName")
            databaseName_ = record.value;
        attributes_.push_back(std::move(record));
    }

    void readAttributeDefault(Cursor c)
    {
        std::string name;
        if (!c.quoted(name))
            return;
        // The definition must already have been read: a default that comes before its BA_DEF_ line
        // has no effect.
        const std::shared_ptr<AttributeDefinition> def = db_->findAttributeDefinition(name);
        if (!def)
            return;
        std::string text;
        AttributeNumber number;
        // The definition's type decides how the default is read, and one that does not read leaves
        // the earlier default untouched.
        switch (def->valueType) {
        case ValueType::String:
            if (!c.quoted(text))
                return;
            break;
        case ValueType::Int:
            if (!c.signedNumber(number.integer))
                return;
            break;
        case ValueType::Float:
            if (!c.realNumber(number.real))
                return;
            break;
        case ValueType::Enum:
            text = c.word();
            if (text.empty())
                return;
            break;
        }
        // Written only after a successful read, through the pointer that the database lookup
        // returned.
        def->defaultText = std::move(text);
        def->defaultNumber = number;
    }

    void readAttributeDefinition(Cursor c)
    {
        AttributeDefinition def;
        if (c.keywordWithSeparator("BO_"))
            def.objectType = ObjectType::Message;
        else if (c.keywordWithSeparator("SG_"))
            def.objectType = ObjectType::Signal;
        else if (c.keywordWithSeparator("BU_"))
            def.objectType = ObjectType::Node;
        if (!c.quoted(def.name))
            return;
        const std::string type = c.word();
        if (type.empty())
            return;
        // INT and FLOAT need both bounds; if either is missing, no definition is added, and values
        // of that name are later treated as undefined.
        if (type == "INT") {
            def.valueType = ValueType::Int;
            if (!c.signedNumber(def.minimum.integer) || !c.signedNumber(def.maximum.integer))
                return;
        } else if (type == "FLOAT") {
            def.valueType = ValueType::Float;
            if (!c.realNumber(def.minimum.real) || !c.realNumber(def.maximum.real))
                return;
        } else if (type == "STRING") {
            def.valueType = ValueType::String;
        } else if (type == "ENUM") {
            def.valueType = ValueType::Enum;
            std::string text;
            if (c.quoted(text)) {
                def.enumTexts.push_back(text);
                // A comma with no quoted text after it ends the list, and the texts read so far
                // stay.
                while (c.peek() == ',' && !c.atEnd()) {
                    c.literal(",");
                    if (!c.quoted(text))
                        break;
                    def.enumTexts.push_back(text);
                }
            }
        } else {
            // A type word not handled above is taken as an integer, and its bounds are not read.
            def.valueType = ValueType::Int;
        }
        db_->addAttributeDefinition(def);
    }

    // --- end of input

    SDBFrame* frameById(std::uint32_t id) const { return network_->findFrameById(id); }

    void finish()
    {
        // Text with neither a BU_ nor a BO_ line has no network; the queued records are discarded,
        // and the lookups below, which use network_ unchecked, are not reached.
        if (!network_)
            return;
        if (databaseName_ != network_->name())
            network_->setName(databaseName_);
        for (const ValueTypeRecord& r : valueTypes_)
            db_->setSignalValueType(r.canId, r.signalName, r.valueType);
        // Entries whose message or signal does not exist are passed over.
        for (const ValueTableRecord& r : valueTables_) {
            SDBFrame* frame = frameById(r.canId);
            SDBSignal* signal = frame ? frame->findSignal(r.signalName) : nullptr;
            if (signal)
                signal->setValueTable(r.values);
        }
        for (const AttributeRecord& r : attributes_)
            applyAttribute(r);
        for (const CommentRecord& r : comments_)
            applyComment(r);
        // Long names last, once every lookup by the name in the statements is made; of several
        // values for one object the first in the file stands.
        std::set<const void*> named;
        for (const AttributeRecord& r : attributes_)
            applyLongName(r, named);
    }

    // A SystemSignalLongSymbol or SystemMessageLongSymbol value gives its signal or message that name.
    void applyLongName(const AttributeRecord& r, std::set<const void*>& named)
    {
        // A negative id means that none was given, and an empty value would leave the object
        // nameless.
        if (r.value.empty() || r.canId < 0)
            return;
        SDBFrame* frame = frameById(static_cast<std::uint32_t>(r.canId));
        if (!frame)
            return;
        if (r.kind == kKindSignal && r.name == "SystemSignalLongSymbol") {
            SDBSignal* signal = frame->findSignal(r.signalName);
            // The set holds the addresses of objects already renamed; insert fails for a repeat,
            // so a second long name is ignored. An object enters it only once it has been found.
            if (!signal || !named.insert(signal).second)
                return;
            // The record is copied, changed and set back, so the other signal fields keep their
            // values.
            SignalRecord record = signal->record();
            record.name = r.value;
            signal->setRecord(std::move(record));
        } else if (r.kind == kKindMessage && r.name == "SystemMessageLongSymbol" && named.insert(frame).second) {
            frame->setName(r.value);
        }
    }

    void applyAttribute(const AttributeRecord& r)
    {
        SDBFrame* frame = r.canId >= 0 ? frameById(static_cast<std::uint32_t>(r.canId)) : nullptr;
        const std::shared_ptr<AttributeDefinition> def = db_->findAttributeDefinition(r.name);
        // Values without a definition are dropped, with one exception: GenMsgCycleTime on a known
        // message sets its cycle time directly, so "50" gives 50. With a definition it goes
        // through setAttribute instead.
        if (!def) {
            if (r.kind == kKindMessage && r.name == "GenMsgCycleTime" && frame)
                frame->setCycleTime(static_cast<std::int32_t>(detail::signedNumberOf(r.value)));
            return;
        }
        AttributeValue value;
        // Only the member that fits the defined type is filled; enumeration values stay as the
        // text written in the statement.
        switch (def->valueType) {
        case ValueType::Int: value.number.integer = detail::signedNumberOf(r.value); break;
        case ValueType::Float: value.number.real = detail::realNumberOf(r.value); break;
        case ValueType::String:
        case ValueType::Enum: value.text = r.value; break;
        }
        // The object keyword in the statement wins, and the definition's object type fills in when
        // there was none. A message attribute written without BO_ and an id then has no frame, so
        // nothing is set.
        const int kind = r.kind != 0 ? r.kind : static_cast<int>(def->objectType);
        SDBObject* target = nullptr;
        switch (kind) {
        case kKindMessage: target = frame; break;
        case kKindNode: target = network_->findNode(r.nodeName); break;
        // Without a frame, because the id is absent or unknown, the signal is looked up by name
        // across the network.
        case kKindSignal: target = frame ? frame->findSignal(r.signalName) : network_->findSignal(r.signalName); break;
        case 0: target = db_.get(); break;
        default: break;
        }
        if (target)
            target->setAttribute(def, value);
    }

    void applyComment(const CommentRecord& r)
    {
        // Node comments and unrecognised ones reach the default branch and change nothing.
        switch (r.kind) {
        case kKindNetwork: db_->setNetworkComment(r.text); break;
        case kKindMessage:
            if (SDBFrame* frame = frameById(r.canId))
                frame->setComment(r.text);
            break;
        case kKindSignal:
            if (SDBFrame* frame = frameById(r.canId)) {
                if (SDBSignal* signal = frame->findSignal(r.objectName))
                    signal->setComment(r.text);
            }
            break;
        default: break;
        }
    }

    // Held by reference: the source must outlive the reader.
    LineSource& lines_;
    vork::RCPtr<SignalDatabase> db_;
    vork::RCPtr<SDBNetwork> network_;
    // The message that receives the next SG_ lines; null until the first BO_ line.
    SDBFrame* frame_ = nullptr;
    std::string databaseName_;
    std::vector<CommentRecord> comments_;
    std::vector<ValueTypeRecord> valueTypes_;
    std::vector<ValueTableRecord> valueTables_;
    std::vector<AttributeRecord> attributes_;
};

} // namespace

vork::RCPtr<SignalDatabase> readDbc(std::string_view text, bool fileLines)
{
    MemoryLines lines(text, fileLines);
    return Reader(lines).run();
}

vork::RCPtr<SignalDatabase> loadDbcText(const char* text, std::uint32_t length)
{
    // A null pointer with length 0 counts as empty text and gives a database without a network;
    // with any other length the result is null.
    if (!text)
        return length == 0 ? readDbc(std::string_view(), false) : nullptr;
    return readDbc(std::string_view(text, length), false);
}

vork::RCPtr<SignalDatabase> loadDbcFile(const std::wstring& path)
{
    const std::filesystem::path file(platform::codepage::fromWide(platform::codepage::utf8, path));
    std::error_code ec;
    // The error_code overload does not throw: a missing path answers false, like a directory does.
    if (!std::filesystem::is_regular_file(file, ec))
        return nullptr;
    // Binary mode leaves carriage returns in the data on every platform, so that FileLines alone
    // decides which ones are dropped.
    std::ifstream in(file, std::ios::in | std::ios::binary);
    if (!in)
        return nullptr;
    FileLines lines(in);
    vork::RCPtr<SignalDatabase> db = Reader(lines).run();
    // getline ends the loop on a read error just as it does at the end of the file. Only this
    // check, made after the run, tells them apart and rejects a database read in part.
    if (in.bad())
        return nullptr;
    return db;
}

} // namespace sdbapi
