#include "zorov/core/dbc_writer.h"

#include "platform/files/atomic_save.h"
#include "zorov/core/check.h"
#include "zorov/core/dbc_merge.h"
#include "zorov/core/dbc_reader.h"
#include "zorov/core/errors.h"
#include "zorov/core/internal/dbc_keywords.h"
#include "zorov/core/internal/dbc_lexer.h"
#include "zorov/core/name_factory.h"
#include "zorov/core/placeholder_names.h"
#include "zorov/core/record_functions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <string_view>
#include <type_traits>
#include <unordered_set>
#include <vector>

#include <xxhash.h>

using namespace zorov_core;

namespace {

constexpr const char* kSource = "dbcwrite";
constexpr std::size_t kFlushSize = 1 << 16;

class Out
{
public:
    Out(platform::files::AtomicSave* save, DbcLineEnds lineEnds, XXH3_state_t* hash = nullptr)
        : mSave(save)
        , mHash(hash)
        , mLineEnd(lineEnds == DbcLineEnds::CrLf ? "\r\n" : "\n")
    {
        mText.reserve(save || hash ? kFlushSize * 2 : kFlushSize);
    }

    // Fixed text of the format; every line feed becomes the file's line end.
    Out& operator<<(std::string_view text)
    {
        std::size_t lf;
        while ((lf = text.find('\n')) != std::string_view::npos) {
            put(text.substr(0, lf));
            ++mHeldLineEnds;
            text.remove_prefix(lf + 1);
        }
        put(text);
        return *this;
    }

    Out& operator<<(const char* text) { return *this << std::string_view(text ? text : ""); }
    Out& operator<<(const std::string& text) { return *this << std::string_view(text); }

    // "%.15G" where that reads back as the same double, else the fewest digits that do (at most 17).
    // A fingerprint takes the double's bits instead, which tell the same numbers apart.
    Out& number(double value)
    {
        if (mHash && !mSave) {
            char raw[1 + sizeof value] = { '\x01' };
            std::memcpy(raw + 1, &value, sizeof value);
            return put(raw, raw + sizeof raw);
        }
        // An integer read beyond 32 bits is written as it was read, which reads back as this double.
        if (mIntegers && !mIntegers->empty()) {
            std::uint64_t bits;
            std::memcpy(&bits, &value, sizeof bits);
            auto it = mIntegers->find(bits);
            if (it != mIntegers->end())
                return put(it->second);
        }
        char buffer[64];
        std::to_chars_result result {};
        for (int precision = 15; precision <= 17; ++precision) {
            result
                = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, precision);
            bool huge = false;
            const char* digits = buffer + (buffer[0] == '-');
            double back
                = realValue(std::string_view(digits, static_cast<std::size_t>(result.ptr - digits)), huge);
            if (buffer[0] == '-')
                back = -back;
            if (back == value || !std::isfinite(value))
                break;
        }
        for (char* p = buffer; p != result.ptr; ++p) {
            if (*p >= 'a' && *p <= 'z')
                *p = static_cast<char>(*p - 'a' + 'A');
        }
        return put(buffer, result.ptr);
    }

    Out& integer(long long value)
    {
        char buffer[32];
        auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        return put(buffer, result.ptr);
    }

    Out& hex(unsigned value)
    {
        char buffer[16];
        auto result = std::to_chars(buffer, buffer + sizeof buffer, value, 16);
        for (char* p = buffer; p != result.ptr; ++p) {
            if (*p >= 'a' && *p <= 'f')
                *p = static_cast<char>(*p - 'a' + 'A');
        }
        return put(buffer, result.ptr);
    }

    // Right-aligned unsigned number in a field of width characters ("%5u").
    Out& padded(unsigned value, int width)
    {
        char buffer[16];
        auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        const int digits = static_cast<int>(result.ptr - buffer);
        if (digits < width)
            put(std::string(static_cast<std::size_t>(width - digits), ' '));
        return put(buffer, result.ptr);
    }

    // The last line gets its line end; the empty lines after it are left out.
    void finish()
    {
        if (mHeldLineEnds > 0)
            mText += mLineEnd;
        mHeldLineEnds = 0;
        flush();
    }

    std::string take() { return std::move(mText); }

    void useIntegers(const std::unordered_map<std::uint64_t, std::string>* integers) { mIntegers = integers; }

private:
    // Line ends wait until text follows them, so that the text ends with one.
    Out& put(std::string_view text)
    {
        if (text.empty())
            return *this;
        for (; mHeldLineEnds > 0; --mHeldLineEnds)
            mText += mLineEnd;
        mText.append(text);
        if (mText.size() >= kFlushSize)
            flush();
        return *this;
    }

    // Hands the text to the file or the hash; kept in memory otherwise.
    void flush()
    {
        if (!mSave && !mHash)
            return;
        if (mSave)
            mSave->write(mText);
        if (mHash)
            XXH3_128bits_update(mHash, mText.data(), mText.size());
        mText.clear();
    }

    Out& put(const char* begin, const char* end)
    {
        return put(std::string_view(begin, static_cast<std::size_t>(end - begin)));
    }

    platform::files::AtomicSave* mSave;
    XXH3_state_t* mHash;
    const char* mLineEnd;
    std::size_t mHeldLineEnds = 0;
    std::string mText;
    const std::unordered_map<std::uint64_t, std::string>* mIntegers = nullptr;
};

// The new-symbol block: an empty line, "NS_ : ", a tab-indented line per keyword that may follow
// NS_, an empty line; lines end with lineEnd.
bool newSymbolLines(std::string& out, const char* lineEnd)
{
    out += lineEnd;
    out += "NS_ : ";
    out += lineEnd;
    bool wrote = false;
    for (int k = kwNS_DESC; k <= kwSG_MUL_VAL; ++k) {
        out += '\t';
        out += kKeywords[k];
        out += lineEnd;
        wrote = true;
    }
    out += lineEnd;
    return wrote;
}

// A text in double quotes. A double quote inside gets a backslash before it, so that the text
// reads back as it was. Backslashes at the end are left out: the grammar has no way to write one
// before the closing quote (the reader never makes such a text; a program can).
std::string q(const char* text)
{
    const char* begin = text ? text : "";
    const char* end = begin + std::strlen(begin);
    while (end > begin && end[-1] == '\\')
        --end;
    std::string result = "\"";
    for (const char* p = begin; p < end; ++p) {
        if (*p == '"')
            result += "\\\"";
        else
            result += *p;
    }
    result += '"';
    return result;
}

bool symbolChar(char ch)
{
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '_';
}

// How a record's name can be written.
enum class NameForm {
    Plain, ///< a symbol of 1 to 32 characters: written as it is
    Long, ///< a symbol longer than 32 characters: the name factory shortens it
    Invalid, ///< no symbol the reader accepts: written as a substitute with a long-name attribute
    Empty, ///< no name: the name factory's placeholder
};

NameForm nameForm(const char* name)
{
    if (!name || !*name)
        return NameForm::Empty;
    std::size_t length = 0;
    for (const char* p = name; *p; ++p, ++length) {
        if (!symbolChar(*p))
            return NameForm::Invalid;
    }
    if (name[0] >= '0' && name[0] <= '9')
        return NameForm::Invalid;
    if (length > 32)
        return NameForm::Long;
    if (findKeyword(name) >= 0 || IsDummyNodeName(name))
        return NameForm::Invalid;
    return NameForm::Plain;
}

bool nameFits(const char* name)
{
    return nameForm(name) == NameForm::Plain;
}

// An empty name, as a long-name attribute with an empty text leaves it.
bool emptyName(const char* name)
{
    return name && !*name;
}

// Whether the written name differs from the name, which then travels in a long-name attribute.
bool needsLongName(const char* name)
{
    const NameForm form = nameForm(name);
    return form == NameForm::Long || form == NameForm::Invalid || emptyName(name);
}

// A symbol made of the name, longer than 32 characters so that the name factory gives it a unique
// short form and marks the kind as shortened.
std::string substituteSource(const char* name)
{
    std::string result;
    if (name[0] >= '0' && name[0] <= '9')
        result += '_';
    for (const char* p = name; *p; ++p)
        result += symbolChar(*p) ? *p : '_';
    result.append(33, '_');
    return result;
}

struct Lists
{
    symblk* nodes;
    msgblk* messages;
    env_var_blk* envVars;
    btlblk* timings;
    attr_def* defs;
    attr* dbValues;
    cat* categories;
    c* filterCategories;
    rxblk* filterNodes;
    int filterValue;
    const char* comment;
    const char* userData;
    sigtype* types;
    valtable* tables;
    bool extended;
    const DbcReadNotes* notes;
};

struct Writer : Lists
{
    Writer(Out& output, const Lists& lists, bool fingerprint = false)
        : Lists(lists)
        , out(output)
        , canonical(fingerprint)
        , dummyNode(DummyNodeName(words().NodeWord()))
        , accessPrefix(" " + DummyAccessPrefix(words().AccessWord()))
        , accessWordFoundAhead(accessWordAhead() == words().AccessWord())
    {
        if (notes)
            out.useIntegers(&notes->integers);
    }

    // The placeholders are written in the words of the text read, else in the project's own.
    PlaceholderWords words() const { return notes ? notes->placeholders : PlaceholderWords {}; }

    // The access word a reader takes at the first access line from what comes before it (the dummy
    // node's word, or the project's own).
    std::string accessWordAhead() const
    {
        PlaceholderWords before = words();
        before.access.clear();
        return before.AccessWord();
    }

    Out& out;
    bool canonical; ///< values in definition-name order (a fingerprint, not a file)
    const std::string dummyNode;
    const std::string accessPrefix;
    const bool accessWordFoundAhead;
    VNameFactory& names = NameFactory();
    std::string scratch;

    // Written names: a symbol of 1 to 32 characters stays as it is, so only others ask the factory.
    // A name that is no symbol is given to the factory through a stand-in record whose name is a
    // symbol made of it (the factory reads only the name).
    template <typename T, typename Get>
    std::string_view writtenName(
        const T& record, std::map<const T*, std::pair<std::string, T>>& standIns, Get get)
    {
        NameForm form = nameForm(record.name);
        if (form == NameForm::Plain && !repeatedNode(record))
            return record.name;
        if (form == NameForm::Long && whole(record.name) && !repeatedNode(record))
            return record.name;
        if (form == NameForm::Plain)
            form = NameForm::Invalid;
        if (form == NameForm::Invalid) {
            auto [it, inserted] = standIns.try_emplace(&record);
            if (inserted) {
                it->second.first = substituteSource(record.name);
                it->second.second = T {};
                it->second.second.name = it->second.first.data();
            }
            scratch = (names.*get)(it->second.second);
        } else {
            scratch = (names.*get)(record);
        }
        return scratch;
    }
    // A name longer than 32 characters that the text read gave whole: written so again.
    bool whole(const char* name) const
    {
        return notes && name && !notes->wholeNames.empty() && notes->wholeNames.count(name) != 0;
    }
    bool fits(const char* name) const { return nameFits(name) || (nameForm(name) == NameForm::Long && whole(name)); }

    // Nodes that bear the plain name of a node before them. A node list names each node once, so
    // such a node is written under a substitute and keeps its name in a long-name attribute.
    std::unordered_set<const symblk*> repeatedNodes;
    template <typename T> bool repeatedNode(const T& record) const
    {
        if constexpr (std::is_same_v<T, symblk>)
            return repeatedNodes.count(&record) != 0;
        else
            return false;
    }
    bool needsNodeLongName(const symblk& node) const
    {
        return (needsLongName(node.name) && !whole(node.name)) || repeatedNodes.count(&node) != 0;
    }

    std::map<const symblk*, std::pair<std::string, symblk>> nodeStandIns;
    std::map<const msgblk*, std::pair<std::string, msgblk>> messageStandIns;
    std::map<const sigblk*, std::pair<std::string, sigblk>> signalStandIns;
    std::map<const env_var_blk*, std::pair<std::string, env_var_blk>> envVarStandIns;

    std::string_view nodeName(const symblk& node)
    {
        return writtenName(node, nodeStandIns, &VNameFactory::GetNodeShortName);
    }
    std::string_view messageName(const msgblk& msg)
    {
        return writtenName(msg, messageStandIns, &VNameFactory::GetMessageShortName);
    }
    std::string_view signalName(const sigblk& sig)
    {
        return writtenName(sig, signalStandIns, &VNameFactory::GetSignalShortName);
    }
    std::string_view envVarName(const env_var_blk& ev)
    {
        return writtenName(ev, envVarStandIns, &VNameFactory::GetEnvVarShortName);
    }
    std::string_view refName(const rxblk& entry)
    {
        if (!entry.symbol)
            return dummyNode;
        return nodeName(*entry.symbol);
    }

    void commentBody(const char* text) { out << q(text) << ";\n"; }

    // A definition's name in quotes: the whole name read where the definition holds it cut.
    std::string defName(const attr_def& def) const
    {
        if (notes && !notes->definitionNames.empty()) {
            auto it = notes->definitionNames.find(def.name);
            if (it != notes->definitionNames.end())
                return q(it->second.c_str());
        }
        return q(def.name);
    }

    // A unit in quotes: the whole unit read where the record holds it cut.
    std::string unitText(const char* unit) const
    {
        if (notes && !notes->units.empty()) {
            auto it = notes->units.find(unit);
            if (it != notes->units.end())
                return q(it->second.c_str());
        }
        return q(unit);
    }

    // A definition the text gave no default, whose default is still the one the reader gives it then.
    bool defaultUnread(const attr_def& def) const
    {
        if (!notes || !notes->withoutDefault.count(def.name))
            return false;
        if (def.dtyp == kDtypString || def.dtyp == kDtypEnum)
            return !def.default_value.text || !*def.default_value.text;
        return def.default_value.number == def.min;
    }

    void valueTypePart(const attr_def& def)
    {
        switch (def.dtyp) {
        case kDtypInt:
            out << "INT ";
            break;
        case kDtypFloat:
            out << "FLOAT ";
            break;
        case kDtypString:
            out << "STRING ";
            return;
        case kDtypEnum:
            out << "ENUM ";
            enumValues(def.enum_values ? def.enum_values : "");
            return;
        case kDtypHex:
            out << "HEX ";
            break;
        default:
            return;
        }
        out.number(def.min);
        out << " ";
        out.number(def.max);
    }

    // The value texts are the pieces between line feeds, an empty one written as
    // "korvid_leerstring". A text those pieces would not give back on reading (only a value that
    // itself held a line feed makes one) is written as a single value, an empty text as no value.
    void enumValues(std::string_view text)
    {
        std::vector<std::string_view> values;
        bool emptyWritten = false;
        std::string_view rest = text;
        std::size_t lf;
        while ((lf = rest.find('\n')) != std::string_view::npos) {
            values.push_back(rest.substr(0, lf));
            emptyWritten = emptyWritten || values.back().empty();
            rest.remove_prefix(lf + 1);
        }
        if (!rest.empty() || !emptyWritten)
            values.push_back(rest);
        // A value ending with a backslash cannot stand before its closing quote: then the whole
        // text is written as one value, its line feeds inside, which reads back the same.
        bool backslashEnd = false;
        for (std::size_t i = 0; i + 1 < values.size(); ++i)
            backslashEnd = backslashEnd || (!values[i].empty() && values[i].back() == '\\');
        if (text.empty())
            values.clear(); // as read from an ENUM without values
        else if (backslashEnd || enumTextOf(values) != text)
            values.assign(1, text);
        bool first = true;
        for (std::string_view value : values) {
            out << (first ? " " : ",");
            out << (value.empty() ? std::string("\"korvid_leerstring\"") : q(std::string(value).c_str()));
            first = false;
        }
    }

    // The stored text the reader makes of the value texts of an ENUM definition.
    static std::string enumTextOf(const std::vector<std::string_view>& values)
    {
        std::string joined;
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (i)
                joined += '\n';
            if (values[i] != "korvid_leerstring")
                joined += values[i];
        }
        if (!values.empty() && (values.back().empty() || values.back() == "korvid_leerstring"))
            joined += '\n';
        return joined;
    }

    void attrValue(const attr& value)
    {
        if (value.def && value.def->dtyp == kDtypString)
            out << q(value.value.text);
        else
            out.number(value.value.number);
    }

    static const char* objectKeyword(sig_db_obj_t obj)
    {
        switch (obj) {
        case kObjNode:
            return "BU_ ";
        case kObjMessage:
            return "BO_ ";
        case kObjSignal:
        case kObjSigType:
            return "SG_ ";
        case kObjEnvVar:
            return "EV_ ";
        default:
            return "";
        }
    }

    void run()
    {
        names.Clear();
        out << "VERSION " << q(userData) << "\n\n";

        // Short names of the whole database are used before any substitute is chosen. A kind
        // whose names all stay as they are needs no substitute, so its names are not entered.
        bool substitutes[4] = {}; // env var, node, message, signal
        for (env_var_blk* ev = envVars; ev; ev = ev->next) {
            substitutes[0] = substitutes[0] || !fits(ev->name);
            emptyNames[3] = emptyNames[3] || emptyName(ev->name);
        }
        std::unordered_set<std::string_view> nodeNames;
        for (symblk* node = nodes; node; node = node->next) {
            substitutes[1] = substitutes[1] || !fits(node->name);
            emptyNames[2] = emptyNames[2] || emptyName(node->name);
            if (nameFits(node->name) && !nodeNames.insert(node->name).second)
                repeatedNodes.insert(node);
        }
        substitutes[1] = substitutes[1] || !repeatedNodes.empty();
        for (msgblk* msg = messages; msg; msg = msg->next) {
            substitutes[2] = substitutes[2] || !fits(msg->name);
            emptyNames[1] = emptyNames[1] || emptyName(msg->name);
            for (sigblk* sig = msg->signals; sig; sig = sig->next) {
                substitutes[3] = substitutes[3] || !fits(sig->name);
                emptyNames[0] = emptyNames[0] || emptyName(sig->name);
            }
        }
        for (env_var_blk* ev = envVars; ev && substitutes[0]; ev = ev->next) {
            if (nameFits(ev->name))
                names.GetEnvVarShortName(*ev);
        }
        for (symblk* node = nodes; node && substitutes[1]; node = node->next) {
            if (nameFits(node->name) && !repeatedNodes.count(node))
                names.GetNodeShortName(*node);
        }
        for (msgblk* msg = messages; msg && substitutes[2]; msg = msg->next) {
            if (nameFits(msg->name))
                names.GetMessageShortName(*msg);
        }
        for (msgblk* msg = messages; msg && substitutes[3]; msg = msg->next) {
            for (sigblk* sig = msg->signals; sig; sig = sig->next) {
                if (nameFits(sig->name))
                    names.GetSignalShortName(*sig);
            }
        }

        // Names the text read gave through a long-name attribute keep the short names it used.
        if (notes && !notes->shortNames.empty()) {
            auto noted = [&](char kind, const char* name, const std::string& scope = {}) -> const std::string* {
                if (!name || nameForm(name) != NameForm::Long || whole(name))
                    return nullptr;
                auto it = notes->shortNames.find(kind + scope + '\x1f' + name);
                return it == notes->shortNames.end() ? nullptr : &it->second;
            };
            for (symblk* node = nodes; node; node = node->next) {
                if (const std::string* n = noted('N', node->name); n && !repeatedNodes.count(node))
                    names.ReserveNodeShortName(*node, *n);
            }
            for (msgblk* msg = messages; msg; msg = msg->next) {
                if (const std::string* n = noted('M', msg->name))
                    names.ReserveMessageShortName(*msg, *n);
                for (sigblk* sig = msg->signals; sig; sig = sig->next) {
                    if (const std::string* n = noted('S', sig->name, std::to_string(msg->id)))
                        names.ReserveSignalShortName(*sig, *n);
                }
            }
            for (env_var_blk* ev = envVars; ev; ev = ev->next) {
                if (const std::string* n = noted('E', ev->name))
                    names.ReserveEnvVarShortName(*ev, *n);
            }
        }

        if (needsNewSymbols()) {
            std::string block;
            newSymbolLines(block, "\n");
            out << block;
        }

        out << "BS_:\n";
        for (btlblk* t = timings; t; t = t->next) {
            out << " ";
            out.padded(t->baudrate, 5) << ":";
            out.padded(t->btr1, 3) << ",";
            out.padded(t->btr2, 3) << "\n";
        }
        out << "\n";

        nodeList();

        for (valtable* table = tables; table; table = table->next) {
            out << "VAL_TABLE_ " << table->name << " ";
            valueList(table->values);
            out << ";\n";
        }
        out << "\n";

        for (msgblk* msg = messages; msg; msg = msg->next) {
            out << "\nBO_ ";
            out.integer(msg->id);
            out << " " << messageName(*msg) << ":";
            out << " ";
            out.integer(msg->dlc);
            out << " ";
            if (msg->station && msg->station->name)
                out << nodeName(*msg->station);
            else
                out << dummyNode;
            out << "\n";
            for (sigblk* sig = msg->signals; sig; sig = sig->next)
                signalLine(*sig);
        }
        out << "\n";

        for (msgblk* msg = messages; msg; msg = msg->next) {
            // The BO_ line already gives its sender as the only transmitter; any other list is written,
            // or relation values on its transmitters would not read back.
            const rxblk* tx = msg->transmitters;
            if (!tx || (!tx->next && tx->symbol == msg->station && msg->station && msg->station->name))
                continue;
            out << "BO_TX_BU_ ";
            out.integer(msg->id);
            out << " : ";
            for (rxblk* r = msg->transmitters; r; r = r->next)
                out << (r == msg->transmitters ? "" : ",") << refName(*r);
            out << ";\n";
        }
        out << "\n";

        unsigned position = 0;
        for (env_var_blk* ev = envVars; ev; ev = ev->next) {
            ++position;
            out << "\nEV_ " << envVarName(*ev) << ":";
            out << " ";
            out.integer(ev->type == kEnvVarString || ev->type == kEnvVarData ? 0 : ev->type);
            out << " [";
            out.number(ev->min) << "|";
            out.number(ev->max) << "]";
            out << " " << unitText(ev->unit);
            out << " ";
            out.number(ev->initial);
            out << " ";
            out.integer(position);
            out << accessPrefix;
            const unsigned code = ev->access_type | (ev->type == kEnvVarString ? 0x8000u : 0u);
            // At the first access line a reader tells the file's access word from the code only
            // where the code begins with a digit, unless the word is the one it takes from what
            // comes before ("ZETA" and the code D0 beside the dummy node Zetad__XXX would read as
            // "ZETAD" and the code 0).
            unsigned first = code;
            while (first > 0xFu)
                first >>= 4;
            if (position == 1 && !accessWordFoundAhead && first >= 0xAu)
                out << "0";
            out.hex(code);
            out << " ";
            if (ev->access_nodes) {
                for (rxblk* r = ev->access_nodes; r; r = r->next)
                    out << (r == ev->access_nodes ? " " : ",") << refName(*r);
                out << ";\n";
            } else {
                out << dummyNode << ";\n";
            }
        }
        for (env_var_blk* ev = envVars; ev; ev = ev->next) {
            if (ev->type != kEnvVarData)
                continue;
            out << "ENVVAR_DATA_ " << envVarName(*ev) << ":";
            out << " ";
            out.integer(ev->data_size);
            out << ";\n";
        }

        for (sigtype* type = types; type; type = type->next) {
            out << "SGTYPE_ " << type->name;
            out << " : ";
            out.integer(type->length);
            out << "@" << ((type->flags & kSigFlagMotorola) ? "0" : "1");
            out << ((type->flags & kSigFlagSigned) ? "-" : "+");
            out << " (";
            out.number(type->factor) << ",";
            out.number(type->offset) << ")";
            out << " [";
            out.number(type->min) << "|";
            out.number(type->max) << "]";
            out << " " << unitText(type->unit) << " ";
            out << " ";
            out.number(type->default_value);
            if (type->value_list)
                out << " " << type->value_list->name;
            out << ";\n";
        }
        out << "\n";

        comments();
        definitions();
        values();
        relationValues();
        valueDescriptions();
        categoryLines();
        filterLine();
        tailSections();
        out.finish();
    }

    // The nodes that need not stand in BU_: the nodes at the end of the list that the text only
    // referred to, while the statements still refer to them in list order, so that reading makes
    // them again in their places.
    std::unordered_set<const symblk*> undeclaredNodes()
    {
        std::unordered_set<const symblk*> result;
        if (!notes || notes->undeclaredNodes.empty())
            return result;
        // The order in which the reader makes the nodes referred to: a message's receivers, then its
        // sender, then the BO_TX_BU_ lines, then the EV_ lines.
        std::vector<const symblk*> order;
        std::unordered_set<const symblk*> seen;
        auto refer = [&](const symblk* node) {
            if (node && seen.insert(node).second)
                order.push_back(node);
        };
        auto referList = [&](const rxblk* list) {
            for (const rxblk* r = list; r; r = r->next)
                refer(r->symbol);
        };
        for (msgblk* msg = messages; msg; msg = msg->next) {
            for (sigblk* sig = msg->signals; sig; sig = sig->next)
                referList(sig->receivers);
            if (msg->station && msg->station->name)
                refer(msg->station);
        }
        for (msgblk* msg = messages; msg; msg = msg->next) {
            const rxblk* tx = msg->transmitters;
            if (tx && (tx->next || tx->symbol != msg->station || !msg->station || !msg->station->name))
                referList(tx);
        }
        for (env_var_blk* ev = envVars; ev; ev = ev->next)
            referList(ev->access_nodes);
        std::unordered_set<const symblk*> filtered;
        for (const rxblk* r = filterNodes; r; r = r->next)
            filtered.insert(r->symbol);
        // A node the text never declared that nothing names any more (its last mention deleted) and
        // that has nothing of its own goes with its mentions; the others keep their places.
        std::vector<const symblk*> list;
        for (const symblk* node = nodes; node; node = node->next) {
            if (node->name && notes->undeclaredNodes.count(node->name) && !seen.count(node) && !filtered.count(node)
                && !(node->comment && *node->comment) && !node->attrs && !node->category)
                result.insert(node);
            else
                list.push_back(node);
        }
        // The longest such end of the list whose references come in its order.
        std::size_t start = list.size();
        while (start > 0 && list[start - 1]->name && seen.count(list[start - 1])
            && notes->undeclaredNodes.count(list[start - 1]->name))
            --start;
        for (; start < list.size(); ++start) {
            const std::unordered_set<const symblk*> tail(list.begin() + static_cast<std::ptrdiff_t>(start), list.end());
            std::size_t next = start;
            for (const symblk* node : order) {
                if (tail.count(node) && list[next] == node)
                    ++next;
                else if (tail.count(node))
                    break;
            }
            if (next == list.size())
                break;
        }
        result.insert(list.begin() + static_cast<std::ptrdiff_t>(start), list.end());
        return result;
    }

    // The nodes declared as read, a declared dummy node in its place.
    void nodeList()
    {
        const std::unordered_set<const symblk*> undeclared = undeclaredNodes();
        out << "BU_:";
        const char* gap = notes && notes->nodesOnOwnLines ? "\n\t" : " ";
        std::size_t declared = 0;
        std::size_t dummies = 0;
        const std::size_t dummyCount = notes ? notes->dummyNodes.size() : 0;
        for (symblk* node = nodes; node; node = node->next) {
            if (undeclared.count(node))
                continue;
            for (; dummies < dummyCount && notes->dummyNodes[dummies] <= declared; ++dummies)
                out << gap << dummyNode;
            out << gap << nodeName(*node);
            ++declared;
        }
        for (; dummies < dummyCount; ++dummies)
            out << gap << dummyNode;
        out << "\n";
    }

    bool needsNewSymbols() const
    {
        if (comment && *comment)
            return true;
        for (symblk* node = nodes; node; node = node->next) {
            if (node->comment && *node->comment)
                return true;
        }
        for (msgblk* msg = messages; msg; msg = msg->next) {
            if ((msg->comment && *msg->comment) || msg->signals)
                return true;
        }
        for (env_var_blk* ev = envVars; ev; ev = ev->next) {
            if (ev->type == kEnvVarData)
                return true;
        }
        return filterCategories || filterNodes || defs || categories || types;
    }

    void valueList(val* list)
    {
        for (val* v = list; v; v = v->next) {
            out.integer(v->value);
            out << " " << q(v->text) << " ";
        }
    }

    void signalLine(sigblk& sig)
    {
        out << " SG_ ";
        if (sig.name)
            out << signalName(sig);
        else
            out << dummyNode;
        const bool multiplexed = sig_db_signal_is_multiplexed(&sig);
        const bool multiplexor = sig_db_signal_is_multiplexor(&sig);
        if (multiplexed) {
            out << " m";
            out.integer(sig.mux_ranges ? sig.mux_ranges->first : 0);
            if (multiplexor)
                out << "M";
        } else if (multiplexor) {
            out << " M";
        }
        out << " : ";
        out.integer(sig.start_bit);
        out << "|";
        out.integer(sig.length);
        out << "@" << ((sig.flags & kSigFlagMotorola) ? "0" : "1");
        out << ((sig.flags & kSigFlagSigned) ? "-" : "+");
        out << " (";
        out.number(sig.factor) << ",";
        out.number(sig.offset) << ")";
        out << " [";
        out.number(sig.min) << "|";
        out.number(sig.max) << "]";
        out << " " << unitText(sig.unit) << " ";
        if (sig.receivers) {
            for (rxblk* r = sig.receivers; r; r = r->next)
                out << (r == sig.receivers ? " " : ",") << refName(*r);
            out << "\n";
        } else {
            out << dummyNode << "\n";
        }
    }

    void comments()
    {
        if (comment && *comment) {
            out << "CM_ ";
            commentBody(comment);
        }
        for (symblk* node = nodes; node; node = node->next) {
            if (node->comment && *node->comment) {
                out << "CM_ BU_ " << nodeName(*node) << " ";
                commentBody(node->comment);
            }
        }
        for (msgblk* msg = messages; msg; msg = msg->next) {
            if (msg->comment && *msg->comment) {
                out << "CM_ BO_ ";
                out.integer(msg->id);
                out << " ";
                commentBody(msg->comment);
            }
            for (sigblk* sig = msg->signals; sig; sig = sig->next) {
                if (sig->comment && *sig->comment) {
                    out << "CM_ SG_ ";
                    out.integer(msg->id);
                    out << " " << signalName(*sig) << " ";
                    commentBody(sig->comment);
                }
            }
        }
        for (env_var_blk* ev = envVars; ev; ev = ev->next) {
            if (ev->comment && *ev->comment) {
                out << "CM_ EV_ " << envVarName(*ev) << " ";
                commentBody(ev->comment);
            }
        }
        for (sigtype* type = types; type; type = type->next) {
            if (type->comment && *type->comment) {
                out << "CM_ SGTYPE_ " << type->name << " ";
                commentBody(type->comment);
            }
        }
    }

    // Long-name definitions the database has, and those the writer adds: signal, message, node, env var.
    bool noted[4] = {};
    bool added[4] = {};
    bool emptyNames[4] = {}; ///< a record of the kind has an empty name, kept by a long-name value

    void definitions()
    {
        static constexpr const char* kLongNames[4] = { "SystemSignalLongSymbol", "SystemMessageLongSymbol",
            "SystemNodeLongSymbol", "SystemEnvVarLongSymbol" };
        static constexpr sig_db_obj_t kLongKinds[4] = { kObjSignal, kObjMessage, kObjNode, kObjEnvVar };
        static constexpr const char* kLongKeywords[4] = { "SG_ ", "BO_ ", "BU_ ", "EV_ " };
        for (attr_def* def = defs; def; def = def->next) {
            if (def->obj == kRelNodeRxSig || def->obj == kRelNodeTxMsg || def->obj == kRelNodeEnvVar)
                continue;
            out << "BA_DEF_ " << objectKeyword(def->obj) << " " << defName(*def) << " ";
            valueTypePart(*def);
            out << ";\n";
            for (int i = 0; i < 4; ++i) {
                if (def->obj == kLongKinds[i] && std::strcmp(def->name, kLongNames[i]) == 0)
                    noted[i] = true;
            }
        }
        const bool truncated[4]
            = { names.SigTruncated(), names.MsgTruncated(), names.NodeTruncated(), names.EvTruncated() };
        for (int i = 0; i < 4; ++i) {
            added[i] = !noted[i] && (truncated[i] || emptyNames[i]);
            if (added[i])
                out << "BA_DEF_ " << kLongKeywords[i] << " \"" << kLongNames[i] << "\" STRING ;\n";
        }
        for (attr_def* def = defs; def; def = def->next) {
            const char* keyword = def->obj == kRelNodeRxSig ? "BU_SG_REL_ "
                : def->obj == kRelNodeTxMsg                 ? "BU_BO_REL_ "
                : def->obj == kRelNodeEnvVar                ? "BU_EV_REL_ "
                                                            : nullptr;
            if (!keyword)
                continue;
            out << "BA_DEF_REL_ " << keyword << " " << defName(*def) << " ";
            valueTypePart(*def);
            out << ";\n";
        }
        // Signal-type definitions follow the relation definitions: the reader takes BA_DEF_SGTYPE_
        // only after every BA_DEF_ and BA_DEF_REL_ statement.
        for (attr_def* def = defs; def; def = def->next) {
            if (def->obj == kObjSigType)
                out << "BA_DEF_SGTYPE_ " << defName(*def) << ";\n";
        }
        for (attr_def* def = defs; def; def = def->next) {
            if (defaultUnread(*def))
                continue;
            const bool relation
                = def->obj == kRelNodeRxSig || def->obj == kRelNodeTxMsg || def->obj == kRelNodeEnvVar;
            out << (relation ? "BA_DEF_DEF_REL_" : "BA_DEF_DEF_ ") << " " << defName(*def) << " ";
            if (def->dtyp == kDtypString || def->dtyp == kDtypEnum)
                out << q(def->default_value.text);
            else
                out.number(def->default_value.number);
            out << ";\n";
        }
        for (int i = 0; i < 4; ++i) {
            if (added[i])
                out << "BA_DEF_DEF_  \"" << kLongNames[i] << "\" \"\";\n";
        }
    }

    bool valueOk(const attr& value) { return SIG_DB_CHECK(value.def != nullptr, "attr", kSource); }

    // The values of a list in list order, or for a fingerprint by definition name, so that lists that
    // hold the same values in another order give the same fingerprint.
    template <class F> void eachValue(attr* list, F&& f)
    {
        if (!canonical || !list || !list->next) {
            for (attr* a = list; a; a = a->next) {
                if (valueOk(*a))
                    f(*a);
            }
            return;
        }
        std::vector<attr*> sorted;
        for (attr* a = list; a; a = a->next) {
            if (valueOk(*a))
                sorted.push_back(a);
        }
        std::stable_sort(sorted.begin(), sorted.end(),
            [](const attr* x, const attr* y) { return std::strcmp(x->def->name, y->def->name) < 0; });
        for (attr* a : sorted)
            f(*a);
    }

    void values()
    {
        eachValue(dbValues, [&](attr& a) {
            out << "BA_ " << defName(*a.def) << " ";
            attrValue(a);
            out << ";\n";
        });
        for (symblk* node = nodes; node; node = node->next) {
            eachValue(node->attrs, [&](attr& a) {
                out << "BA_ " << defName(*a.def) << " BU_ " << nodeName(*node) << " ";
                attrValue(a);
                out << ";\n";
            });
            if (added[2] && needsNodeLongName(*node))
                out << "BA_ \"SystemNodeLongSymbol\" BU_ " << nodeName(*node) << " " << q(node->name)
                    << ";\n";
        }
        for (msgblk* msg = messages; msg; msg = msg->next) {
            eachValue(msg->attrs, [&](attr& a) {
                out << "BA_ " << defName(*a.def) << " BO_ ";
                out.integer(msg->id);
                out << " ";
                attrValue(a);
                out << ";\n";
            });
            if (added[1] && needsLongName(msg->name) && !whole(msg->name)) {
                out << "BA_ \"SystemMessageLongSymbol\" BO_ ";
                out.integer(msg->id);
                out << " " << q(msg->name) << ";\n";
            }
        }
        for (msgblk* msg = messages; msg; msg = msg->next) {
            for (sigblk* sig = msg->signals; sig; sig = sig->next) {
                eachValue(sig->attrs, [&](attr& a) {
                    out << "BA_ " << defName(*a.def) << " SG_ ";
                    out.integer(msg->id);
                    out << " " << signalName(*sig) << " ";
                    attrValue(a);
                    out << ";\n";
                });
                if (added[0] && needsLongName(sig->name) && !whole(sig->name)) {
                    out << "BA_ \"SystemSignalLongSymbol\" SG_ ";
                    out.integer(msg->id);
                    out << " " << signalName(*sig) << " " << q(sig->name) << ";\n";
                }
            }
        }
        for (env_var_blk* ev = envVars; ev; ev = ev->next) {
            eachValue(ev->attrs, [&](attr& a) {
                out << "BA_ " << defName(*a.def) << " EV_ " << envVarName(*ev) << " ";
                attrValue(a);
                out << ";\n";
            });
            if (added[3] && needsLongName(ev->name) && !whole(ev->name))
                out << "BA_ \"SystemEnvVarLongSymbol\" EV_ " << envVarName(*ev) << " " << q(ev->name)
                    << ";\n";
        }
        for (sigtype* type = types; type; type = type->next) {
            eachValue(type->attrs, [&](attr& a) {
                out << "BA_SGTYPE_ " << defName(*a.def) << " SGTYPE_ " << type->name << " ";
                attrValue(a);
                out << ";\n";
            });
        }
    }

    void relationValues()
    {
        for (msgblk* msg = messages; msg; msg = msg->next) {
            for (sigblk* sig = msg->signals; sig; sig = sig->next) {
                for (rxblk* r = sig->receivers; r; r = r->next) {
                    eachValue(r->attrs, [&](attr& a) {
                        out << "BA_REL_ " << defName(*a.def) << " BU_SG_REL_ " << refName(*r) << " SG_ ";
                        out.integer(msg->id);
                        out << " " << signalName(*sig) << " ";
                        attrValue(a);
                        out << ";\n";
                    });
                }
            }
        }
        for (msgblk* msg = messages; msg; msg = msg->next) {
            for (rxblk* r = msg->transmitters; r; r = r->next) {
                eachValue(r->attrs, [&](attr& a) {
                    out << "BA_REL_ " << defName(*a.def) << " BU_BO_REL_ " << refName(*r) << " ";
                    out.integer(msg->id);
                    out << " ";
                    attrValue(a);
                    out << ";\n";
                });
            }
        }
        for (env_var_blk* ev = envVars; ev; ev = ev->next) {
            for (rxblk* r = ev->access_nodes; r; r = r->next) {
                eachValue(r->attrs, [&](attr& a) {
                    const std::string node(refName(*r));
                    out << "BA_REL_ " << defName(*a.def) << " BU_EV_REL_ " << node << " " << envVarName(*ev)
                        << " ";
                    attrValue(a);
                    out << ";\n";
                });
            }
        }
    }

    void valueDescriptions()
    {
        for (msgblk* msg = messages; msg; msg = msg->next) {
            for (sigblk* sig = msg->signals; sig; sig = sig->next) {
                if (!sig->value_list)
                    continue;
                out << "VAL_ ";
                out.integer(msg->id);
                out << " " << signalName(*sig) << " ";
                valueList(sig->value_list);
                out << ";\n";
            }
        }
        for (env_var_blk* ev = envVars; ev; ev = ev->next) {
            if (!ev->value_list)
                continue;
            out << "VAL_ " << envVarName(*ev) << " ";
            valueList(ev->value_list);
            out << ";\n";
        }
    }

    void categoryLines()
    {
        for (cat* category = categories; category; category = category->next) {
            out << "CAT_DEF_ ";
            out.integer(category->id);
            out << " " << category->name << " ";
            out.integer(category->value);
            out << ";\n";
        }
        for (symblk* node = nodes; node; node = node->next) {
            if (!node->category)
                continue;
            out << "CAT_ BU_ " << nodeName(*node) << " ";
            out.integer(node->category->id);
            out << ";\n";
        }
        for (env_var_blk* ev = envVars; ev; ev = ev->next) {
            if (!ev->category)
                continue;
            out << "CAT_ EV_ " << envVarName(*ev) << " ";
            out.integer(ev->category->id);
            out << ";\n";
        }
        for (msgblk* msg = messages; msg; msg = msg->next) {
            if (!msg->category)
                continue;
            out << "CAT_ BO_ ";
            out.integer(msg->id);
            out << " ";
            out.integer(msg->category->id);
            out << ";\n";
        }
    }

    void filterLine()
    {
        if (!filterCategories && !filterNodes)
            return;
        out << "FILTER ";
        out.integer(static_cast<std::int16_t>(filterValue));
        out << " CAT_ ";
        if (!filterCategories)
            out << "0 ";
        for (c* ref = filterCategories; ref; ref = ref->next) {
            out.integer(ref->act ? ref->act->id : 0);
            out << " ";
        }
        out << "BU_ ";
        if (!filterNodes)
            out << "\"<<none>>\" ";
        for (rxblk* r = filterNodes; r; r = r->next) {
            if (r->symbol)
                out << nodeName(*r->symbol) << " ";
            else
                out << "\"<<none>>\" ";
        }
        out << ";\n";
    }

    void tailSections()
    {
        for (msgblk* msg = messages; msg; msg = msg->next) {
            for (sigblk* sig = msg->signals; sig; sig = sig->next) {
                if (!sig->sig_type)
                    continue;
                out << "SIG_TYPE_REF_ ";
                out.integer(msg->id);
                out << " " << signalName(*sig) << " : " << sig->sig_type->name << ";\n";
            }
        }
        for (msgblk* msg = messages; msg; msg = msg->next) {
            for (siggroupblk* group = msg->groups; group; group = group->next) {
                out << "SIG_GROUP_ ";
                out.integer((group->message ? group->message : msg)->id);
                out << " " << group->name << " ";
                out.integer(group->repetitions);
                out << " :";
                for (siglistblk* member = group->signals; member; member = member->next) {
                    if (member->signal)
                        out << " " << signalName(*member->signal);
                }
                out << ";\n";
            }
        }
        for (msgblk* msg = messages; msg; msg = msg->next) {
            for (sigblk* sig = msg->signals; sig; sig = sig->next) {
                if (sig->value_type == 0)
                    continue;
                out << "SIG_VALTYPE_ ";
                out.integer(msg->id);
                out << " " << signalName(*sig) << " : ";
                out.integer(sig->value_type);
                out << ";\n";
            }
        }
        for (sigtype* type = types; type; type = type->next) {
            if (type->value_type == 0)
                continue;
            out << "SIGTYPE_VALTYPE_ " << type->name << " : ";
            out.integer(type->value_type);
            out << ";\n";
        }
        if (!extended)
            return;
        for (msgblk* msg = messages; msg; msg = msg->next) {
            int multiplexors = 0;
            for (sigblk* sig = msg->signals; sig; sig = sig->next)
                multiplexors += sig_db_signal_is_multiplexor(sig) ? 1 : 0;
            for (sigblk* sig = msg->signals; sig; sig = sig->next) {
                if (!sig->multiplexor || !sig->mux_ranges)
                    continue;
                const std::uint32_t v = sig->mux_ranges->first;
                bool single = true;
                for (muxor_val_range* r = sig->mux_ranges; r; r = r->next)
                    single = single && r->first == v && r->last == v;
                // A reader gives a lone multiplexor's signals to it; any other switch needs the entry.
                if (multiplexors < 2 && single && sig_db_signal_is_multiplexor(sig->multiplexor))
                    continue;
                if (!SIG_DB_CHECK(sig->name != nullptr, "sig->name", kSource)
                    || !SIG_DB_CHECK(sig->multiplexor->name != nullptr, "sig->multiplexor->name", kSource))
                    continue;
                out << "\nSG_MUL_VAL_ ";
                out.integer(msg->id);
                const std::string signal(signalName(*sig));
                out << " " << signal << " " << signalName(*sig->multiplexor);
                for (muxor_val_range* r = sig->mux_ranges; r; r = r->next) {
                    SIG_DB_CHECK(r->first <= r->last, "start <= end", kSource);
                    out << " ";
                    out.integer(r->first);
                    out << "-";
                    out.integer(r->last);
                    out << (r->next ? "," : ";");
                }
            }
        }
        out << "\n";
    }
};

} // namespace

bool write_new_symbols(std::string& out)
{
    return newSymbolLines(out, "\r\n");
}

namespace {

// The lists in the writer's form; only the low byte of extendedMultiplexing counts.
Lists writerLists(symblk* nodes, msgblk* messages, env_var_blk* envVars, btlblk* timings, attr_def* defs,
    attr* dbValues, cat* categories, c* filterCategories, rxblk* filterNodes, int filterValue, const char* comment,
    const char* userData, sigtype* types, valtable* tables, unsigned extendedMultiplexing,
    const DbcReadNotes* notes)
{
    return Lists { nodes, messages, envVars, timings, defs, dbValues, categories, filterCategories, filterNodes,
        filterValue, comment, userData, types, tables, (extendedMultiplexing & 0xFF) != 0, notes };
}

DbcTextPrint printOf(XXH3_state_t* state)
{
    const XXH128_hash_t hash = XXH3_128bits_digest(state);
    return DbcTextPrint { hash.low64, hash.high64 };
}

struct HashState
{
    HashState()
        : state(XXH3_createState())
    {
        if (!state)
            throw std::bad_alloc();
        XXH3_128bits_reset(state);
    }
    ~HashState() { XXH3_freeState(state); }
    HashState(const HashState&) = delete;
    HashState& operator=(const HashState&) = delete;
    XXH3_state_t* state;
};

// A text registered for the reader while the full expression that made it runs.
struct MemoryText
{
    explicit MemoryText(std::string_view text)
        : name(sig_db_register_memory_text(text))
    {
    }
    ~MemoryText() { sig_db_unregister_memory_text(name); }
    MemoryText(const MemoryText&) = delete;
    MemoryText& operator=(const MemoryText&) = delete;
    std::string name;
};

// Reads a source in pieces: a registered memory text or a file; false when it cannot be read.
template <class Piece> bool readSource(const char* source, Piece&& piece)
{
    if (!source || !*source)
        return false;
    std::string text;
    if (sig_db_copy_memory_text(source, text)) {
        piece(std::string_view(text));
        return true;
    }
    std::FILE* file = std::fopen(source, "rb");
    if (!file)
        return false;
    std::vector<char> buffer(kFlushSize);
    std::size_t got;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), file)) > 0)
        piece(std::string_view(buffer.data(), got));
    const bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}

} // namespace

std::string sig_db_write_text(symblk* nodes, msgblk* messages, env_var_blk* envVars, btlblk* timings,
    attr_def* defs, attr* dbValues, cat* categories, c* filterCategories, rxblk* filterNodes, int filterValue,
    const char* comment, const char* userData, sigtype* types, valtable* tables,
    unsigned extendedMultiplexing, DbcLineEnds lineEnds, const DbcReadNotes* notes)
{
    Out out(nullptr, lineEnds);
    Writer writer(out, writerLists(nodes, messages, envVars, timings, defs, dbValues, categories, filterCategories,
        filterNodes, filterValue, comment, userData, types, tables, extendedMultiplexing, notes));
    writer.run();
    return out.take();
}

DbcTextPrint sig_db_write_print(symblk* nodes, msgblk* messages, env_var_blk* envVars, btlblk* timings,
    attr_def* defs, attr* dbValues, cat* categories, c* filterCategories, rxblk* filterNodes, int filterValue,
    const char* comment, const char* userData, sigtype* types, valtable* tables,
    unsigned extendedMultiplexing, DbcLineEnds lineEnds, const DbcReadNotes* notes)
{
    HashState hash;
    Out out(nullptr, lineEnds, hash.state);
    Writer writer(out,
        writerLists(nodes, messages, envVars, timings, defs, dbValues, categories, filterCategories,
            filterNodes, filterValue, comment, userData, types, tables, extendedMultiplexing, notes),
        true);
    writer.run();
    return printOf(hash.state);
}

int sig_db_write(const char* path, symblk* nodes, msgblk* messages, env_var_blk* envVars, btlblk* timings,
    attr_def* defs, attr* dbValues, cat* categories, c* filterCategories, rxblk* filterNodes, int filterValue,
    const char* comment, const char* userData, sigtype* types, valtable* tables,
    unsigned extendedMultiplexing, DbcLineEnds lineEnds, DbcTextPrint* written, const DbcReadNotes* notes)
{
    if (!path || !*path)
        return 13;
    try {
        platform::files::AtomicSave save(path);
        std::optional<HashState> hash;
        if (written)
            hash.emplace();
        Out out(&save, lineEnds, hash ? hash->state : nullptr);
        Writer writer(out, writerLists(nodes, messages, envVars, timings, defs, dbValues, categories, filterCategories,
        filterNodes, filterValue, comment, userData, types, tables, extendedMultiplexing, notes));
        writer.run();
        // No save replaces a file with one the reader refuses.
        if (sig_db_check_read(save.tempPath().c_str(), extendedMultiplexing, lineEnds) != 0)
            return 13;
        save.commit();
        if (written)
            *written = printOf(hash->state);
        return 0;
    } catch (...) {
        return 13;
    }
}

bool sig_db_source_print(const char* source, DbcTextPrint& print)
{
    try {
        HashState hash;
        if (!readSource(source, [&](std::string_view piece) {
                XXH3_128bits_update(hash.state, piece.data(), piece.size());
            }))
            return false;
        print = printOf(hash.state);
        return true;
    } catch (...) {
        return false;
    }
}

int sig_db_copy_source(const char* source, const char* path, const DbcTextPrint& print)
{
    if (!path || !*path)
        return 13;
    try {
        platform::files::AtomicSave save(path);
        HashState hash;
        if (!readSource(source, [&](std::string_view piece) {
                XXH3_128bits_update(hash.state, piece.data(), piece.size());
                save.write(piece);
            }))
            return -1;
        // A source that changed since it was read is not the text the records came from.
        if (printOf(hash.state) != print)
            return -1;
        save.commit();
        return 0;
    } catch (...) {
        return 13;
    }
}

bool sig_db_source_text(const char* source, const DbcTextPrint& print, std::string& text)
{
    try {
        text.clear();
        HashState hash;
        if (!readSource(source, [&](std::string_view piece) {
                XXH3_128bits_update(hash.state, piece.data(), piece.size());
                text.append(piece);
            }))
            return false;
        return printOf(hash.state) == print;
    } catch (...) {
        return false;
    }
}

int sig_db_write_edit(const char* source, const DbcTextPrint& sourcePrint, const char* path, symblk* nodes,
    msgblk* messages, env_var_blk* envVars, btlblk* timings, attr_def* defs, attr* dbValues, cat* categories,
    c* filterCategories, rxblk* filterNodes, int filterValue, const char* comment, const char* userData,
    sigtype* types, valtable* tables, unsigned extendedMultiplexing, DbcLineEnds lineEnds,
    const DbcTextPrint& listsPrint, DbcReadNotes* notes, DbcTextPrint* written)
{
    if (!path || !*path)
        return 13;
    std::string merged;
    DbcReadNotes mergedNotes;
    try {
        std::string text;
        if (!sig_db_source_text(source, sourcePrint, text))
            return -1;
        // What the writer makes of the records as read, beside what it makes of them now.
        std::string before;
        const int read = sig_db_check_read(
            MemoryText(text).name.c_str(), extendedMultiplexing, lineEnds, nullptr, nullptr, &before);
        if (read != 0)
            return -1;
        const std::string after = sig_db_write_text(nodes, messages, envVars, timings, defs, dbValues, categories,
            filterCategories, filterNodes, filterValue, comment, userData, types, tables, extendedMultiplexing,
            lineEnds, notes);
        std::optional<std::string> edit = dbc_merge_edit(text, before, after);
        if (!edit)
            return -1;
        merged = std::move(*edit);
        DbcTextPrint print;
        const int check = sig_db_check_read(
            MemoryText(merged).name.c_str(), extendedMultiplexing, lineEnds, &print, &mergedNotes);
        if (check != 0)
            return -1;
        if (print != listsPrint) {
            // The writer's own text need not read back in the records' order (it writes relation
            // definitions after the others): a merge that reads back as that text does is as right
            // as a whole write of the records.
            DbcTextPrint own;
            if (sig_db_check_read(MemoryText(after).name.c_str(), extendedMultiplexing, lineEnds, &own) != 0
                || print != own)
                return -1;
        }
    } catch (...) {
        return -1;
    }
    try {
        platform::files::AtomicSave save(path);
        save.write(merged);
        save.commit();
    } catch (...) {
        return 13;
    }
    if (written) {
        try {
            HashState hash;
            XXH3_128bits_update(hash.state, merged.data(), merged.size());
            *written = printOf(hash.state);
        } catch (...) {
        }
    }
    if (notes) {
        // A word the new text has no place for is still the file's word for a later save.
        mergedNotes.placeholders.KeepFrom(notes->placeholders);
        *notes = std::move(mergedNotes);
    }
    return 0;
}
