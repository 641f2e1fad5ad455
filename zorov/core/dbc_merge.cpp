#include "zorov/core/dbc_merge.h"

#include "zorov/core/internal/dbc_keywords.h"
#include "zorov/core/internal/dbc_lexer.h"
#include "zorov/core/placeholder_names.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

using namespace zorov_core;

namespace {

enum class Kind : std::uint8_t { Name, Keyword, Number, String, Char };

struct Tk
{
    Kind kind = Kind::Char;
    std::int8_t keyword = -1;
    bool integer = false; ///< a number that is an integer, with its value
    std::uint32_t begin = 0;
    std::uint32_t end = 0;
    std::uint32_t value = 0;
};

bool nameStart(unsigned char ch)
{
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || ch == '_';
}

bool nameChar(unsigned char ch)
{
    return nameStart(ch) || (ch >= '0' && ch <= '9');
}

// The tokens of a text as the reader sees them; nothing for a string without its end.
std::optional<std::vector<Tk>> tokenize(std::string_view text)
{
    std::vector<Tk> tokens;
    if (text.size() >= UINT32_MAX)
        return std::nullopt;
    tokens.reserve(text.size() / 5);
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        const auto ch = static_cast<unsigned char>(text[i]);
        if (ch == 0xFF)
            break;
        if (ch <= 32 || ch >= 128) {
            ++i;
            continue;
        }
        if (ch == '/' && i + 1 < n && text[i + 1] == '/') {
            while (i < n && text[i] != '\n')
                ++i;
            continue;
        }
        Tk t;
        t.kind = Kind::Char;
        t.begin = static_cast<std::uint32_t>(i);
        if (nameStart(ch)) {
            while (i < n && nameChar(static_cast<unsigned char>(text[i])))
                ++i;
            t.keyword = static_cast<std::int8_t>(findKeyword(text.substr(t.begin, i - t.begin)));
            t.kind = t.keyword >= 0 ? Kind::Keyword : Kind::Name;
        } else if (ch >= '0' && ch <= '9') {
            NumberToken number;
            std::size_t length = scanNumber(text.data() + i, text.data() + n, number);
            if (length == 0) {
                // At the very end of the text: the digits and what may belong to them.
                while (i + length < n
                    && (nameChar(static_cast<unsigned char>(text[i + length])) || text[i + length] == '.'))
                    ++length;
                number.kind = Tok::Real;
            }
            i += length;
            t.kind = Kind::Number;
            t.integer = number.kind == Tok::Small || number.kind == Tok::Large;
            t.value = number.kind == Tok::Small ? static_cast<std::uint32_t>(number.small) : number.large;
        } else if (ch == '"') {
            ++i;
            t.kind = Kind::String;
            bool closed = false;
            while (i < n) {
                if (text[i] == '\\' && i + 1 < n && text[i + 1] == '"') {
                    i += 2;
                    continue;
                }
                if (text[i] == '"') {
                    closed = true;
                    ++i;
                    break;
                }
                ++i;
            }
            if (!closed)
                return std::nullopt;
        } else {
            ++i;
        }
        t.end = static_cast<std::uint32_t>(i);
        tokens.push_back(t);
    }
    return tokens;
}

// An object a statement names. Signals and signal groups are named within their message.
struct Obj
{
    char kind = 0; ///< N node, M message, S signal, E environment variable, T value table, Y signal type,
                   ///< D attribute definition, C category, G signal group
    std::string a; ///< name, or the message identifier of a signal or group
    std::string b; ///< the signal or group name
    bool operator<(const Obj& o) const { return std::tie(kind, a, b) < std::tie(o.kind, o.a, o.b); }
    bool operator==(const Obj& o) const = default;
};

struct Stmt
{
    std::size_t first = 0; ///< token range
    std::size_t last = 0; ///< one past
    int keyword = -1;
    int section = 0;
    std::string kind; ///< the keyword, with the attribute name for values
    std::vector<Obj> owners;
    /// For each owner the tokens (offsets in the statement) that spell its two parts; npos for a part
    /// the statement does not spell (a signal line's message).
    std::vector<std::pair<std::size_t, std::size_t>> ownerTokens;
    std::size_t begin = 0; ///< text span: whole lines where the statement has its lines to itself
    bool lineStart = false; ///< the span starts a line
    std::size_t end = 0;
    std::uint64_t key = 0; ///< a hash of the kind and the owners (in the source's object names)
};

int mergeSectionOf(int keyword)
{
    switch (keyword) {
    case kwVERSION:
        return 1;
    case kwNS:
        return 2;
    case kwBS:
        return 3;
    case kwBU:
        return 4;
    case kwVAL_TABLE:
        return 5;
    case kwBO:
    case kwSG:
        return 6;
    case kwBO_TX_BU:
        return 7;
    case kwEV:
        return 8;
    case kwEV_DATA:
    case kwENVVAR_DATA:
        return 9;
    case kwSGTYPE:
        return 10;
    case kwCM:
        return 11;
    case kwBA_DEF:
    case kwBA_DEF_REL:
        return 12;
    case kwBA_DEF_SGTYPE:
        return 13;
    case kwBA_DEF_DEF:
    case kwBA_DEF_DEF_REL:
        return 14;
    case kwBA:
    case kwBA_SGTYPE:
    case kwBA_REL:
        return 15;
    case kwVAL:
        return 16;
    case kwCAT_DEF:
        return 17;
    case kwCAT:
        return 18;
    case kwFILTER:
        return 19;
    case kwSIG_TYPE_REF:
        return 20;
    case kwSIG_GROUP:
        return 21;
    case kwSIG_VALTYPE:
        return 22;
    case kwSIGTYPE_VALTYPE:
        return 23;
    case kwSG_MUL_VAL:
        return 24;
    default:
        return -1;
    }
}

// Statements that run to their semicolon; the others end where the next statement starts.
bool endsWithSemicolon(int keyword)
{
    switch (keyword) {
    case kwVERSION:
    case kwNS:
    case kwBS:
    case kwBU:
    case kwBO:
    case kwSG:
    case kwSGTYPE:
        return false;
    default:
        return true;
    }
}

struct Text
{
    std::string_view text;
    std::vector<Tk> tokens;
    std::vector<Stmt> stmts;

    const Tk* tok(const Stmt& s, std::size_t offset) const
    {
        return s.first + offset < s.last ? &tokens[s.first + offset] : nullptr;
    }
    // What a token says: names as spelled, numbers by value, strings as written between their quotes
    // (the writer and a file spell a quote inside alike).
    std::string value(const Tk& k) const
    {
        if (k.kind == Kind::Number && k.integer)
            return std::to_string(k.value);
        if (k.kind == Kind::String)
            return std::string(text.substr(k.begin + 1, k.end - k.begin - 2));
        return std::string(text.substr(k.begin, k.end - k.begin));
    }
    bool isChar(std::size_t index, char ch) const
    {
        return tokens[index].kind == Kind::Char && text[tokens[index].begin] == ch;
    }
    // A hash of the statement's tokens as written: what it says, whatever its layout.
    std::uint64_t words(const Stmt& s) const
    {
        std::uint64_t hash = 1469598103934665603ull;
        for (std::size_t i = s.first; i < s.last; ++i) {
            for (std::size_t b = tokens[i].begin; b < tokens[i].end; ++b)
                hash = (hash ^ static_cast<unsigned char>(text[b])) * 1099511628211ull;
            hash = (hash ^ 0x100u) * 1099511628211ull;
        }
        return hash;
    }
    std::string_view span(const Stmt& s) const { return text.substr(s.begin, s.end - s.begin); }
};

bool lineSpace(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\v' || ch == '\f';
}

// The objects a statement names and the kind its group is known by; false for a statement the
// grammar does not have.
bool classify(const Text& t, Stmt& s, const std::string& message)
{
    auto value = [&](std::size_t offset) -> std::optional<std::string> {
        const Tk* k = t.tok(s, offset);
        if (!k)
            return std::nullopt;
        return t.value(*k);
    };
    auto is = [&](std::size_t offset, int keyword) {
        const Tk* k = t.tok(s, offset);
        return k && k->kind == Kind::Keyword && k->keyword == keyword;
    };
    auto own = [&](char kind, std::size_t offset, std::size_t second = std::string::npos) {
        const std::optional<std::string> a = value(offset);
        const std::optional<std::string> b
            = second == std::string::npos ? std::optional<std::string>("") : value(second);
        if (!a || !b)
            return false;
        s.owners.push_back(Obj { kind, *a, *b });
        s.ownerTokens.emplace_back(offset, second);
        return true;
    };
    // The object after an object keyword at offset: false when the statement ends first.
    auto object = [&](std::size_t offset) {
        if (is(offset, kwBU))
            return own('N', offset + 1);
        if (is(offset, kwBO))
            return own('M', offset + 1);
        if (is(offset, kwSG))
            return own('S', offset + 1, offset + 2);
        if (is(offset, kwEV))
            return own('E', offset + 1);
        if (is(offset, kwSGTYPE))
            return own('Y', offset + 1);
        return true; // the network
    };
    s.kind = std::string(kKeywords[s.keyword]);
    switch (s.keyword) {
    case kwVERSION:
    case kwNS:
    case kwBS:
    case kwBU:
    case kwFILTER:
        return true;
    case kwVAL_TABLE:
        return own('T', 1);
    case kwBO:
        return own('M', 1);
    case kwSG:
        if (!value(1))
            return false;
        s.owners.push_back(Obj { 'S', message, *value(1) });
        s.ownerTokens.emplace_back(std::string::npos, 1);
        return true;
    case kwBO_TX_BU:
        return own('M', 1);
    case kwEV:
        return own('E', 1);
    case kwEV_DATA:
    case kwENVVAR_DATA:
        s.kind = "EV_DATA_";
        return own('E', 1);
    case kwSGTYPE:
    case kwSIGTYPE_VALTYPE:
        return own('Y', 1);
    case kwCM:
        return object(1);
    case kwBA_DEF:
    case kwBA_DEF_REL:
        s.kind = "BA_DEF_";
        for (std::size_t i = 1; const Tk* k = t.tok(s, i); ++i) {
            if (k->kind == Kind::String)
                return own('D', i);
        }
        return false;
    case kwBA_DEF_SGTYPE:
        return own('D', 1);
    case kwBA_DEF_DEF:
    case kwBA_DEF_DEF_REL:
        s.kind = "BA_DEF_DEF_";
        return own('D', 1);
    case kwBA:
    case kwBA_SGTYPE:
        if (!value(1))
            return false;
        s.kind += ' ' + *value(1);
        return object(2);
    case kwBA_REL:
        if (!value(2))
            return false;
        s.kind += ' ' + *value(1) + ' ' + *value(2);
        if (!own('N', 3))
            return false;
        if (is(2, kwBU_SG_REL))
            return own('S', 5, 6);
        if (is(2, kwBU_BO_REL))
            return own('M', 4);
        return own('E', 4);
    case kwVAL: {
        const Tk* k = t.tok(s, 1);
        if (!k)
            return false;
        return k->kind == Kind::Number ? own('S', 1, 2) : own('E', 1);
    }
    case kwCAT_DEF:
        return own('C', 1);
    case kwCAT:
        return object(1);
    case kwSIG_TYPE_REF:
    case kwSIG_VALTYPE:
        return own('S', 1, 2);
    case kwSG_MUL_VAL:
        // The multiplexed signal and its multiplexor.
        return own('S', 1, 2) && own('S', 1, 3);
    case kwSIG_GROUP:
        return own('G', 1, 2);
    default:
        return false;
    }
}

// Splits a text into statements; false when it holds something no statement starts with.
bool split(Text& t)
{
    auto tokens = tokenize(t.text);
    if (!tokens)
        return false;
    t.tokens = std::move(*tokens);
    const std::size_t n = t.tokens.size();
    std::string message;
    int section = 0;
    std::size_t unknown = 0;
    for (std::size_t i = 0; i < n;) {
        Stmt s;
        s.first = i;
        const Tk& head = t.tokens[i];
        if (head.kind == Kind::Name) {
            // A word declared after NS_: the reader skips it up to its semicolon.
            std::size_t j = i + 1;
            while (j < n && !t.isChar(j, ';'))
                ++j;
            s.last = j < n ? j + 1 : n;
            s.section = section;
            s.kind = "?" + std::to_string(unknown++);
        } else {
            if (head.kind != Kind::Keyword || mergeSectionOf(head.keyword) < 0)
                return false;
            s.keyword = head.keyword;
            s.section = mergeSectionOf(head.keyword);
            section = s.section;
            std::size_t j = i + 1;
            if (head.keyword == kwNS) {
                while (j < n && !(t.tokens[j].kind == Kind::Keyword && t.tokens[j].keyword == kwBS))
                    ++j;
            } else if (endsWithSemicolon(head.keyword)) {
                while (j < n && !t.isChar(j, ';'))
                    ++j;
                j = j < n ? j + 1 : n;
            } else if (head.keyword == kwVERSION) {
                j = std::min(n, i + 2);
            } else {
                while (j < n && t.tokens[j].kind != Kind::Keyword) {
                    const bool semicolon = t.isChar(j, ';');
                    ++j;
                    if (semicolon && head.keyword == kwSGTYPE)
                        break;
                }
            }
            s.last = j;
            if (head.keyword == kwBO && t.tok(s, 1))
                message = t.value(*t.tok(s, 1));
            if (!classify(t, s, message))
                return false;
        }
        i = s.last;
        t.stmts.push_back(std::move(s));
    }
    // Spans: a statement takes the blanks before it on its line and its line end when it has the
    // line to itself; everything between spans (comments, blank lines) stays where it is.
    const std::string_view text = t.text;
    std::size_t floor = 0;
    for (Stmt& s : t.stmts) {
        const std::size_t b = t.tokens[s.first].begin;
        const std::size_t e = t.tokens[s.last - 1].end;
        std::size_t lineStart = b;
        while (lineStart > floor && lineSpace(text[lineStart - 1]))
            --lineStart;
        s.lineStart = (lineStart == 0 || text[lineStart - 1] == '\n') && lineStart >= floor;
        s.begin = s.lineStart ? lineStart : b;
        std::size_t after = e;
        while (after < text.size() && lineSpace(text[after]))
            ++after;
        s.end = after < text.size() && text[after] == '\n' ? after + 1 : e;
        floor = s.end;
    }
    return true;
}

// A hash of a group's kind and objects; two groups that differ hash apart but for chance, which the
// caller's read-back of the result catches.
std::uint64_t groupKey(const std::string& kind, const std::vector<Obj>& owners)
{
    std::uint64_t hash = 1469598103934665603ull;
    auto add = [&](std::string_view text, unsigned end) {
        for (char ch : text)
            hash = (hash ^ static_cast<unsigned char>(ch)) * 1099511628211ull;
        hash = (hash ^ end) * 1099511628211ull;
    };
    add(kind, 0x100);
    for (const Obj& o : owners) {
        add(std::string_view(&o.kind, 1), 0x101);
        add(o.a, 0x102);
        add(o.b, 0x103);
    }
    return hash;
}

// The objects of a text in list order: per kind, and per message for signals and groups.
using Sequences = std::map<std::pair<char, std::string>, std::vector<std::string>>;

Sequences sequencesOf(const Text& t)
{
    Sequences seq;
    for (const Stmt& s : t.stmts) {
        switch (s.keyword) {
        case kwBU:
            for (std::size_t i = s.first + 1; i < s.last; ++i) {
                if (t.tokens[i].kind == Kind::Name && !IsDummyNodeName(t.value(t.tokens[i])))
                    seq[{ 'N', "" }].push_back(t.value(t.tokens[i]));
            }
            break;
        case kwBO:
        case kwEV:
        case kwVAL_TABLE:
        case kwSGTYPE:
        case kwCAT_DEF:
        case kwBA_DEF:
        case kwBA_DEF_REL:
            if (!s.owners.empty())
                seq[{ s.owners[0].kind, "" }].push_back(s.owners[0].a);
            break;
        case kwSG:
        case kwSIG_GROUP:
            seq[{ s.owners[0].kind, s.owners[0].a }].push_back(s.owners[0].b);
            break;
        default:
            break;
        }
    }
    return seq;
}

// Pairs the names of one list before and after: the same name, else the unmatched names between the
// same two matched ones, in order (a rename keeps its place). Returns after -> before.
std::map<std::string, std::string> align(const std::vector<std::string>& before, const std::vector<std::string>& after)
{
    std::map<std::string, std::string> result;
    const std::set<std::string> inBefore(before.begin(), before.end());
    const std::set<std::string> inAfter(after.begin(), after.end());
    std::map<std::string, std::vector<std::string>> gapsBefore;
    std::string anchor = "\x1d";
    for (const std::string& name : before) {
        if (inAfter.count(name))
            anchor = name;
        else
            gapsBefore[anchor].push_back(name);
    }
    anchor = "\x1d";
    std::map<std::string, std::size_t> used;
    std::set<std::string> paired;
    for (const std::string& name : after) {
        if (inBefore.count(name)) {
            anchor = name;
            result.emplace(name, name);
            continue;
        }
        auto gap = gapsBefore.find(anchor);
        std::size_t& next = used[anchor];
        if (gap != gapsBefore.end() && next < gap->second.size() && !paired.count(name)) {
            result.emplace(name, gap->second[next++]);
            paired.insert(name);
        }
    }
    return result;
}

// Object names after the edit, told in the names before it.
class Renames
{
public:
    Renames(const Sequences& before, const Sequences& after)
    {
        // Lists that stayed as they were need no pairing: their objects keep their names.
        for (const auto& [list, names] : after) {
            if (list.first == 'S' || list.first == 'G')
                continue;
            const auto it = before.find(list);
            if (it != before.end() && it->second == names) {
                mSame.insert(list);
                continue;
            }
            mMaps[list] = align(it == before.end() ? std::vector<std::string>() : it->second, names);
        }
        for (const auto& [list, names] : after) {
            if (list.first != 'S' && list.first != 'G')
                continue;
            const std::string message = name('M', list.second);
            const auto it = before.find({ list.first, message });
            if (message == list.second && it != before.end() && it->second == names) {
                mSame.insert(list);
                continue;
            }
            mMaps[list] = align(it == before.end() ? std::vector<std::string>() : it->second, names);
        }
        auto object = [](const std::pair<char, std::string>& list, const std::string& n) {
            const bool inMessage = list.first == 'S' || list.first == 'G';
            return Obj { list.first, inMessage ? list.second : n, inMessage ? n : std::string() };
        };
        for (const auto& [list, names] : before) {
            if (mSame.count(list))
                continue;
            for (const std::string& n : names)
                mTracked.insert(object(list, n));
        }
        for (const auto& [list, names] : after) {
            if (mSame.count(list))
                continue;
            for (const std::string& n : names) {
                const Obj now = object(list, n);
                const Obj was = toBefore(now);
                if (was == now)
                    mStable.insert(was);
            }
        }
    }

    Obj toBefore(const Obj& o) const
    {
        if (o.kind == 'S' || o.kind == 'G')
            return Obj { o.kind, name('M', o.a), inList({ o.kind, o.a }, o.b) };
        return Obj { o.kind, name(o.kind, o.a), {} };
    }

    /// The object of the text before as the text after names it; nothing when it is gone (objects the
    /// lists do not show keep their names).
    std::optional<Obj> toAfter(const Obj& o) const
    {
        if (mSame.count(listOf(o)))
            return o;
        if (o.kind == 'S' || o.kind == 'G') {
            const std::optional<Obj> message = toAfter(Obj { 'M', o.a, {} });
            if (!message)
                return std::nullopt;
            const std::optional<std::string> n = back({ o.kind, message->a }, o.b, mTracked.count(o) != 0);
            if (!n)
                return std::nullopt;
            return Obj { o.kind, message->a, *n };
        }
        const std::optional<std::string> n = back({ o.kind, "" }, o.a, mTracked.count(o) != 0);
        if (!n)
            return std::nullopt;
        return Obj { o.kind, *n, {} };
    }

    /// Whether an object of the text before still has its name (objects the lists do not show count
    /// as kept).
    bool kept(const Obj& o) const
    {
        if (mSame.count(listOf(o)))
            return true;
        if (!mTracked.count(o))
            return o.kind != 'S' && o.kind != 'G' ? true : kept(Obj { 'M', o.a, {} });
        return mStable.count(o) != 0;
    }

private:
    static std::pair<char, std::string> listOf(const Obj& o)
    {
        return { o.kind, o.kind == 'S' || o.kind == 'G' ? o.a : std::string() };
    }
    std::string name(char kind, const std::string& n) const { return inList({ kind, "" }, n); }
    std::string inList(const std::pair<char, std::string>& list, const std::string& n) const
    {
        const auto map = mMaps.find(list);
        if (map == mMaps.end())
            return n;
        const auto it = map->second.find(n);
        return it == map->second.end() ? n : it->second;
    }

    // The name after of a name before in a list; the name itself for one the lists do not show.
    std::optional<std::string> back(
        const std::pair<char, std::string>& list, const std::string& n, bool tracked) const
    {
        const auto map = mMaps.find(list);
        if (map != mMaps.end()) {
            for (const auto& [now, was] : map->second) {
                if (was == n)
                    return now;
            }
        }
        if (tracked)
            return std::nullopt;
        return n;
    }

    std::map<std::pair<char, std::string>, std::map<std::string, std::string>> mMaps;
    std::set<std::pair<char, std::string>> mSame; ///< lists as they were (after's key)
    std::set<Obj> mTracked;
    std::set<Obj> mStable;
};

// The line end a span ends with ("" for none).
std::string_view lineEndOf(std::string_view span)
{
    if (span.ends_with("\r\n"))
        return "\r\n";
    if (span.ends_with("\n"))
        return "\n";
    return {};
}

// Source statements the writer leaves out where its own statement of the object says the same (a
// lone multiplexor value, a message's sender as its only transmitter): they follow what that
// statement says, the signal's multiplexor indicator or the message's sender.
int companionOf(int keyword)
{
    return keyword == kwSG_MUL_VAL ? kwSG : keyword == kwBO_TX_BU ? kwBO : -1;
}

// The words of a statement that its companions follow: the signal's multiplexor indicator, the
// message's sender.
std::string followed(const Text& t, const Stmt& s)
{
    const std::size_t at = s.keyword == kwSG ? 2 : 5;
    const Tk* k = t.tok(s, at);
    if (!k || (s.keyword == kwSG && k->kind == Kind::Char))
        return {};
    return t.value(*k);
}

// The statement's text with the names of its objects as the text after has them; nothing when an
// object is gone or its name stands in quotes.
std::optional<std::string> withNames(const Text& t, const Stmt& st, const Renames& renames)
{
    std::map<std::size_t, std::string> replace; // token index -> text
    for (std::size_t i = 0; i < st.owners.size(); ++i) {
        const Obj& was = st.owners[i];
        const std::optional<Obj> now = renames.toAfter(was);
        if (!now)
            return std::nullopt;
        const auto [first, second] = st.ownerTokens[i];
        auto set = [&](std::size_t offset, const std::string& from, const std::string& to) {
            if (from == to)
                return true;
            if (offset == std::string::npos || t.tokens[st.first + offset].kind == Kind::String)
                return false;
            replace[st.first + offset] = to;
            return true;
        };
        if (!set(first, was.a, now->a) || !set(second, was.b, now->b))
            return std::nullopt;
    }
    std::string text;
    std::size_t cursor = st.begin;
    for (const auto& [index, to] : replace) {
        text.append(t.text.substr(cursor, t.tokens[index].begin - cursor));
        text.append(to);
        cursor = t.tokens[index].end;
    }
    text.append(t.text.substr(cursor, st.end - cursor));
    return text;
}

} // namespace

std::optional<std::string> dbc_merge_edit(
    std::string_view source, std::string_view before, std::string_view after, DbcMergeCounts* counts)
{
    Text s { source, {}, {} };
    Text b { before, {}, {} };
    Text a { after, {}, {} };
    if (!split(s) || !split(b) || !split(a))
        return std::nullopt;
    const Renames renames(sequencesOf(b), sequencesOf(a));

    for (Stmt& st : s.stmts)
        st.key = groupKey(st.kind, st.owners);
    // Each group's statements, by what they say in order.
    auto combine = [](std::uint64_t group, std::uint64_t words) { return (group ^ words) * 0x9E3779B97F4A7C15ull + 1; };
    std::unordered_map<std::uint64_t, std::uint64_t> beforeText;
    beforeText.reserve(b.stmts.size());
    for (Stmt& st : b.stmts) {
        st.key = groupKey(st.kind, st.owners);
        std::uint64_t& group = beforeText[st.key];
        group = combine(group, b.words(st));
    }
    std::unordered_map<std::uint64_t, std::uint64_t> afterText;
    std::unordered_map<std::uint64_t, std::vector<std::size_t>> afterGroups;
    afterText.reserve(a.stmts.size());
    afterGroups.reserve(a.stmts.size());
    for (std::size_t i = 0; i < a.stmts.size(); ++i) {
        Stmt& st = a.stmts[i];
        std::vector<Obj> owners;
        for (const Obj& o : st.owners)
            owners.push_back(renames.toBefore(o));
        st.key = groupKey(st.kind, owners);
        std::uint64_t& group = afterText[st.key];
        group = combine(group, a.words(st));
        afterGroups[st.key].push_back(i);
    }
    std::unordered_map<std::uint64_t, std::vector<std::size_t>> sourceGroups;
    sourceGroups.reserve(s.stmts.size());
    for (std::size_t i = 0; i < s.stmts.size(); ++i)
        sourceGroups[s.stmts[i].key].push_back(i);

    auto changed = [&](std::uint64_t key) {
        const auto was = beforeText.find(key);
        const auto now = afterText.find(key);
        if ((was == beforeText.end()) != (now == afterText.end()))
            return true;
        return was != beforeText.end() && was->second != now->second;
    };
    // What the companions of signals and messages follow, before and after.
    std::map<Obj, std::string> followedBefore;
    std::map<Obj, std::string> followedAfter;
    for (const Stmt& st : b.stmts) {
        if (st.keyword == kwSG || st.keyword == kwBO)
            followedBefore[st.owners[0]] = followed(b, st);
    }
    for (const Stmt& st : a.stmts) {
        if (st.keyword == kwSG || st.keyword == kwBO)
            followedAfter[renames.toBefore(st.owners[0])] = followed(a, st);
    }

    // What becomes of each source statement.
    enum class Fate { Keep, Replace, Drop, Rename };
    std::vector<Fate> fate(s.stmts.size(), Fate::Keep);
    std::unordered_map<std::size_t, std::string> renamedText; // Rename: the statement with its new names
    for (const auto& [key, members] : sourceGroups) {
        const Stmt& first = s.stmts[members.front()];
        if (first.keyword == kwNS || first.keyword < 0)
            continue;
        const bool inBefore = beforeText.count(key) != 0;
        const bool inAfter = afterText.count(key) != 0;
        bool gone = false;
        for (const Obj& o : first.owners)
            gone = gone || !renames.kept(o);
        bool follows = true;
        if (companionOf(first.keyword) >= 0 && !first.owners.empty()) {
            const auto was = followedBefore.find(first.owners[0]);
            const auto now = followedAfter.find(first.owners[0]);
            follows = was != followedBefore.end() && now != followedAfter.end() && was->second == now->second;
        }
        if (!inBefore && !inAfter && follows && gone) {
            // A statement only the source has, of objects renamed since: written with the new names.
            bool renamed = true;
            for (std::size_t m : members) {
                std::optional<std::string> text = withNames(s, s.stmts[m], renames);
                renamed = renamed && text;
                if (text)
                    renamedText[m] = std::move(*text);
            }
            if (renamed) {
                for (std::size_t m : members)
                    fate[m] = Fate::Rename;
                continue;
            }
        }
        if (changed(key) || (!inBefore && !inAfter && (gone || !follows))) {
            for (std::size_t m : members)
                fate[m] = Fate::Drop;
            if (inAfter)
                fate[members.front()] = Fate::Replace;
        }
    }

    // Where each statement of the text after stands: in a source statement's place, or inserted.
    struct Place
    {
        bool after = true; ///< after the source statement, else before it
        std::size_t index = 0;
        std::size_t order = 0; ///< among the insertions at that place
        bool inserted = false; ///< a statement of the text after alone, not in a source statement's place
    };
    std::vector<std::optional<Place>> placed(a.stmts.size());
    std::map<std::pair<std::size_t, int>, std::vector<std::size_t>> insertions; // (index, 1 after / 0 before)
    auto compatible = [&](const Stmt& st, const Stmt& other) {
        if (other.section != st.section)
            return false;
        if (st.keyword != kwSG)
            return true;
        const Obj mine = renames.toBefore(st.owners[0]);
        const Obj theirs = renames.toBefore(other.owners[0]);
        return other.keyword == kwSG ? theirs.a == mine.a : theirs.a == mine.a && other.keyword == kwBO;
    };
    std::size_t added = 0;
    for (std::size_t i = 0; i < a.stmts.size(); ++i) {
        const Stmt& st = a.stmts[i];
        if (st.keyword == kwNS)
            continue;
        const auto group = sourceGroups.find(st.key);
        if (group != sourceGroups.end()) {
            // A replaced group stands where its first statement stood.
            const std::size_t at = fate[group->second.front()] == Fate::Replace ? group->second.front()
                                                                                : group->second.back();
            placed[i] = Place { true, at, 0, false };
            continue;
        }
        if (!changed(st.key))
            continue;
        ++added;
        std::optional<Place> where;
        for (std::size_t k = i; k-- > 0;) {
            if (!placed[k])
                continue;
            if (compatible(st, a.stmts[k]))
                where = placed[k];
            break;
        }
        if (where) {
            // Right after the statement it follows in the text after.
            auto& list = insertions[{ where->index, where->after ? 1 : 0 }];
            const std::size_t order = where->inserted ? where->order + 1 : 0;
            list.insert(list.begin() + static_cast<std::ptrdiff_t>(std::min(order, list.size())), i);
            placed[i] = Place { where->after, where->index, 0, true };
            for (std::size_t k = 0; k < list.size(); ++k)
                placed[list[k]]->order = k;
            continue;
        }
        // Before the next statement of its kind that the source has, else after the last source
        // statement of its section or an earlier one.
        for (std::size_t k = i + 1; k < a.stmts.size() && !where; ++k) {
            const auto next = sourceGroups.find(a.stmts[k].key);
            if (next != sourceGroups.end() && compatible(st, a.stmts[k]))
                where = Place { false, next->second.front(), 0, false };
        }
        if (!where) {
            std::size_t index = 0;
            bool found = false;
            for (std::size_t k = s.stmts.size(); k-- > 0;) {
                if (s.stmts[k].section <= st.section && s.stmts[k].section > 0) {
                    index = k;
                    found = true;
                    break;
                }
            }
            where = Place { found, index, 0, false };
        }
        auto& list = insertions[{ where->index, where->after ? 1 : 0 }];
        list.push_back(i);
        placed[i] = Place { where->after, where->index, list.size() - 1, true };
    }

    DbcMergeCounts tally;
    tally.added = added;
    std::string out;
    out.reserve(source.size() + after.size() / 8);
    auto insertedText = [&](std::size_t i) {
        const Stmt& st = a.stmts[i];
        std::string text;
        // The blank line between two messages, or two environment variables, comes with the new one.
        if (i > 0 && a.stmts[i - 1].section == st.section)
            text.append(a.text.substr(a.stmts[i - 1].end, st.begin - a.stmts[i - 1].end));
        text.append(a.span(st));
        return text;
    };
    auto emitInsertions = [&](std::size_t index, int side) {
        const auto it = insertions.find({ index, side });
        if (it == insertions.end())
            return;
        for (std::size_t i : it->second) {
            if (!out.empty() && out.back() != '\n')
                out += lineEndOf(a.span(a.stmts[i])).empty() ? std::string_view(" ") : lineEndOf(a.span(a.stmts[i]));
            out += insertedText(i);
        }
    };
    std::size_t cursor = 0;
    for (std::size_t i = 0; i < s.stmts.size(); ++i) {
        const Stmt& st = s.stmts[i];
        // The blank lines before a statement that goes, go with it (as a new one brings its own).
        const std::string_view gap = source.substr(cursor, st.begin - cursor);
        const bool blank = gap.find_first_not_of(" \t\r\n") == std::string_view::npos;
        if (fate[i] != Fate::Drop || !blank)
            out.append(gap);
        emitInsertions(i, 0);
        const std::string_view span = s.span(st);
        switch (fate[i]) {
        case Fate::Keep:
            out.append(span);
            ++tally.kept;
            break;
        case Fate::Drop:
            ++tally.dropped;
            break;
        case Fate::Rename:
            out.append(renamedText[i]);
            ++tally.rewritten;
            break;
        case Fate::Replace: {
            ++tally.rewritten;
            std::string text;
            for (std::size_t k : afterGroups[st.key])
                text.append(a.span(a.stmts[k]));
            const std::string_view end = lineEndOf(span);
            if (end.empty()) {
                while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
                    text.pop_back();
            } else if (lineEndOf(text).empty()) {
                text.append(end);
            }
            if (!st.lineStart) {
                std::size_t lead = 0;
                while (lead < text.size() && lineSpace(text[lead]))
                    ++lead;
                text.erase(0, lead);
            }
            out += text;
            break;
        }
        }
        cursor = st.end;
        emitInsertions(i, 1);
    }
    out.append(source.substr(cursor));
    if (counts)
        *counts = tally;
    return out;
}
