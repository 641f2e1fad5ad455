/*
 * Reads a DBC text, from a file or from a text registered in memory, into linked lists of records
 * that belong to the caller. sig_db_read builds a Reader, whose parse loop looks one token ahead,
 * checks the section order and hands each statement to a method that takes its tokens, finds the
 * objects it names and links new records. Long names wait until the end of the text, so that later
 * statements still find objects by their short names. Errors travel as exceptions and become
 * result codes in sig_db_read; records linked before an error stay in the lists.
 */
#include "zorov/core/dbc_reader.h"

#include "zorov/core/check.h"
#include "zorov/core/dbc_writer.h"
#include "zorov/core/errors.h"
#include "zorov/core/heap.h"
#include "zorov/core/internal/dbc_lexer.h"
#include "zorov/core/internal/record_alloc.h"
#include "zorov/core/internal/signal_line.h"
#include "zorov/core/placeholder_names.h"
#include "zorov/core/predefined_attributes.h"
#include "zorov/core/record_functions.h"
#include "zorov/core/symbols.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

using namespace zorov_core;

namespace {

// Set by message() when a message has more than one multiplexor signal, cleared at the VERSION
// statement, and asked by finish() to decide whether the multiplexor chains are checked for loops.
// It belongs to the process, not to a Reader, which is why sig_db_check_read saves it and puts it
// back.
bool gExtendedMultiplexing = false;

// Held for each access to gMemoryTexts and gMemoryCounter.
std::mutex gMemoryMutex;
// std::less<> lets find take a string_view without building a std::string for the lookup.
std::map<std::string, std::string, std::less<>> gMemoryTexts;
// Counted up before use and not lowered when a text is removed, so a name handed out earlier does
// not come to mean another text.
std::uint64_t gMemoryCounter = 0;

// sig_db_read compares the first five characters of its path with this; the 5 written there has to
// follow the length of this text.
constexpr const char* kMemoryPrefix = "DMP::";
// Compared in their first kSigDbNameMax characters, the length a definition's name field holds. A
// match makes a string attribute a candidate for one of the slots that predefinedSlots() returns.
constexpr const char* kLongNames[4] = { "SystemSignalLongSymbol", "SystemMessageLongSymbol",
    "SystemNodeLongSymbol", "SystemEnvVarLongSymbol" };

// The order of the enumerators is the order the sections must have in a text: parse() compares
// them with < and accepts a statement when its section is the current one or a later one. A new
// section goes where it stands in the text, with its name at the same place in kSectionNames.
enum Section {
    secNone,
    secVersion,
    secNs,
    secBs,
    secBu,
    secValTable,
    secMessage,
    secTxBu,
    secEv,
    secEvData,
    secSgType,
    secCm,
    secBaDef,
    secBaDefSgType,
    secBaDefDef,
    secBa,
    secVal,
    secCatDef,
    secCat,
    secFilter,
    secSigTypeRef,
    secSigGroup,
    secSigValType,
    secSigTypeValType,
    secSgMulVal,
};

// Keywords that share a section may be mixed freely: BA_DEF_ and BA_DEF_REL_ can alternate, while
// BA_DEF_DEF_ closes the definitions. secNone marks a keyword that starts no statement of its own,
// such as SG_, which message() reads as part of its message.
Section sectionOf(int keyword)
{
    switch (keyword) {
    case kwVERSION:
        return secVersion;
    case kwNS:
        return secNs;
    case kwBS:
        return secBs;
    case kwBU:
        return secBu;
    case kwVAL_TABLE:
        return secValTable;
    case kwBO:
        return secMessage;
    case kwBO_TX_BU:
        return secTxBu;
    case kwEV:
        return secEv;
    case kwEV_DATA:
        return secEvData;
    case kwSGTYPE:
        return secSgType;
    case kwCM:
        return secCm;
    case kwBA_DEF:
    case kwBA_DEF_REL:
        return secBaDef;
    case kwBA_DEF_SGTYPE:
        return secBaDefSgType;
    case kwBA_DEF_DEF:
    case kwBA_DEF_DEF_REL:
        return secBaDefDef;
    case kwBA:
    case kwBA_SGTYPE:
    case kwBA_REL:
        return secBa;
    case kwVAL:
        return secVal;
    case kwCAT_DEF:
        return secCatDef;
    case kwCAT:
        return secCat;
    case kwFILTER:
        return secFilter;
    case kwSIG_TYPE_REF:
        return secSigTypeRef;
    case kwSIG_GROUP:
        return secSigGroup;
    case kwSIG_VALTYPE:
        return secSigValType;
    case kwSIGTYPE_VALTYPE:
        return secSigTypeValType;
    case kwSG_MUL_VAL:
        return secSgMulVal;
    default:
        return secNone;
    }
}

// What each section holds, for the errors of the section order.
constexpr const char* kSectionNames[] = { "", "the version", "the new symbols", "the bit timing", "the node list",
    "value tables", "messages", "transmitter lists", "environment variables", "data variables", "signal types",
    "comments", "attribute definitions", "signal-type attribute definitions", "attribute defaults",
    "attribute values", "value descriptions", "category definitions", "category assignments", "the view filter",
    "signal-type references", "signal groups", "signal value types", "signal-type value types",
    "multiplexor value ranges" };
// Catches a section added to the enum without a name here; it cannot catch names in the wrong
// order.
static_assert(std::size(kSectionNames) == secSgMulVal + 1);

// A list of records under construction, released unless handed over.
template <typename T, void (*Free)(T*)> struct PendingList
{
    // tail points at the link the next item goes into: head itself while the list is empty, then
    // the next field of the last item. Because it may point into this object, a copied list would
    // append into the original, hence the deleted copy operations.
    T* head = nullptr;
    T** tail = &head;
    std::size_t count = 0;

    PendingList() = default;
    PendingList(const PendingList&) = delete;
    PendingList& operator=(const PendingList&) = delete;
    // Runs on every exit, so a syntax error in the middle of a statement frees what was gathered.
    // After release() head is null and nothing is left to free.
    ~PendingList() { Free(head); }
    void append(T* item)
    {
        *tail = item;
        // The item's own next is not reset, so it has to be null when the item comes in; otherwise
        // the list would run on past its last item.
        tail = &item->next;
        ++count;
    }
    // Hands the records to the caller and leaves an empty list that can be used again. count goes
    // back to 0 as well, so a caller that needs the number must read it first, as newSignal() and
    // message() do.
    T* release()
    {
        T* result = head;
        head = nullptr;
        tail = &head;
        count = 0;
        return result;
    }
};

// These wrappers have the signature void (T*) that the template parameter of PendingList asks for.
void freeVals(val* v)
{
    sig_db_free_val_list(v);
}
void freeRx(rxblk* r)
{
    sig_db_free_rx_list(r);
}
void freeSigs(sigblk* s)
{
    can_delete_siglist(s);
}
void freeMembers(siglistblk* s)
{
    sig_db_free_siglist_entries(s);
}
void freeRanges(muxor_val_range* r)
{
    sig_db_free_muxor_val_range_list(r);
}

using ValList = PendingList<val, freeVals>;
using RxList = PendingList<rxblk, freeRx>;
using SigList = PendingList<sigblk, freeSigs>;
using MemberList = PendingList<siglistblk, freeMembers>;
using RangeList = PendingList<muxor_val_range, freeRanges>;

// Records by name, the first record of a name kept. The names are the records' own texts, which
// stay in place while the read runs. Open addressing with a short hash: names are looked up for
// every receiver of every signal.
template <typename T> class NameIndex
{
public:
    // Walks from the slot the hash picks to the first free slot. The walk ends because insert()
    // keeps at least half of the slots free.
    T* find(std::string_view name) const
    {
        // Before the first insert there are no slots and mMask is 0, so slot 0 must not be
        // touched.
        if (mSlots.empty())
            return nullptr;
        // The mask wraps the walk round to the start: with 32 slots, slot 31 is followed by (31 +
        // 1) & 31 = 0.
        for (std::size_t i = hash(name) & mMask;; i = (i + 1) & mMask) {
            const Slot& slot = mSlots[i];
            if (!slot.record)
                return nullptr;
            if (sameText(slot.name, name))
                return slot.record;
        }
    }

    // record must not be null, because a null record is the sign of a free slot. The text behind
    // name must stay where it is as long as the index is searched; only a view of it is stored.
    void insert(std::string_view name, T* record)
    {
        // Keeps the table at most half full. With 32 slots the 16th name still fits (2 * 16 is not
        // above 32), and the 17th makes the table grow to 64 first.
        if (2 * (mCount + 1) > mSlots.size())
            grow();
        for (std::size_t i = hash(name) & mMask;; i = (i + 1) & mMask) {
            Slot& slot = mSlots[i];
            if (!slot.record) {
                slot = Slot { name, record };
                ++mCount;
                return;
            }
            // The name is there already: the earlier record stays the one that is found.
            if (sameText(slot.name, name))
                return;
        }
    }

    bool empty() const { return mCount == 0; }

private:
    struct Slot
    {
        std::string_view name;
        T* record = nullptr;
    };

    // Multiplies byte by byte as FNV-1a does, then folds high bits down, because the mask in
    // find() and insert() looks at the low bits alone.
    static std::size_t hash(std::string_view name)
    {
        std::uint64_t h = 14695981039346656037ull;
        for (char ch : name)
            h = (h ^ static_cast<unsigned char>(ch)) * 1099511628211ull;
        return static_cast<std::size_t>(h ^ (h >> 29));
    }

    void grow()
    {
        // Sizes run 32, 64, 128 and so on. They must stay powers of two for mMask to work as a
        // remainder.
        std::vector<Slot> old(mSlots.size() < 16 ? 32 : 2 * mSlots.size());
        // After the swap mSlots is the new, empty table and old holds the slots used so far.
        old.swap(mSlots);
        mMask = mSlots.size() - 1;
        // insert() counts each name again as it moves. It cannot call grow() from this loop, since
        // the new table has at least twice the slots.
        mCount = 0;
        for (const Slot& slot : old) {
            if (slot.record)
                insert(slot.name, slot.record);
        }
    }

    std::vector<Slot> mSlots;
    std::size_t mMask = 0;
    std::size_t mCount = 0;
};

// order counts only when hasOrder is set; applySize() puts in a default that depends on the
// position of the part.
struct SizePart
{
    std::int64_t length;
    std::int64_t order;
    bool hasOrder;
};

// A quoted text and a bare name are told apart here, but valueDefinition() takes both as a text.
struct AttrValue
{
    enum Kind { Number, Text, NameText } kind = Number;
    double number = 0;
    std::string text;
};

// name is the address of the record's name field, not the name itself: finish() frees the short
// name found there and stores the long one in its place.
struct PendingLongName
{
    char** name;
    std::string longName;
    std::string scope; ///< a signal's message identifier; empty for other kinds
};

// Truncates toward zero and keeps the low 32 bits, as a conversion to a 32-bit integer does.
std::int32_t toInt32(double value)
{
    // Written as a negated comparison so that NaN ends up here too. The bound lies a little below
    // 2^63, which keeps the conversion to a 64-bit integer below defined.
    if (!(std::fabs(value) < 9.2e18))
        return INT32_MIN;
    // Passing through the unsigned type keeps the low 32 bits: 4294967295 becomes -1 and
    // 2147483648 becomes -2147483648.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::int64_t>(value)));
}

// Reads an unsigned number with automatic base, as strtoul does; saturates at 32 bits and then
// clears fits.
std::uint32_t parseAutoBase(const std::string& text, bool* fits = nullptr)
{
    // Examples: "12" gives 12, "0x1F" gives 31 and "017" gives 15. "0x" with no hex digit after it
    // counts as octal, stops at the x and gives 0.
    std::size_t i = 0;
    unsigned base = 10;
    if (text.size() > 1 && text[0] == '0') {
        if ((text[1] == 'X' || text[1] == 'x') && text.size() > 2
            && std::isxdigit(static_cast<unsigned char>(text[2]))) {
            base = 16;
            i = 2;
        } else {
            base = 8;
            i = 1;
        }
    }
    std::uint64_t value = 0;
    for (; i < text.size(); ++i) {
        const char ch = text[i];
        unsigned digit;
        if (ch >= '0' && ch <= '9')
            digit = static_cast<unsigned>(ch - '0');
        else if (ch >= 'A' && ch <= 'F')
            digit = static_cast<unsigned>(ch - 'A' + 10);
        else if (ch >= 'a' && ch <= 'f')
            digit = static_cast<unsigned>(ch - 'a' + 10);
        else
            break;
        // A digit outside the base ends the number as a foreign character does: "08" gives 0.
        if (digit >= base)
            break;
        value = value * base + digit;
        // Once held at the largest value it stays there for bases 8, 10 and 16 alike, and the
        // 64-bit value cannot overflow, since it is at most 0xFFFFFFFF before each multiplication.
        // "4294967296" gives 4294967295 with fits cleared.
        if (value > 0xFFFFFFFFull) {
            value = 0xFFFFFFFFull;
            if (fits)
                *fits = false;
        }
    }
    return static_cast<std::uint32_t>(value);
}

class Reader
{
public:
    // The lists may already hold records: this read appends to them, and its statements can refer
    // to objects that were there before. The heads belong to the caller and must outlive the
    // Reader.
    Reader(symblk** nodes, msgblk** messages, env_var_blk** envVars, btlblk** timings, attr_def** defs,
        attr** dbValues, cat** categories, filter_t* filter, char** comment, char** userData, sigtype** types,
        valtable** tables, SigbasePredefinedAttributes* predefined)
        : mNodes(nodes)
        , mMessages(messages)
        , mEnvVars(envVars)
        , mTimings(timings)
        , mDefs(defs)
        , mDbValues(dbValues)
        , mCategories(categories)
        , mFilter(filter)
        , mComment(comment)
        , mUserData(userData)
        , mTypes(types)
        , mPredefined(predefined)
    {
        // Finding the end of each list once lets every later append go without a walk.
        mNodeTail = tailOf(nodes);
        mMsgTail = tailOf(messages);
        mEvTail = tailOf(envVars);
        mDefTail = tailOf(defs);
        mTypeTail = tailOf(types);
        // The head of the value tables is not kept: new tables go to the end, and lookups go
        // through mTableIndex.
        mTableTail = tailOf(tables);
        // Taken before anything is appended. These are links, not records, so that later
        // *mFirstNewNode is the first node this read added, or null when it added none.
        mFirstNewNode = mNodeTail;
        mFirstNewMsg = mMsgTail;
        mFirstNewEv = mEvTail;
        mFirstNewDef = mDefTail;
        for (symblk* n = *nodes; n; n = n->next)
            indexNode(n);
        // emplace keeps the first entry of a key, so of two messages with one identifier the one
        // earlier in the list is found.
        for (msgblk* m = *messages; m; m = m->next)
            mMessageIndex.emplace(m->id, m);
        for (env_var_blk* e = *envVars; e; e = e->next) {
            if (e->name)
                mEnvVarIndex.insert(e->name, e);
        }
        for (attr_def* d = *defs; d; d = d->next)
            mDefIndex.emplace(fixedKey(d->name), d);
        for (sigtype* t = *types; t; t = t->next)
            mTypeIndex.emplace(fixedKey(t->name), t);
        for (valtable* v = *tables; v; v = v->next)
            mTableIndex.emplace(fixedKey(v->name), v);
        // New categories are put at the front of the list, so the first one met for an identifier
        // is the one defined last.
        for (cat* c = *categories; c; c = c->next)
            mCategoryIndex.emplace(c->id, c);
    }

    Lexer& lexer() { return mLexer; }

    // Null turns the notes off. With notes, scannedSignal() also leaves lines with an integer
    // beyond 32 bits to the token path.
    void noteInto(DbcReadNotes* notes) { mNotes = notes; }
    // Once set it stays set, and finishNotes() then pays for the walk over the names.
    void noteNameLength(std::size_t length) { mLongNameSeen = mLongNameSeen || length > static_cast<std::size_t>(kSigDbNameMax); }

    // What the records cannot hold of the nodes and definitions read, once the read is complete.
    void finishNotes()
    {
        if (!mNotes)
            return;
        // Runs after parse(), and so after finish() has put the long names in place: the notes
        // below hold the names the records keep, not the short ones.
        mNotes->placeholders = mWords;
        for (symblk* n = *mFirstNewNode; n; n = n->next) {
            if (n->name && !mDeclaredNodes.count(n))
                mNotes->undeclaredNodes.insert(n->name);
        }
        // The long-name definitions that finish() removed are gone from the list by now and leave
        // no note.
        for (attr_def* d = *mFirstNewDef; d; d = d->next) {
            if (!mDefaulted.count(d))
                mNotes->withoutDefault.insert(d->name);
        }
        // Only a text with a name past the records' length has names to keep whole: the walk
        // over every record's name is for those texts alone.
        if (!mLongNameSeen)
            return;
        // Takes the address of the name field, because mLongNamed identifies a name by the field
        // that holds it. A long name that came through an attribute is left out; one written out
        // in its own statement is noted.
        auto whole = [&](char* const* name) {
            if (*name && std::strlen(*name) > static_cast<std::size_t>(kSigDbNameMax) && !mLongNamed.count(name))
                mNotes->wholeNames.insert(*name);
        };
        for (symblk* n = *mFirstNewNode; n; n = n->next)
            whole(&n->name);
        for (msgblk* m = *mFirstNewMsg; m; m = m->next) {
            whole(&m->name);
            for (sigblk* s = m->signals; s; s = s->next)
                whole(&s->name);
        }
        for (env_var_blk* e = *mFirstNewEv; e; e = e->next)
            whole(&e->name);
    }

    // Reads statements until the text ends. Each turn leaves the keyword as lookahead for
    // statement(), and the method it calls takes the keyword itself.
    void parse()
    {
        Section current = secNone;
        int currentKeyword = -1;
        while (true) {
            Token& t = peek();
            if (t.kind == Tok::End) {
                // VERSION alone, or VERSION and NS_, lacks BS_; with BS_ read, the node list is
                // what is missing. The texts differ for that reason.
                if (current != secNone && current < secBu)
                    orderError(current < secBs ? "no BS_ section before the end of the text"
                                               : "no BU_ section before the end of the text");
                // Reached with no section at all, that is, for a text without any statement.
                if (current < secBu)
                    syntaxError();
                break;
            }
            if (t.kind != Tok::Keyword)
                syntaxError(kStatementStart);
            const Section section = sectionOf(t.keyword);
            if (section == secNone)
                syntaxError(kStatementStart);
            // A copy, used for the messages of all order checks below.
            const std::string keyword(kKeywords[t.keyword]);
            // Equal sections pass, so messages or comments can follow one another. currentKeyword
            // is valid here: no section lies below secNone, so a statement has been read before.
            if (section < current)
                orderError(keyword + " after " + std::string(kKeywords[currentKeyword]) + ": "
                    + kSectionNames[section] + " must come before " + kSectionNames[current]);
            // These sections hold a single statement; a second one in a row is refused below, and
            // one that comes later falls to the order check above.
            const bool once = section == secVersion || section == secNs || section == secBs
                || section == secBu || section == secFilter;
            if (section == current && once)
                orderError("a second " + keyword + " statement: the text has one at most");
            // A text may begin with VERSION, NS_ or BS_; the first two can be left out.
            if (current == secNone && section > secBs)
                orderError("the file starts with " + keyword + ": it has no header");
            if (current < secBs && section > secBs)
                orderError("no BS_ section before " + keyword);
            if (current < secBu && section > secBu)
                orderError("no BU_ section before " + keyword);
            // Set before the statement is read, so that the next turn compares with it.
            current = section;
            currentKeyword = t.keyword;
            // Must come while the keyword is still the lookahead: the lexer has read no further,
            // so its line is the line the statement starts on.
            beginStatement(t.keyword);
            statement(t.keyword);
        }
        // Not reached after an error: the long names are put in place for a complete text alone.
        finish();
    }

private:
    // Gives the address of the null link at the end of the list; for an empty list that is the
    // head itself, so an append needs no special case.
    template <typename T> static T** tailOf(T** head)
    {
        T** tail = head;
        while (*tail)
            tail = &(*tail)->next;
        return tail;
    }

    // Tokens.
    Token& peek()
    {
        // Reads from the lexer only when no token waits, so that repeated peeks give the same
        // token.
        if (!mHasLookahead) {
            mLexer.next(mTokens[mLookahead]);
            mHasLookahead = true;
        }
        return mTokens[mLookahead];
    }

    // The next token; valid until the next take.
    Token& take()
    {
        // The two slots take turns. After a take, the next peek fills the other slot, so the token
        // just taken can still be read while its successor is inspected, and syntaxError() can
        // still name it.
        if (peek().kind != Tok::End)
            mTookStatementToken = true;
        mHasLookahead = false;
        const int current = mLookahead;
        mLookahead ^= 1;
        return mTokens[current];
    }

    // A statement starts: a syntax error inside it names it and the line it starts on.
    void beginStatement(int keyword)
    {
        // signal() calls this too, so an error inside an SG_ line names that line and not the BO_
        // line above it.
        mStatementKeyword = keyword;
        mStatementLine = mLexer.line();
    }

    // The token a syntax error stopped at, as a reader of the file sees it.
    static std::string spelled(const Token& t)
    {
        constexpr std::size_t kShown = 40;
        // Texts above 40 characters are cut and marked with dots, which keeps a runaway name from
        // filling the message.
        const auto cut = [](const std::string& text) {
            return text.size() <= kShown ? text : text.substr(0, kShown) + "...";
        };
        switch (t.kind) {
        case Tok::Name:
            return "the name " + cut(t.text);
        case Tok::Keyword:
            return t.text.empty() && t.keyword >= 0 ? std::string(kKeywords[t.keyword]) : t.text;
        case Tok::Small:
            return "the number " + std::to_string(t.small);
        case Tok::Large:
            return "the number " + std::to_string(t.large);
        // digits marks an integer kept as it was written, beyond what the Large kind holds;
        // showing its text avoids the rounding of the double.
        case Tok::Real: {
            if (t.digits)
                return "the number " + cut(t.text);
            char number[32];
            std::snprintf(number, sizeof number, "%.15g", t.real);
            return std::string("the number ") + number;
        }
        case Tok::String:
            return "a text in quotes";
        case Tok::Char:
            return std::string("'") + t.ch + "'";
        case Tok::Error:
            return t.unclosed ? "a text in quotes that the file ends in" : "a number whose exponent has no digits";
        case Tok::End:
            break;
        }
        return "the end of the text";
    }

    // What a syntax error between two statements expected.
    static constexpr const char* kStatementStart = "the keyword of a statement";

    // A syntax error at the token read last: what the statement needed there and what stands there.
    [[noreturn]] void syntaxError(const char* expected = nullptr)
    {
        // With a lookahead waiting, the error is at that token. Without one it is at the token
        // taken last, as when expectUintUpTo() refuses a value it has already read.
        const Token& last = mHasLookahead ? mTokens[mLookahead] : mTokens[mLookahead ^ 1];
        // A text that is empty, or has nothing in it that makes a token, gets its own message.
        if (last.kind == Tok::End && !mTookStatementToken)
            mLexer.fail(kSigDbErrSyntax, "syntax error: the text holds no statement");
        // Compares addresses, not characters, so callers have to pass kStatementStart itself and
        // not a copy of its text.
        const bool between = expected == kStatementStart;
        if (mStatementKeyword < 0 || !expected) {
            if (last.kind == Tok::End)
                mLexer.fail(kSigDbErrSyntax, "syntax error: the text ends inside a statement");
            mLexer.fail(kSigDbErrSyntax,
                expected ? "syntax error: " + std::string(expected) + " expected, found " + spelled(last)
                         : std::string("syntax error"));
        }
        const std::string statement = "the " + std::string(kKeywords[mStatementKeyword]) + " statement";
        // The starting line is added only when the error stands on another line, as the error
        // carries its own line already.
        const std::string from
            = mLexer.line() != mStatementLine ? " of line " + std::to_string(mStatementLine) : std::string();
        std::string detail = "syntax error: ";
        // The fourth case reads a missing ';' from its effect: when ';' was expected and a keyword
        // stands on a later line, the message says that the statement of line n ends without its
        // ';'. On the same line the general form is used. The match needs the exact text that
        // expectChar() builds, with its quotes.
        if (last.kind == Tok::End)
            detail += "the text ends inside " + statement + from;
        else if (last.kind == Tok::Error && last.unclosed)
            detail += "the text ends inside a text in quotes of " + statement + from;
        else if (std::strcmp(expected, "';'") == 0 && last.kind == Tok::Keyword && !from.empty())
            detail += statement + from + " ends without its ';' before " + spelled(last);
        else
            detail += std::string(expected) + " expected " + (between ? "after " : "in ") + statement + from
                + ", found " + spelled(last);
        mLexer.fail(kSigDbErrSyntax, detail);
    }

    // A statement where the section order has none of its kind.
    [[noreturn]] void orderError(const std::string& rule) { mLexer.fail(kSigDbErrSyntax, "syntax error: " + rule); }

    [[noreturn]] void fail(int code, const std::string& detail) { mLexer.fail(code, detail); }

    [[noreturn]] void outOfMemory()
    {
        // A detail recorded earlier in this read says more than the empty one set here, so it is
        // kept.
        if (!mLexer.errorRecorded()) {
            sig_db_set_error_detail(kSigDbErrNoMemory, 0, "", 0);
        }
        throw ReadFailure { kSigDbErrNoMemory };
    }

    // Wraps each call that makes a record or a text: a null result becomes an exception before it
    // can be linked into a list.
    template <typename T> T* check(T* record)
    {
        if (!record)
            outOfMemory();
        return record;
    }

    // Returns a heap copy that the caller has to store or free.
    char* heapText(const std::string& text) { return check(sig_db_strndup(text.data(), text.size())); }

    bool isChar(const Token& t, char c) const { return t.kind == Tok::Char && t.ch == c; }
    bool isKeyword(const Token& t, int k) const { return t.kind == Tok::Keyword && t.keyword == k; }

    void expectChar(char c)
    {
        if (!isChar(peek(), c)) {
            // The character in single quotes is both the wording of the message and what
            // syntaxError() compares with to find a missing ';'.
            const char quoted[] = { '\'', c, '\'', '\0' };
            syntaxError(quoted);
        }
        take();
    }

    void expectKeyword(int k)
    {
        if (!isKeyword(peek(), k))
            syntaxError(kKeywords[k].data());
        take();
    }

    // The name of the token taken; valid until the next token after it is read.
    const std::string& expectName()
    {
        // The reference points into the token slot. Callers that read on before using the name
        // copy it into a std::string; rxEntry() uses it at once.
        if (peek().kind != Tok::Name)
            syntaxError("a name");
        return take().text;
    }

    std::string expectString()
    {
        if (peek().kind != Tok::String)
            syntaxError("a text in quotes");
        return take().text;
    }

    // Takes small integers without a sign: a '-' is a token of its own and is refused here. The
    // result is 64 bits wide, so callers narrow it to their field.
    std::int64_t expectShort()
    {
        if (peek().kind != Tok::Small)
            syntaxError("an integer up to 32767");
        return take().small;
    }

    // Covers 0 to 4294967295. Anything larger reaches here as a Real token and is a syntax error.
    std::uint32_t expectUint()
    {
        Token& t = peek();
        if (t.kind == Tok::Small)
            return static_cast<std::uint32_t>(take().small);
        if (t.kind == Tok::Large)
            return take().large;
        syntaxError("an integer");
    }

    // Lets statements with an optional or repeated number see whether one follows. A sign counts
    // as the start of a number, so a sign with nothing numeric after it is then an error in
    // expectNumber().
    bool atNumber()
    {
        const Token& t = peek();
        return t.kind == Tok::Small || t.kind == Tok::Large || t.kind == Tok::Real || isChar(t, '+')
            || isChar(t, '-');
    }

    // One sign at most: after "-" a number token must follow, so "--5" is refused.
    double expectNumber()
    {
        double sign = 1;
        if (isChar(peek(), '+')) {
            take();
        } else if (isChar(peek(), '-')) {
            take();
            sign = -1;
        }
        // Taken without a look at its kind: if it is not a number, no lookahead waits and
        // syntaxError() names this very token.
        const Token& t = take();
        switch (t.kind) {
        case Tok::Small:
            return sign * static_cast<double>(t.small);
        case Tok::Large:
            return sign * static_cast<double>(t.large);
        case Tok::Real:
            // Keeps the spelling of integers that a double cannot hold exactly. The key is the bit
            // pattern of the signed value, so the text gets its '-' as well; the first spelling of
            // a value stays.
            if (t.digits && mNotes) {
                const double value = sign * t.real;
                std::uint64_t bits;
                // Copies the bits of the double into an integer of the same size, where a cast
                // would convert the value.
                std::memcpy(&bits, &value, sizeof bits);
                mNotes->integers.try_emplace(bits, sign < 0 ? "-" + t.text : t.text);
            }
            return sign * t.real;
        default:
            syntaxError("a number");
        }
    }

    // A value description number: truncated toward zero, it must lie in -2147483648 to 4294967295
    // (values above 2147483647 keep their 32-bit pattern); a number outside is a syntax error.
    std::int32_t expectValue()
    {
        // The fraction goes before the range check: 2.9 reads as 2, and 4294967295.5 still passes
        // as 4294967295, which is then stored as -1.
        const double number = std::trunc(expectNumber());
        // The negation makes NaN fail the check too.
        if (!(number >= -2147483648.0 && number <= 4294967295.0))
            syntaxError("a value from -2147483648 to 4294967295");
        return toInt32(number);
    }

    // A uint that must fit a field of the given largest value; a larger one is a syntax error.
    std::uint32_t expectUintUpTo(std::uint32_t largest)
    {
        // The callers narrow the result to 8 or 16 bits; the limit makes sure that no digits are
        // lost there.
        const std::uint32_t value = expectUint();
        if (value > largest)
            syntaxError(("an integer up to " + std::to_string(largest)).c_str());
        return value;
    }

    // Records.
    void indexNode(symblk* node)
    {
        // The index keeps a view of node->name, so the name must not be replaced while statements
        // are still being read. finish() does replace names, after the last lookup.
        if (node->name)
            mNodeIndex.insert(node->name, node);
    }

    symblk* findNode(std::string_view name) { return mNodeIndex.find(name); }

    // Used where a text may mention a node before or without declaring it: senders, receivers,
    // access nodes and node comments. finishNotes() tells such nodes from those of BU_ by
    // mDeclaredNodes.
    symblk* findOrCreateNode(std::string_view name)
    {
        if (symblk* node = findNode(name))
            return node;
        symblk* node = check(sig_db_create_symbol());
        node->name = sig_db_strndup(name.data(), name.size());
        noteNameLength(name.size());
        // The node is in no list yet, so nothing else would free it.
        if (!node->name) {
            sig_db_mfree(node);
            outOfMemory();
        }
        *mNodeTail = node;
        // Linked first, then indexed: from here on the node belongs to the caller's list.
        mNodeTail = &node->next;
        indexNode(node);
        return node;
    }

    msgblk* findMessage(std::uint32_t id)
    {
        auto it = mMessageIndex.find(id);
        return it == mMessageIndex.end() ? nullptr : it->second;
    }

    sigblk* findSignal(msgblk* message, const std::string& name)
    {
        // Short lists are walked. Above 16 signals an index is built at the first lookup, so that
        // a long message with a comment, values and descriptions for each signal is not walked
        // again for every statement.
        if (message->signal_count <= 16) {
            for (sigblk* s = message->signals; s; s = s->next) {
                if (s->name && name == s->name)
                    return s;
            }
            return nullptr;
        }
        // The index is filled once and not updated after that. This holds because message()
        // attaches all signals of a message together, before any statement can look one up.
        auto& index = mSignalIndex[message];
        if (index.empty()) {
            for (sigblk* s = message->signals; s; s = s->next) {
                if (s->name)
                    index.insert(s->name, s);
            }
        }
        return index.find(name);
    }

    env_var_blk* findEnvVar(const std::string& name) { return mEnvVarIndex.find(name); }

    // Fixed names compare in their first 32 characters; the first record of a name wins.
    static std::string fixedKey(const char* name) { return std::string(name, strnlen(name, kSigDbNameMax)); }

    attr_def* findDef(const std::string& name)
    {
        // Cut the same way as the keys: a name of 40 characters finds the definition that holds
        // its first 32.
        auto it = mDefIndex.find(name.substr(0, kSigDbNameMax));
        return it == mDefIndex.end() ? nullptr : it->second;
    }

    sigtype* findType(const std::string& name)
    {
        auto it = mTypeIndex.find(name.substr(0, kSigDbNameMax));
        return it == mTypeIndex.end() ? nullptr : it->second;
    }

    valtable* findTable(const std::string& name)
    {
        auto it = mTableIndex.find(name.substr(0, kSigDbNameMax));
        return it == mTableIndex.end() ? nullptr : it->second;
    }

    // Categories are put at the front, so the one defined last comes first.
    cat* findCategory(std::int64_t id)
    {
        // Narrowed as categoryDefinition() narrows the stored identifier, so both sides compare
        // alike.
        auto it = mCategoryIndex.find(static_cast<std::int16_t>(id));
        return it == mCategoryIndex.end() ? nullptr : it->second;
    }

    // The characters a fixed text field holds.
    static std::size_t fieldRoom()
    {
        // The shorter of the record's limit and the symbol length currently set, and not below 0.
        return static_cast<std::size_t>(std::max(0, std::min(kSigDbNameMax, sig_db_symbol_length())));
    }

    // A text cut to its fixed field ends with no backslash: written before the closing quote, a
    // backslash would escape the quote, and the text could not be read back.
    static void copyQuotedText(char* field, std::string_view text)
    {
        // A text that fits and holds no zero byte is copied whole (and the field is not read back
        // at once: that would wait for the bytes just stored).
        if (text.size() <= fieldRoom() && !holdsZero(text)) {
            std::memcpy(field, text.data(), text.size());
            field[text.size()] = '\0';
            return;
        }
        // copy_symbol_limited takes a C string, and a string_view need not end in a zero byte.
        const std::string copy(text);
        copy_symbol_limited(field, copy.c_str(), kSigDbNameMax);
        // Shorter than the text means it was cut, or ended at a zero byte. A text that ends in a
        // backslash and fits keeps it.
        if (text.size() > std::strlen(field)) {
            // Removes the whole run of backslashes at the end, not just one; a field that holds
            // nothing else ends up empty.
            for (std::size_t n = std::strlen(field); n > 0 && field[n - 1] == '\\'; --n)
                field[n - 1] = '\0';
        }
    }

    static bool holdsZero(std::string_view text)
    {
        for (char ch : text) {
            if (ch == '\0')
                return true;
        }
        return false;
    }

    static std::string msgDetail(const char* prefix, std::uint32_t id) { return prefix + std::to_string(id); }

    // Error 20 (or code) for an object a statement names that the text does not have: the detail,
    // then why in brackets.
    [[noreturn]] void unknown(const std::string& detail, const std::string& why, int code = kSigDbErrUnknownSymbol)
    {
        // The result reads "detail (why)": first the name or identifier as such, then the sentence
        // that explains what referred to it.
        fail(code, detail + " (" + why + ")");
    }
    static std::string noMessage(std::uint32_t id)
    {
        return "message " + std::to_string(id) + ", which no BO_ statement defines";
    }
    static std::string noSignal(const msgblk& msg, const std::string& name)
    {
        return "signal " + name + ", which message " + (msg.name ? msg.name : "") + " does not have";
    }
    static std::string noNode(const std::string& name) { return "node " + name + ", which the file does not define"; }
    static std::string noEnvVar(const std::string& name)
    {
        return "environment variable " + name + ", which no EV_ statement defines";
    }
    static std::string noType(const std::string& name)
    {
        return "signal type " + name + ", which no SGTYPE_ statement defines";
    }
    static std::string valueOf(const std::string& attribute) { return "the value of attribute " + attribute + " is for "; }

    // Appends to an owned text. Texts that grow again get room to spare, so that many comments for
    // one object take time in proportion to their length.
    void appendText(char*& target, const std::string& text)
    {
        // mTextRoom knows the length and capacity of texts joined here, by the address of their
        // buffer. A text that came with the caller's records is not in it and is measured once.
        auto known = target ? mTextRoom.find(target) : mTextRoom.end();
        std::size_t old = 0;
        if (known != mTextRoom.end()) {
            old = known->second.length;
            // Strictly less, because the terminating zero needs a byte too.
            if (old + text.size() < known->second.capacity) {
                std::memcpy(target + old, text.data(), text.size());
                known->second.length += text.size();
                target[known->second.length] = '\0';
                return;
            }
        } else if (target) {
            old = std::strlen(target);
        }
        const std::size_t length = old + text.size();
        // The first text gets exactly the room it needs, since most objects have one comment; a
        // second one doubles it. Example: 10 characters take 11 bytes; 5 more make a length of 15
        // and a capacity of 32, after which 16 further characters fit in place.
        const std::size_t capacity = target ? 2 * (length + 1) : length + 1;
        char* joined = static_cast<char*>(sig_db_malloc(capacity));
        if (!joined)
            outOfMemory();
        if (old)
            std::memcpy(joined, target, old);
        std::memcpy(joined + old, text.data(), text.size());
        joined[length] = '\0';
        // The entry of the old buffer goes before the buffer is freed, as the heap may hand out
        // the same address again for another text.
        if (known != mTextRoom.end())
            mTextRoom.erase(known);
        sig_db_mfree(target);
        target = joined;
        mTextRoom[joined] = TextRoom { length, capacity };
    }

    // Reads "number text" pairs until no number follows, so an empty list is accepted. The pairs
    // keep the order of the text.
    void valuePairs(ValList& list)
    {
        while (atNumber()) {
            const std::int32_t number = expectValue();
            std::string text = expectString();
            val* v = check(sig_db_create_value());
            v->value = number;
            v->text = sig_db_strndup(text.data(), text.size());
            // Not yet in the list, so the list's destructor would not free it.
            if (!v->text) {
                sig_db_mfree(v);
                outOfMemory();
            }
            list.append(v);
        }
    }

    // One size part: a length above 0 and an order 0 to 4.
    SizePart sizePart()
    {
        // Reads "length" or "length@order", such as 8@1.
        SizePart part { expectShort(), 0, false };
        if (isChar(peek(), '@')) {
            take();
            part.order = expectShort();
            part.hasOrder = true;
        }
        // The order is checked only when it was written; the 0 in its place otherwise means
        // nothing.
        if (part.length <= 0 || (part.hasOrder && (part.order < 0 || part.order > 4)))
            fail(kSigDbErrSegmentation, "");
        return part;
    }

    // The first two parts and the number of parts.
    struct SizeParts
    {
        // Two parts are stored but all are counted, so that applySize() can refuse three or more.
        SizePart part[2];
        std::size_t count = 0;
        std::size_t size() const { return count; }
        const SizePart& operator[](std::size_t i) const { return part[i]; }
    };

    SizeParts sizeParts()
    {
        SizeParts parts;
        parts.part[parts.count++] = sizePart();
        while (isChar(peek(), ':')) {
            take();
            const SizePart next = sizePart();
            // Further parts are read to keep the tokens in step and then dropped.
            if (parts.count < 2)
                parts.part[parts.count] = next;
            ++parts.count;
        }
        return parts;
    }

    // Length and byte order of one or two size parts.
    void applySize(const SizeParts& parts, std::uint16_t& length, std::uint16_t& flags, bool& motorola)
    {
        // Fills in the missing orders: 1 for the first part and 2 for the second. A single part is
        // Motorola for order 0 alone. Two parts are Motorola when the second has the lower order:
        // 8@2:4@1 gives length 12 and Motorola, 8:4 gives length 12 without it.
        if (parts.size() == 1) {
            motorola = (parts[0].hasOrder ? parts[0].order : 1) == 0;
            length = static_cast<std::uint16_t>(parts[0].length);
        } else if (parts.size() == 2) {
            const std::int64_t first = parts[0].hasOrder ? parts[0].order : 1;
            const std::int64_t second = parts[1].hasOrder ? parts[1].order : 2;
            motorola = second < first;
            // Each length is at most 32767, so the sum is at most 65534 and fits in 16 bits.
            length = static_cast<std::uint16_t>(parts[0].length + parts[1].length);
        } else {
            fail(kSigDbErrSegmentation, "");
        }
        // Sets the flag but does not clear it, so the record must come with it unset.
        if (motorola)
            flags |= kSigFlagMotorola;
    }

    struct Range
    {
        double min;
        double max;
    };

    // "[min|max]", put in order.
    Range valueRange()
    {
        expectChar('[');
        Range range;
        range.min = expectNumber();
        expectChar('|');
        range.max = expectNumber();
        expectChar(']');
        // "[100|0]" is taken as 0 to 100, not as an error.
        if (range.min > range.max)
            std::swap(range.min, range.max);
        return range;
    }

    struct Scaling
    {
        double factor;
        double offset;
        Range range;
    };

    // "(factor,offset) [min|max]" of a signal or signal type.
    Scaling scaling()
    {
        // The numbers are returned as written; a factor of 0 is replaced where the record is
        // filled.
        Scaling scale;
        expectChar('(');
        scale.factor = expectNumber();
        expectChar(',');
        scale.offset = expectNumber();
        expectChar(')');
        scale.range = valueRange();
        return scale;
    }

    // The mark after the size, as in 8@1-. It is not the sign of a number: '-' means signed, while
    // '+' or no mark means unsigned.
    bool signedMark()
    {
        if (isChar(peek(), '-')) {
            take();
            return true;
        }
        if (isChar(peek(), '+'))
            take();
        return false;
    }

    // A dummy node, in whatever word the text spells it; the text's first word is kept for its writes.
    bool dummyNode(std::string_view name)
    {
        // Its form ends in an X.
        if (name.empty() || name.back() != 'X')
            return false;
        // The word found is kept from the first placeholder alone, so a text that mixes spellings
        // is noted with the one it used first.
        const std::string_view word = DummyNodeWord(name);
        if (word.empty())
            return false;
        if (mWords.node.empty())
            mWords.node = word;
        return true;
    }

    void rxEntry(RxList& list, std::string_view name)
    {
        // A placeholder makes neither a node nor an entry, so a signal whose only receiver is one
        // ends up with an empty list.
        if (dummyNode(name))
            return;
        symblk* node = findOrCreateNode(name);
        list.append(check(sig_db_create_rx(node)));
    }

    void statement(int keyword)
    {
        // The cases match those of sectionOf(); a new statement has to be added to both. The
        // keyword is still the lookahead when a method starts.
        switch (keyword) {
        case kwVERSION:
            return version();
        case kwNS:
            return newSymbols();
        case kwBS:
            return bitTimings();
        case kwBU:
            return nodes();
        case kwVAL_TABLE:
            return valueTable();
        case kwBO:
            return message();
        case kwBO_TX_BU:
            return transmitters();
        case kwEV:
            return envVar();
        case kwEV_DATA:
            return envVarData();
        case kwSGTYPE:
            return signalType();
        case kwCM:
            return comment();
        case kwBA_DEF:
        case kwBA_DEF_REL:
            return attrDefinition();
        case kwBA_DEF_SGTYPE:
            return attrDefinitionSigType();
        case kwBA_DEF_DEF:
        case kwBA_DEF_DEF_REL:
            return attrDefault();
        case kwBA:
        case kwBA_SGTYPE:
        case kwBA_REL:
            return attrValue(keyword);
        case kwVAL:
            return valueDescriptions();
        case kwCAT_DEF:
            return categoryDefinition();
        case kwCAT:
            return categoryAssignment();
        case kwFILTER:
            return viewFilter();
        case kwSIG_TYPE_REF:
            return signalTypeRef();
        case kwSIG_GROUP:
            return signalGroup();
        case kwSIG_VALTYPE:
            return signalValueType();
        case kwSIGTYPE_VALTYPE:
            return signalTypeValueType();
        case kwSG_MUL_VAL:
            return extendedMultiplexing();
        default:
            syntaxError(kStatementStart);
        }
    }

    void version()
    {
        take();
        std::string text = expectString();
        // Copied before the old text is freed, so that running out of memory leaves the caller
        // with the old version text.
        char* copy = heapText(text);
        sig_db_mfree(*mUserData);
        *mUserData = copy;
        // The flag describes the text that starts here, not the one read before it.
        gExtendedMultiplexing = false;
    }

    void newSymbols()
    {
        take();
        expectChar(':');
        while (true) {
            Token& t = peek();
            // BS_ is left as lookahead for parse(), which starts the next section with it.
            if (isKeyword(t, kwBS))
                return;
            // A word the lexer does not know as a keyword is added to it. From then on the word is
            // no ordinary name, which is why scannedSignal() asks isNewSymbol() for the names it
            // finds.
            if (t.kind == Tok::Name) {
                try {
                    mLexer.addNewSymbol(take().text);
                } catch (const std::bad_alloc&) {
                    fail(kSigDbErrSyntax, "");
                }
                continue;
            }
            // Keywords the reader knows need no entry. The test relies on the order of the keyword
            // constants: those allowed in the list lie from kwNS_DESC to kwSG_MUL_VAL.
            if (t.kind == Tok::Keyword && t.keyword >= kwNS_DESC && t.keyword <= kwSG_MUL_VAL) {
                take();
                continue;
            }
            // The list ends at BS_: a later section or the end of the text shows that it is missing.
            if (t.kind == Tok::Keyword && sectionOf(t.keyword) > secBs)
                orderError("no BS_ section before " + std::string(kKeywords[t.keyword]));
            if (t.kind == Tok::End)
                orderError("no BS_ section before the end of the text");
            syntaxError("a new symbol or BS_");
        }
    }

    void bitTimings()
    {
        take();
        expectChar(':');
        // Each entry has the form baud:btr1,btr2; the list may be empty. The limits 65535 and 255
        // are those of the record fields.
        while (peek().kind == Tok::Small || peek().kind == Tok::Large) {
            const std::uint32_t baud = expectUintUpTo(0xFFFF);
            expectChar(':');
            const std::int64_t btr1 = expectUintUpTo(0xFF);
            expectChar(',');
            const std::int64_t btr2 = expectUintUpTo(0xFF);
            btlblk* timing = check(sig_db_create_btlblk());
            timing->baudrate = static_cast<std::uint16_t>(baud);
            timing->btr1 = static_cast<std::uint8_t>(btr1);
            timing->btr2 = static_cast<std::uint8_t>(btr2);
            // Put at the front, so the caller's list has the entries in reverse order of the text.
            timing->next = *mTimings;
            *mTimings = timing;
        }
    }

    void nodes()
    {
        take();
        expectChar(':');
        // Whether each name stands on a line of its own below the keyword.
        int line = mLexer.line();
        // Stays true while each name lies on a later line than what came before it, the ':'
        // included. "BU_: A B" makes it false at A; a text with A and B each on a new line keeps
        // it true.
        bool ownLines = true;
        bool any = false;
        while (peek().kind == Tok::Name) {
            // Compared while the name is the lookahead: the lexer stands on the line of this name
            // and not yet on that of the next.
            ownLines = ownLines && mLexer.line() > line;
            line = mLexer.line();
            any = true;
            std::string name = take().text;
            if (!dummyNode(name)) {
                // A node named twice counts once, so the count stays in step with the list of
                // nodes.
                if (mDeclaredNodes.insert(findOrCreateNode(name)).second)
                    ++mDeclaredCount;
            } else if (mNotes) {
                // Records where the placeholder stood: for A, placeholder, B the value is 1, one
                // node before it.
                mNotes->dummyNodes.push_back(mDeclaredCount);
            }
        }
        // An empty list does not count as one name per line.
        if (mNotes)
            mNotes->nodesOnOwnLines = any && ownLines;
    }

    void valueTable()
    {
        take();
        std::string name = expectName();
        // The pairs belong to this list until the table takes them, so an error before the ';'
        // frees them.
        ValList values;
        valuePairs(values);
        expectChar(';');
        valtable* table = check(sig_db_create_valtable());
        copy_symbol_limited(table->name, name.c_str(), kSigDbNameMax);
        table->values = values.release();
        *mTableTail = table;
        mTableTail = &table->next;
        // Keyed by the name as held. A second table of the same name is added to the list, but
        // lookups find the first.
        mTableIndex.emplace(fixedKey(table->name), table);
    }

    void message()
    {
        take();
        const std::uint32_t id = expectUint();
        std::string name = expectName();
        expectChar(':');
        const std::int64_t dlc = expectShort();
        std::string transmitter = expectName();
        // The indicator letter and the waiting signals are valid for one message; signal() fills
        // them.
        mMuxLetter = 0;
        mMultiplexed.clear();
        // The signals are read before the message record exists and are freed by this list if one
        // of them fails.
        SigList signals;
        while (isKeyword(peek(), kwSG))
            signal(signals);

        msgblk* msg = check(sig_db_create_msgblk());
        msg->name = sig_db_strndup(name.data(), name.size());
        noteNameLength(name.size());
        if (!msg->name) {
            sig_db_mfree(msg);
            outOfMemory();
        }
        // Frees the message on any failure before it is linked, along with the signals and
        // transmitters attached by then. The null list says that the message is in none.
        std::unique_ptr<msgblk, void (*)(msgblk*)> guard(msg, [](msgblk* m) { can_delete_msg(nullptr, m); });
        msg->id = id;
        msg->dlc = static_cast<std::uint16_t>(dlc);
        // Read before release() below sets the count back to 0.
        msg->signal_count = static_cast<std::int16_t>(signals.count);
        int multiplexors = 0;
        sigblk* multiplexor = nullptr;
        // Sets the link back to the message and counts the multiplexors. With exactly one,
        // multiplexor points at it after the loop; with several it is the last and is not used.
        for (sigblk* s = signals.head; s; s = s->next) {
            s->message = msg;
            if (s->flags & kSigFlagMultiplexor) {
                ++multiplexors;
                multiplexor = s;
            }
        }
        msg->signals = signals.release();
        // The name of the message with this identifier shows which word the text uses for its
        // placeholder; the first one found is kept.
        if (id == kIndependentSignalsId && mWords.message.empty())
            mWords.message = IndependentSignalsWord(name);
        // With a placeholder as sender, the message keeps no station and its transmitter list
        // stays empty.
        if (!dummyNode(transmitter)) {
            symblk* node = findOrCreateNode(transmitter);
            msg->station = node;
            // The sender is the first transmitter. A BO_TX_BU_ statement may replace this list
            // later.
            msg->transmitters = check(sig_db_create_tx(node));
        }
        // One multiplexor can only be the one that the multiplexed signals mean. With several the
        // text itself must say which, in its SG_MUL_VAL_ statements, so the link stays open.
        if (multiplexors == 1) {
            for (sigblk* s : mMultiplexed) {
                if (s->multiplexor)
                    sig_db_assert_failed("NULL == sig->multiplexor", "dbcread", __LINE__);
                else
                    s->multiplexor = multiplexor;
            }
        } else if (multiplexors > 1) {
            // Asks finish() for the loop check, since the SG_MUL_VAL_ statements can then join
            // multiplexors into chains.
            gExtendedMultiplexing = true;
        }
        mMultiplexed.clear();
        mMuxLetter = 0;
        // From here on the caller's list owns the message, so the guard must not free it.
        guard.release();
        *mMsgTail = msg;
        mMsgTail = &msg->next;
        mMessageIndex.emplace(msg->id, msg);
    }

    void signal(SigList& signals)
    {
        beginStatement(kwSG);
        take();
        // The quick way for common lines. It reads straight from the lexer's block, so no
        // lookahead may wait here: after take() none does. When it returns false nothing has been
        // read, and the token path below starts at the same place.
        if (signalLineScan() && scannedSignal(signals))
            return;
        std::string name = expectName();
        std::string indicator;
        bool hasIndicator = false;
        char letter = 0;
        bool multiplexed = false;
        bool multiplexor = false;
        std::uint32_t muxValue = 0;
        // A second name before the ':' is the multiplexor indicator. Examples after the change to
        // capitals: "M" is a multiplexor, "M3" is multiplexed with value 3, and "M3M" is both.
        if (peek().kind == Tok::Name) {
            indicator = take().text;
            hasIndicator = true;
            // Letter, then an optional number, then the letter again for a multiplexor.
            for (char& ch : indicator)
                ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            letter = indicator[0];
            // Also true for a single letter, which is its own last character; removing it leaves
            // an empty text, and no value is read.
            if (indicator.back() == letter) {
                multiplexor = true;
                indicator.pop_back();
            }
            if (indicator.size() > 1) {
                bool fits = true;
                // The base follows the spelling, so m010 means 8 and m0x10 means 16.
                muxValue = parseAutoBase(indicator.substr(1), &fits);
                if (!fits)
                    syntaxError("a multiplexor indicator whose value fits in 32 bits");
                multiplexed = true;
            }
        }
        expectChar(':');
        const std::uint32_t startBit = expectUintUpTo(0xFFFF);
        expectChar('|');
        SizeParts parts = sizeParts();
        const bool isSigned = signedMark();
        const Scaling scale = scaling();
        std::string unit = expectString();
        RxList receivers;
        // At least one receiver must be named, if only a placeholder.
        rxEntry(receivers, expectName());
        while (isChar(peek(), ',')) {
            take();
            rxEntry(receivers, expectName());
        }

        // Made after the whole line is read, so a syntax error in it leaves no signal to free.
        SignalGuard s(newSignal(name, receivers));
        if (hasIndicator) {
            // Letters are compared as capitals, and one message must use the same letter
            // throughout: after m0, an indicator k1 is refused.
            const bool isAlpha = (letter >= 'A' && letter <= 'Z');
            if (!isAlpha || (mMuxLetter != 0 && letter != mMuxLetter))
                fail(kSigDbErrIllegalMode, std::string("<") + letter + ">");
            mMuxLetter = letter;
            if (multiplexor)
                s->flags |= kSigFlagMultiplexor;
            if (multiplexed) {
                // A single value is held as a range of one: m3 gives 3 to 3. An SG_MUL_VAL_
                // statement can replace it.
                muxor_val_range* range = check(sig_db_create_muxor_value_range());
                range->first = muxValue;
                range->last = muxValue;
                s->mux_ranges = range;
            }
        }
        setLayout(s.get(), startBit, parts, isSigned, scale, unit);
        sigblk* added = s.release();
        signals.append(added);
        // Its multiplexor may stand on a later line, so message() links the two once all signals
        // are read.
        if (multiplexed)
            mMultiplexed.push_back(added);
    }

    using SignalGuard = std::unique_ptr<sigblk, void (*)(sigblk*)>;

    // A signal record with its name and the receivers taken over; freed by the guard on failure.
    SignalGuard newSignal(std::string_view name, RxList& receivers)
    {
        SignalGuard s(check(sig_db_create_sigblk()), [](sigblk* p) { can_delete_siglist(p); });
        s->name = check(sig_db_strndup(name.data(), name.size()));
        noteNameLength(name.size());
        // The count is taken before release() resets it.
        s->rx_count = static_cast<std::int16_t>(receivers.count);
        s->receivers = receivers.release();
        return s;
    }

    void setLayout(sigblk* s, std::uint32_t startBit, const SizeParts& parts, bool isSigned,
        const Scaling& scale, std::string_view unit)
    {
        s->start_bit = static_cast<std::uint16_t>(startBit);
        bool motorola = false;
        // Sets the length and the Motorola flag, and reports the byte order for the start bit
        // below.
        applySize(parts, s->length, s->flags, motorola);
        // Mirrors the bit within its byte and keeps the byte: 10 is byte 1, bit 2, and becomes
        // byte 1, bit 5, that is 13. This is done for two parts only; a single Motorola part keeps
        // its start bit as written.
        if (motorola && parts.size() == 2)
            s->start_bit = static_cast<std::uint16_t>((s->start_bit & ~7u) | (7u - (s->start_bit & 7u)));
        if (isSigned)
            s->flags |= kSigFlagSigned;
        // The record does not keep a factor of 0; 1 takes its place, so raw values can be divided
        // by it.
        s->factor = scale.factor == 0 ? 1.0 : scale.factor;
        s->offset = scale.offset;
        s->min = scale.range.min;
        s->max = scale.range.max;
        // The cut text must be in the field before noteUnit() runs, as it becomes the key of the
        // note.
        copyQuotedText(s->unit, unit);
        noteUnit(s->unit, unit);
    }

    // A unit the record holds cut: the writer writes the whole one while the record keeps the cut text.
    // A unit that fits the field is held whole, or up to a zero byte it holds.
    void noteUnit(const char* held, std::string_view unit)
    {
        if (mNotes && unit.size() > fieldRoom() && unit.size() > std::strlen(held) && !holdsZero(unit))
            mNotes->units.try_emplace(held, unit);
    }

    // The statement in its common form, read in one step from the lexer's block; false (nothing
    // read) for any other form.
    bool scannedSignal(SigList& signals)
    {
        // One for the whole read: its receiver list is not cleared for every statement.
        SignalLine& line = mSignalLine;
        // Gives the number of characters the statement takes, or 0 when its form is not the common
        // one. Nothing below sets a multiplexor flag or range, so a line with an indicator has to
        // go the other way.
        const std::size_t taken = scanSignalLine(mLexer.rest(), line);
        // An integer beyond 32 bits is read token by token, which notes its text.
        if (taken == 0 || mLexer.isNewSymbol(line.name) || (line.longInteger && mNotes))
            return false;
        // A receiver listed as a new symbol is not an ordinary name to the lexer, so the token
        // path has to judge it.
        for (std::size_t k = 0; k < line.receiverCount; ++k) {
            if (mLexer.isNewSymbol(line.receivers[k]))
                return false;
        }
        // The point of no return: the checks that can still send the line to the token path lie
        // above, because after this the text is consumed.
        mLexer.skip(taken);
        symblk* nodes[SignalLine::kMaxReceivers];
        std::size_t count = 0;
        for (std::size_t k = 0; k < line.receiverCount; ++k) {
            // Nodes are created in the order of the line, as the token path does it; placeholders
            // take no place in the array.
            if (!dummyNode(line.receivers[k]))
                nodes[count++] = findOrCreateNode(line.receivers[k]);
        }
        // The signal, its name and its receivers from the heap at once, made as the record creators
        // make them.
        std::size_t sizes[2 + SignalLine::kMaxReceivers];
        // Block 0 is the signal, block 1 its name with the terminating zero, and blocks 2 onwards
        // one entry per receiver that is a real node.
        sizes[0] = sizeof(sigblk);
        sizes[1] = line.name.size() + 1;
        void* blocks[2 + SignalLine::kMaxReceivers];
        for (std::size_t k = 0; k < count; ++k)
            sizes[2 + k] = sizeof(rxblk);
        if (!allocateBlocks(sizes, 2 + count, blocks)) {
            recordOutOfMemory();
            outOfMemory();
        }
        // Takes over the signal block before anything else here can throw.
        SignalGuard s(static_cast<sigblk*>(blocks[0]), [](sigblk* p) { can_delete_siglist(p); });
        // The length and factor are the starting values that are not zero; the remaining fields
        // rely on the blocks being handed out zeroed.
        s->length = 1;
        s->factor = 1.0;
        s->name = static_cast<char*>(blocks[1]);
        // Copies no terminating zero: the extra byte in sizes[1] is relied on to be zero already.
        std::memcpy(s->name, line.name.data(), line.name.size());
        noteNameLength(line.name.size());
        // Each entry's next is left as it came and must therefore be null, so that the last one
        // ends the list.
        rxblk** tail = &s->receivers;
        for (std::size_t k = 0; k < count; ++k) {
            auto* entry = static_cast<rxblk*>(blocks[2 + k]);
            entry->symbol = nodes[k];
            *tail = entry;
            tail = &entry->next;
        }
        s->rx_count = static_cast<std::int16_t>(count);
        SizeParts parts;
        // Only one size part occurs in this form, so setLayout() leaves the start bit as written.
        parts.part[0] = SizePart { line.length, line.order, line.hasOrder };
        parts.count = 1;
        Scaling scale { line.factor, line.offset, { line.min, line.max } };
        // The same exchange that valueRange() makes on the token path; both ways must give equal
        // records.
        if (scale.range.min > scale.range.max)
            std::swap(scale.range.min, scale.range.max);
        setLayout(s.get(), line.startBit, parts, line.isSigned, scale, line.unit);
        signals.append(s.release());
        return true;
    }

    void transmitters()
    {
        take();
        const std::uint32_t id = expectUint();
        expectChar(':');
        RxList list;
        if (peek().kind == Tok::Name) {
            rxEntry(list, take().text);
            while (isChar(peek(), ',')) {
                take();
                rxEntry(list, expectName());
            }
        }
        expectChar(';');
        // Looked up after the ';', so a malformed statement is reported as such before an unknown
        // message is.
        msgblk* msg = findMessage(id);
        if (!msg)
            unknown(msgDetail("Msg ", id), "the transmitter list is for " + noMessage(id));
        // A list without nodes changes nothing: a message cannot be written with its sender and an
        // empty transmitter list.
        if (!list.head)
            return;
        // The new list replaces the one message() made from the sender. Relation values attach to
        // these entries, but their section comes later, so none are lost here.
        sig_db_free_rx_list(msg->transmitters);
        msg->transmitters = list.release();
    }

    void envVar()
    {
        take();
        std::string name = expectName();
        expectChar(':');
        const std::int64_t type = expectShort();
        const Range range = valueRange();
        std::string unit = expectString();
        const double initial = expectNumber();
        // A number the statement must have; it is read and not kept.
        expectShort();
        // Either a placeholder with hex digits at its end, or the name of a node; it is sorted out
        // below, once the record exists.
        std::string accessWord = expectName();
        RxList access;
        rxEntry(access, expectName());
        while (isChar(peek(), ',')) {
            take();
            rxEntry(access, expectName());
        }
        expectChar(';');
        if (type != 0 && type != 1)
            fail(kSigDbErrEnvVarType,
                name + " (type " + std::to_string(type) + ": the types are 0, integer, and 1, float)");
        env_var_blk* ev = check(sig_db_create_evblk());
        std::unique_ptr<env_var_blk, void (*)(env_var_blk*)> guard(
            ev, [](env_var_blk* p) { can_delete_evblk(nullptr, p); });
        ev->name = heapText(name);
        noteNameLength(name.size());
        ev->type = static_cast<std::int32_t>(type);
        ev->min = range.min;
        ev->max = range.max;
        copyQuotedText(ev->unit, unit);
        noteUnit(ev->unit, unit);
        ev->initial = initial;
        // Noted before release() sets the count back to 0.
        const bool anyAccess = access.count > 0;
        ev->access_nodes = access.release();
        // The starting value when there are access nodes; digits in the access word replace it
        // below.
        if (anyAccess)
            ev->access_type = 1;
        if (const std::optional<DummyAccessParts> dummy = SplitDummyAccess(accessWord, mWords.AccessWord())) {
            if (mWords.access.empty())
                mWords.access = dummy->word;
            // The digits are hexadecimal. Example: 8003 has bit 0x8000 set, which makes the
            // variable a string and leaves 3 as its access type.
            std::uint32_t code = parseAutoBase("0x" + std::string(dummy->digits));
            if (code & 0x8000u) {
                code &= ~0x8000u;
                ev->type = kEnvVarString;
            }
            ev->access_type = code;
        } else if (!dummyNode(accessWord)) {
            symblk* node = findOrCreateNode(accessWord);
            rxblk* entry = check(sig_db_create_rx(node));
            // An ordinary name in this place is one more access node. It goes to the front and
            // adds the bit 4, so that a 1 set above becomes 5.
            entry->next = ev->access_nodes;
            ev->access_nodes = entry;
            ev->access_type |= 4;
        }
        guard.release();
        *mEvTail = ev;
        mEvTail = &ev->next;
        mEnvVarIndex.insert(ev->name, ev);
    }

    void envVarData()
    {
        take();
        std::string name = expectName();
        expectChar(':');
        const std::uint32_t size = expectUint();
        expectChar(';');
        env_var_blk* ev = findEnvVar(name);
        if (!ev) {
            // Unlike other statements for an unknown object, this one shows a warning with its own
            // number and then fails with the code of a syntax error.
            sig_db_show_warning(kSigDbErrUnknownDataEnvVar, mLexer.line(), name.c_str());
            fail(kSigDbErrSyntax, name);
        }
        // Overrides the type given by the EV_ statement, integer and string included.
        ev->type = kEnvVarData;
        ev->data_size = size;
    }

    void signalType()
    {
        take();
        std::string name = expectName();
        expectChar(':');
        SizeParts parts = sizeParts();
        const bool isSigned = signedMark();
        const Scaling scale = scaling();
        std::string unit = expectString();
        double defaultValue = 0;
        // The default may be a number, a quoted text or missing; a text is read and dropped, which
        // leaves 0.
        if (atNumber())
            defaultValue = expectNumber();
        else if (peek().kind == Tok::String)
            take();
        std::string tableName;
        bool hasTable = false;
        if (peek().kind == Tok::Name) {
            tableName = take().text;
            hasTable = true;
        }
        // The closing ';' is accepted but not required.
        if (isChar(peek(), ';'))
            take();
        valtable* table = nullptr;
        if (hasTable) {
            // Resolved before the type is made, so a missing table leaves nothing to free. The
            // tables have an earlier section and are complete by now.
            table = findTable(tableName);
            if (!table)
                unknown(tableName, "signal type " + name + " names value table " + tableName + ", which no VAL_TABLE_ statement defines");
        }
        sigtype* type = check(sig_db_create_sigtype());
        copy_symbol_limited(type->name, name.c_str(), kSigDbNameMax);
        bool motorola = false;
        // Needed before applySize(), which fails for more than two parts.
        std::unique_ptr<sigtype, void (*)(sigtype*)> guard(
            type, [](sigtype* p) { can_delete_sigtype(nullptr, p); });
        applySize(parts, type->length, type->flags, motorola);
        guard.release();
        if (isSigned)
            type->flags |= kSigFlagSigned;
        type->factor = scale.factor == 0 ? 1.0 : scale.factor;
        type->offset = scale.offset;
        type->min = scale.range.min;
        type->max = scale.range.max;
        copyQuotedText(type->unit, unit);
        noteUnit(type->unit, unit);
        type->default_value = defaultValue;
        // Points at the table in the caller's list; the type does not get a copy of the values.
        type->value_list = table;
        *mTypeTail = type;
        mTypeTail = &type->next;
        mTypeIndex.emplace(fixedKey(type->name), type);
    }

    void comment()
    {
        take();
        Token& t = peek();
        // A text straight after the keyword is the comment of the network. Repeated comments for
        // one object are joined, not replaced, for the network and for the other kinds alike.
        if (t.kind == Tok::String) {
            std::string text = take().text;
            expectChar(';');
            appendText(*mComment, text);
            return;
        }
        if (t.kind != Tok::Keyword)
            syntaxError("a text in quotes, BU_, BO_, SG_, EV_ or SGTYPE_");
        switch (t.keyword) {
        case kwEV: {
            take();
            std::string name = expectName();
            std::string text = expectString();
            expectChar(';');
            env_var_blk* ev = findEnvVar(name);
            if (!ev)
                unknown(name, "the comment is for " + noEnvVar(name));
            appendText(ev->comment, text);
            return;
        }
        case kwBU: {
            take();
            std::string name = expectName();
            std::string text = expectString();
            expectChar(';');
            // A node the text has not named so far is created here, while a comment for an unknown
            // message, signal, variable or signal type is an error.
            symblk* node = findOrCreateNode(name);
            appendText(node->comment, text);
            return;
        }
        case kwBO: {
            take();
            const std::uint32_t id = expectUint();
            std::string text = expectString();
            expectChar(';');
            msgblk* msg = findMessage(id);
            if (!msg)
                unknown(msgDetail("Msg ", id), "the comment is for " + noMessage(id));
            appendText(msg->comment, text);
            return;
        }
        case kwSG: {
            take();
            const std::uint32_t id = expectUint();
            std::string name = expectName();
            std::string text = expectString();
            expectChar(';');
            msgblk* msg = findMessage(id);
            if (!msg)
                unknown(msgDetail("Msg ", id), "the comment is for a signal of " + noMessage(id));
            sigblk* s = findSignal(msg, name);
            if (!s)
                unknown(name, "the comment is for " + noSignal(*msg, name));
            appendText(s->comment, text);
            return;
        }
        case kwSGTYPE: {
            take();
            std::string name = expectName();
            std::string text = expectString();
            expectChar(';');
            sigtype* type = findType(name);
            if (!type)
                unknown(name, "the comment is for " + noType(name));
            appendText(type->comment, text);
            return;
        }
        default:
            syntaxError("a text in quotes, BU_, BO_, SG_, EV_ or SGTYPE_");
        }
    }

    // Applied to the name both where an attribute is defined and where its default is given, so
    // that the two meet even if one was written with a tab and the other with a space.
    static void tabsToSpaces(std::string& name)
    {
        for (char& ch : name) {
            if (ch == '\t')
                ch = ' ';
        }
    }

    void attrDefinition()
    {
        take();
        // Without an object keyword the attribute belongs to the network. The keyword of the
        // object decides the kind; BA_DEF_ and BA_DEF_REL_ are read alike.
        sig_db_obj_t obj = kObjDatabase;
        const Token& k = peek();
        if (k.kind == Tok::Keyword) {
            switch (k.keyword) {
            case kwBU:
                obj = kObjNode;
                break;
            case kwBO:
                obj = kObjMessage;
                break;
            case kwSG:
                obj = kObjSignal;
                break;
            case kwEV:
                obj = kObjEnvVar;
                break;
            case kwBU_SG_REL:
                obj = kRelNodeRxSig;
                break;
            case kwBU_BO_REL:
                obj = kRelNodeTxMsg;
                break;
            case kwBU_EV_REL:
                obj = kRelNodeEnvVar;
                break;
            default:
                syntaxError("a text in quotes, BU_, BO_, SG_, EV_, BU_SG_REL_, BU_BO_REL_ or BU_EV_REL_");
            }
            take();
        }
        std::string name = expectString();
        const Token& typeToken = peek();
        if (typeToken.kind != Tok::Keyword)
            syntaxError("INT, HEX, FLOAT, STRING or ENUM");
        sig_db_data_t dtyp;
        switch (typeToken.keyword) {
        case kwINT:
            dtyp = kDtypInt;
            break;
        case kwHEX:
            dtyp = kDtypHex;
            break;
        case kwFLOAT:
            dtyp = kDtypFloat;
            break;
        case kwSTRING:
            dtyp = kDtypString;
            break;
        case kwENUM:
            dtyp = kDtypEnum;
            break;
        default:
            syntaxError("INT, HEX, FLOAT, STRING or ENUM");
        }
        take();
        double min = 0, max = 0;
        bool numbers = false;
        std::vector<std::string> texts;
        // Read whatever the type is, and used by type further down: limits given for a STRING, or
        // texts given for an INT, are dropped.
        if (atNumber()) {
            min = expectNumber();
            max = expectNumber();
            numbers = true;
        } else if (peek().kind == Tok::String) {
            texts.push_back(take().text);
            while (isChar(peek(), ',')) {
                take();
                texts.push_back(expectString());
            }
        }
        expectChar(';');

        tabsToSpaces(name);
        // Names are compared in their first 32 characters, so two long names that differ only
        // after that count as one. The message then tells which earlier attribute is in the way.
        if (const attr_def* earlier = findDef(name)) {
            fail(kSigDbErrMultipleDefinition,
                name
                    + (name == earlier->name || name.size() <= kSigDbNameMax
                            ? " (attribute " + name + " is defined a second time)"
                            : " (its first " + std::to_string(kSigDbNameMax)
                                + " characters name attribute " + earlier->name + ", which is defined already)"));
        }
        attr_def* def = check(sig_db_create_attr_def());
        def->obj = obj;
        copyQuotedText(def->name, name);
        def->dtyp = dtyp;
        // The record holds the name cut; the note keeps it whole under the cut name.
        if (mNotes && name.size() > kSigDbNameMax)
            mNotes->definitionNames.try_emplace(def->name, name);
        // Frees the definition if one of the texts below cannot be allocated.
        std::unique_ptr<attr_def, void (*)(attr_def*)> guard(
            def, [](attr_def* p) { can_delete_attr_def(nullptr, p); });
        switch (dtyp) {
        case kDtypInt:
        case kDtypHex:
        case kDtypFloat:
            // Without a BA_DEF_DEF_ statement the lower limit is the default, so a range of 5 to
            // 10 starts with 5.
            if (numbers) {
                def->min = min;
                def->max = max;
                def->default_value.number = min;
            }
            break;
        case kDtypString:
            def->default_value.text = heapText("");
            break;
        case kDtypEnum: {
            std::string joined;
            // The values become one text with a line break between them: A, B, C gives A\nB\nC. A
            // value's number is its place in that text, so an empty value must keep its place too.
            for (std::size_t i = 0; i < texts.size(); ++i) {
                if (i)
                    joined += '\n';
                if (texts[i] != "korvid_leerstring")
                    joined += texts[i];
            }
            // Without this a last empty value would look like the end of the one before it: A and
            // an empty text give A\n from the loop and A\n\n with the addition.
            if (!texts.empty() && (texts.back().empty() || texts.back() == "korvid_leerstring"))
                joined += '\n';
            def->enum_values = heapText(joined);
            def->default_value.text = heapText("");
            break;
        }
        }
        guard.release();
        *mDefTail = def;
        mDefTail = &def->next;
        // Found by the first 32 characters of its name as given, also when the cut dropped backslashes.
        mDefIndex.emplace(name.substr(0, kSigDbNameMax), def);
        // Long-name attributes are strings; register_long_name_definition() checks whether the
        // name is one of theirs. The values for such a definition then go to pendLongName() and
        // not to the objects.
        if (dtyp == kDtypString)
            register_long_name_definition(def, mPredefined);
    }

    void attrDefinitionSigType()
    {
        take();
        std::string name = expectString();
        expectChar(';');
        // The definition must come first, through BA_DEF_; this statement only moves it to signal
        // types. The section order puts both before the values that depend on the kind.
        attr_def* def = findDef(name);
        if (!def) {
            sig_db_show_warning(kSigDbErrUndefinedAttribute, mLexer.line(), name.c_str());
            fail(kSigDbErrSyntax, name);
        }
        def->obj = kObjSigType;
    }

    void attrDefault()
    {
        take();
        std::string name = expectString();
        bool hasNumber = false, hasText = false;
        double number = 0;
        std::string text;
        if (atNumber()) {
            number = expectNumber();
            hasNumber = true;
        } else if (peek().kind == Tok::String) {
            text = take().text;
            hasText = true;
        }
        expectChar(';');
        tabsToSpaces(name);
        attr_def* def = findDef(name);
        if (!def)
            unknown(name, "the default is for attribute " + name + ", which no BA_DEF_ statement before it defines");
        // Counts as given even when the statement holds no value, so finishNotes() does not list
        // it as without a default.
        mDefaulted.insert(def);
        // A value of the wrong kind does not stop the read: a number for a text attribute leaves
        // an empty text, and a text for a number attribute leaves 0.
        if (def->dtyp == kDtypString || def->dtyp == kDtypEnum) {
            // Made before the old default is freed, so that a failure leaves the definition whole.
            char* copy = heapText(hasText ? text : std::string());
            sig_db_mfree(def->default_value.text);
            def->default_value.text = copy;
        } else {
            def->default_value.number = hasNumber ? number : 0;
        }
    }

    AttrValue attrValueToken()
    {
        AttrValue value;
        const Token& t = peek();
        if (t.kind == Tok::String) {
            value.kind = AttrValue::Text;
            value.text = take().text;
        } else if (t.kind == Tok::Name) {
            value.kind = AttrValue::NameText;
            // A bare name is cut to the length of a symbol; a quoted text is kept in full.
            value.text = take().text;
            if (value.text.size() > kSigDbNameMax)
                value.text.resize(kSigDbNameMax);
        } else {
            value.number = expectNumber();
        }
        return value;
    }

    // What the definitions of an object kind are for, as a reader of the file calls it.
    static const char* objectKind(sig_db_obj_t obj)
    {
        switch (obj) {
        case kObjDatabase: return "the network";
        case kObjNode: return "nodes";
        case kObjMessage: return "messages";
        case kObjSignal: return "signals";
        case kObjEnvVar: return "environment variables";
        case kObjSigType: return "signal types";
        case kRelNodeRxSig: return "node-signal relations";
        case kRelNodeTxMsg: return "node-message relations";
        case kRelNodeEnvVar: return "node-variable relations";
        }
        return "another kind of object";
    }

    // Finds the definition of a value statement and checks the value's kind.
    attr_def* valueDefinition(const std::string& name, sig_db_obj_t obj, const AttrValue& value)
    {
        attr_def* def = findDef(name);
        if (!def)
            fail(kSigDbErrUndefinedAttribute, name + " (no BA_DEF_ statement before it defines attribute " + name + ")");
        // The kind must match exactly: an attribute defined for nodes is refused for a node's
        // relation to a signal.
        if (def->obj != obj) {
            fail(kSigDbErrUndefinedAttribute,
                name + " (attribute " + name + " is defined for " + objectKind(def->obj) + ", not for "
                    + objectKind(obj) + ")");
        }
        // Only STRING attributes take a text. An ENUM value must be given by its number, so the
        // quoted name of an enum value is refused here.
        const bool wantsText = def->dtyp == kDtypString;
        if (wantsText != (value.kind != AttrValue::Number)) {
            fail(kSigDbErrIllegalMode,
                name + (wantsText ? " (attribute " + name + " takes a text, the value is a number)"
                                  : " (attribute " + name + " takes a number, the value is a text)"));
        }
        return def;
    }

    // New values go to the front, so an object's list has them in reverse order of the text.
    void attach(attr** list, attr_def* def, const AttrValue& value)
    {
        // Remembers that a long-name definition is now used by a stored value. finish() must then
        // remove such values before it deletes the definition; without the flag it can skip that
        // walk.
        for (const attr_def* slot : predefinedSlots()) {
            if (slot == def)
                mPredefinedValueAttached = true;
        }
        attr* a = check(zorov_core::createAttr(def));
        if (def->dtyp == kDtypString) {
            a->value.text = sig_db_strndup(value.text.data(), value.text.size());
            if (!a->value.text) {
                sig_db_mfree(a);
                outOfMemory();
            }
        } else {
            a->value.number = value.number;
        }
        a->next = *list;
        *list = a;
    }

    // The definitions registered for long names, in the order of kLongSignal to kLongEnvVar. A
    // slot is null while the text has not defined its attribute; the list is empty when the caller
    // asked for no special handling.
    std::vector<const attr_def*> predefinedSlots() const
    {
        if (!mPredefined)
            return {};
        return { mPredefined->SignalLongNameAttr(), mPredefined->MessageLongNameAttr(),
            mPredefined->NodeLongNameAttr(), mPredefined->EnvVarLongNameAttr() };
    }

    // A long-name value goes to the pending list of its kind instead of the object.
    bool pendLongName(int kind, const attr_def* def, char** name, const AttrValue& value, std::string scope = {})
    {
        // def is not null here, so an empty slot does not match it. When this returns false the
        // caller attaches the value like any other.
        const auto slots = predefinedSlots();
        if (slots.empty() || slots[static_cast<std::size_t>(kind)] != def)
            return false;
        // Put at the front, so finish() works from the last value to the first. With two long
        // names for one object the first in the text is therefore set last and stays.
        mPendingLongNames[kind].insert(
            mPendingLongNames[kind].begin(), PendingLongName { name, value.text, std::move(scope) });
        return true;
    }

    // Indexes mPendingLongNames, predefinedSlots() and the letters in finish(); all three must
    // keep this order.
    enum { kLongSignal, kLongMessage, kLongNode, kLongEnvVar };

    void attrValue(int keyword)
    {
        take();
        std::string name = expectString();
        if (keyword == kwBA_SGTYPE) {
            expectKeyword(kwSGTYPE);
            std::string typeName = expectName();
            AttrValue value = attrValueToken();
            expectChar(';');
            attr_def* def = valueDefinition(name, kObjSigType, value);
            sigtype* type = findType(typeName);
            if (!type)
                unknown(typeName, valueOf(name) + noType(typeName));
            attach(&type->attrs, def, value);
            return;
        }
        if (keyword == kwBA_REL)
            return relationValue(name);
        const Token& t = peek();
        if (t.kind == Tok::Keyword && t.keyword == kwBU) {
            take();
            std::string nodeName = expectName();
            AttrValue value = attrValueToken();
            expectChar(';');
            // The attribute is checked before the object, so with both unknown the attribute is
            // the one reported.
            attr_def* def = valueDefinition(name, kObjNode, value);
            // Does not create a missing node, unlike a comment for a node.
            symblk* node = findNode(nodeName);
            if (!node)
                unknown(nodeName, valueOf(name) + noNode(nodeName));
            if (!pendLongName(kLongNode, def, &node->name, value))
                attach(&node->attrs, def, value);
        } else if (t.kind == Tok::Keyword && t.keyword == kwBO) {
            take();
            const std::uint32_t id = expectUint();
            AttrValue value = attrValueToken();
            expectChar(';');
            attr_def* def = valueDefinition(name, kObjMessage, value);
            msgblk* msg = findMessage(id);
            if (!msg)
                unknown(msgDetail("msg ", id), valueOf(name) + noMessage(id));
            if (!pendLongName(kLongMessage, def, &msg->name, value))
                attach(&msg->attrs, def, value);
        } else if (t.kind == Tok::Keyword && t.keyword == kwSG) {
            take();
            const std::uint32_t id = expectUint();
            std::string sigName = expectName();
            AttrValue value = attrValueToken();
            expectChar(';');
            attr_def* def = valueDefinition(name, kObjSignal, value);
            msgblk* msg = findMessage(id);
            if (!msg)
                unknown(msgDetail("msg ", id), valueOf(name) + "a signal of " + noMessage(id));
            sigblk* s = findSignal(msg, sigName);
            if (!s)
                unknown(sigName, valueOf(name) + noSignal(*msg, sigName));
            // Signal names repeat between messages, so the identifier goes along to keep the notes
            // of their short names apart.
            if (!pendLongName(kLongSignal, def, &s->name, value, std::to_string(msg->id)))
                attach(&s->attrs, def, value);
        } else if (t.kind == Tok::Keyword && t.keyword == kwEV) {
            take();
            std::string evName = expectName();
            AttrValue value = attrValueToken();
            expectChar(';');
            attr_def* def = valueDefinition(name, kObjEnvVar, value);
            env_var_blk* ev = findEnvVar(evName);
            if (!ev)
                unknown(evName, valueOf(name) + noEnvVar(evName));
            if (!pendLongName(kLongEnvVar, def, &ev->name, value))
                attach(&ev->attrs, def, value);
        } else {
            // No object keyword: the value is for the network. Any other token that is not a value
            // fails inside attrValueToken().
            AttrValue value = attrValueToken();
            expectChar(';');
            attr_def* def = valueDefinition(name, kObjDatabase, value);
            attach(mDbValues, def, value);
        }
    }

    static rxblk* findEntry(rxblk* list, const symblk* node)
    {
        for (rxblk* r = list; r; r = r->next) {
            if (r->symbol == node)
                return r;
        }
        return nullptr;
    }

    // Compares with the names the nodes have while the text is read, which are the short ones; the
    // long names come in finish().
    rxblk* findEntryByName(rxblk* list, const std::string& nodeName)
    {
        for (rxblk* r = list; r; r = r->next) {
            if (r->symbol && r->symbol->name && nodeName == r->symbol->name)
                return r;
        }
        return nullptr;
    }

    // A relation's value is stored on the entry that links the node to the signal, message or
    // variable, not on either of the two. The node must therefore be in the object's list already.
    void relationValue(const std::string& name)
    {
        const Token& t = peek();
        if (isKeyword(t, kwBU_SG_REL)) {
            take();
            std::string nodeName = expectName();
            expectKeyword(kwSG);
            const std::uint32_t id = expectUint();
            std::string sigName = expectName();
            AttrValue value = attrValueToken();
            expectChar(';');
            attr_def* def = valueDefinition(name, kRelNodeRxSig, value);
            msgblk* msg = findMessage(id);
            if (!msg)
                unknown(msgDetail("msg ", id), valueOf(name) + "a signal of " + noMessage(id));
            sigblk* s = findSignal(msg, sigName);
            if (!s)
                unknown(sigName, valueOf(name) + noSignal(*msg, sigName));
            // A node that exists but does not receive this signal is an error too; no entry is
            // added for it.
            rxblk* entry = findEntryByName(s->receivers, nodeName);
            if (!entry)
                unknown(nodeName, valueOf(name) + "node " + nodeName + " as a receiver of signal " + sigName + ", which " + nodeName + " does not receive");
            attach(&entry->attrs, def, value);
        } else if (isKeyword(t, kwBU_BO_REL)) {
            take();
            std::string nodeName = expectName();
            const std::uint32_t id = expectUint();
            AttrValue value = attrValueToken();
            expectChar(';');
            attr_def* def = valueDefinition(name, kRelNodeTxMsg, value);
            msgblk* msg = findMessage(id);
            if (!msg)
                unknown(msgDetail("msg ", id), valueOf(name) + noMessage(id));
            // The list as BO_TX_BU_ left it, since that section lies before the values: a sender
            // missing from that statement is not found here.
            rxblk* entry = findEntryByName(msg->transmitters, nodeName);
            if (!entry)
                unknown(nodeName, valueOf(name) + "node " + nodeName + " as a transmitter of message " + msg->name + ", which " + nodeName + " does not send");
            attach(&entry->attrs, def, value);
        } else if (isKeyword(t, kwBU_EV_REL)) {
            take();
            std::string nodeName = expectName();
            std::string evName = expectName();
            AttrValue value = attrValueToken();
            expectChar(';');
            attr_def* def = valueDefinition(name, kRelNodeEnvVar, value);
            env_var_blk* ev = findEnvVar(evName);
            if (!ev)
                unknown(evName, valueOf(name) + noEnvVar(evName));
            rxblk* entry = findEntryByName(ev->access_nodes, nodeName);
            if (!entry)
                unknown(nodeName, valueOf(name) + "node " + nodeName + " as an access node of environment variable " + evName + ", which " + nodeName + " has no access to");
            attach(&entry->attrs, def, value);
        } else {
            syntaxError("BU_SG_REL_, BU_BO_REL_ or BU_EV_REL_");
        }
    }

    void valueDescriptions()
    {
        take();
        // A name means an environment variable; a signal starts with the identifier of its
        // message.
        if (peek().kind == Tok::Name) {
            std::string evName = take().text;
            ValList values;
            valuePairs(values);
            expectChar(';');
            env_var_blk* ev = findEnvVar(evName);
            if (!ev)
                unknown(evName, "the value descriptions are for " + noEnvVar(evName));
            // A second statement for the same object replaces the descriptions of the first; they
            // are not joined.
            sig_db_free_val_list(ev->value_list);
            ev->value_list = values.release();
            return;
        }
        const std::uint32_t id = expectUint();
        std::string sigName = expectName();
        ValList values;
        valuePairs(values);
        expectChar(';');
        msgblk* msg = findMessage(id);
        if (!msg)
            unknown(msgDetail("msg ", id), "the value descriptions are for a signal of " + noMessage(id));
        sigblk* s = findSignal(msg, sigName);
        if (!s)
            unknown(sigName, "the value descriptions are for " + noSignal(*msg, sigName));
        sig_db_free_val_list(s->value_list);
        s->value_list = values.release();
    }

    void categoryDefinition()
    {
        take();
        const std::int64_t id = expectShort();
        std::string name = expectName();
        const std::int64_t value = expectShort();
        expectChar(';');
        cat* category = check(sig_db_create_category());
        category->id = static_cast<std::int16_t>(id);
        category->value = static_cast<std::uint16_t>(value);
        copy_symbol_limited(category->name, name.c_str(), kSigDbNameMax);
        category->next = *mCategories;
        *mCategories = category;
        // Overwrites an earlier entry, so the category defined last is found, in line with its
        // place at the front of the list.
        mCategoryIndex[category->id] = category;
    }

    void categoryAssignment()
    {
        take();
        const Token& t = peek();
        cat** target = nullptr;
        if (isKeyword(t, kwBU)) {
            take();
            std::string nodeName = expectName();
            const std::int64_t id = expectShort();
            expectChar(';');
            symblk* node = findNode(nodeName);
            if (!node)
                unknown(nodeName, "the category is for " + noNode(nodeName));
            target = &node->category;
            assignCategory(target, id);
        } else if (isKeyword(t, kwBO)) {
            take();
            const std::uint32_t msgId = expectUint();
            const std::int64_t id = expectShort();
            expectChar(';');
            msgblk* msg = findMessage(msgId);
            if (!msg)
                unknown(msgDetail("msg ", msgId), "the category is for " + noMessage(msgId));
            assignCategory(&msg->category, id);
        } else if (isKeyword(t, kwEV)) {
            take();
            std::string evName = expectName();
            const std::int64_t id = expectShort();
            expectChar(';');
            env_var_blk* ev = findEnvVar(evName);
            if (!ev)
                unknown(evName, "the category is for " + noEnvVar(evName));
            assignCategory(&ev->category, id);
        } else {
            syntaxError("BU_, BO_ or EV_");
        }
    }

    // The object points at the category in the caller's list and does not own it. An identifier
    // that no category has stops the read.
    void assignCategory(cat** target, std::int64_t id)
    {
        cat* category = findCategory(id);
        if (!category)
            fail(kSigDbErrUnknownCategory, "");
        *target = category;
    }

    void viewFilter()
    {
        take();
        const std::int64_t flag = expectShort();
        // Any value other than 0 is stored as 1.
        mFilter->value = flag != 0 ? 1 : 0;
        expectKeyword(kwCAT);
        while (peek().kind == Tok::Small) {
            const std::int64_t id = take().small;
            c* ref = check(zorov_core::createCategoryRef(findCategory(id)));
            // Categories and nodes of the filter are put at the front, so both lists end up in
            // reverse order.
            ref->next = mFilter->categories;
            mFilter->categories = ref;
        }
        expectKeyword(kwBU);
        while (true) {
            const Token& t = peek();
            symblk* node = nullptr;
            if (t.kind == Tok::Name) {
                std::string nodeName = take().text;
                node = findNode(nodeName);
                if (!node)
                    unknown(nodeName, "the view filter names " + noNode(nodeName));
            } else if (t.kind == Tok::String) {
                std::string text = take().text;
                if (text != "<<none>>")
                    unknown(text, "the view filter names \"" + text + "\" where it takes a node or \"<<none>>\"");
            } else {
                break;
            }
            rxblk* entry = check(sig_db_create_rx(node));
            entry->next = mFilter->nodes;
            mFilter->nodes = entry;
        }
        expectChar(';');
    }

    // The signal of a message named by identifier and name, or error 20 for what names it.
    sigblk* messageSignal(
        std::uint32_t id, const std::string& sigName, int code, const char* msgPrefix, const std::string& what)
    {
        // The shared lookup for statements that name a signal by message and name; what and code
        // let each caller keep its own wording and error number.
        msgblk* msg = findMessage(id);
        if (!msg)
            unknown(msgDetail(msgPrefix, id), what + " is for a signal of " + noMessage(id), code);
        sigblk* s = findSignal(msg, sigName);
        if (!s)
            unknown(sigName, what + " is for " + noSignal(*msg, sigName), code);
        return s;
    }

    void signalTypeRef()
    {
        take();
        const std::uint32_t id = expectUint();
        std::string sigName = expectName();
        expectChar(':');
        std::string typeName = expectName();
        expectChar(';');
        sigblk* s = messageSignal(id, sigName, kSigDbErrUnknownSymbol, "msg ", "the signal type reference");
        sigtype* type = findType(typeName);
        if (!type)
            unknown(typeName, "the signal type reference names " + noType(typeName));
        // A reference to the type in the caller's list. The signal's own layout is not changed.
        s->sig_type = type;
    }

    void signalGroup()
    {
        take();
        const std::uint32_t id = expectUint();
        std::string groupName = expectName();
        const std::int64_t repetitions = expectShort();
        expectChar(':');
        // Names are collected first and looked up after the ';', so that syntax errors are
        // reported before unknown signals.
        std::vector<std::string> members;
        while (peek().kind == Tok::Name)
            members.push_back(take().text);
        expectChar(';');
        msgblk* msg = findMessage(id);
        if (!msg)
            unknown(msgDetail("msg ", id), "signal group " + groupName + " is for " + noMessage(id));
        // Holds entries that point at the message's signals. If a later member is unknown, the
        // entries are freed and the signals stay.
        MemberList list;
        for (const std::string& member : members) {
            sigblk* s = findSignal(msg, member);
            if (!s)
                unknown(member, "signal group " + groupName + " names " + noSignal(*msg, member));
            list.append(check(sig_db_create_siglist(s)));
        }
        siggroupblk* group = check(sig_db_create_siggroup(msg));
        copy_symbol_limited(group->name, groupName.c_str(), kSigDbNameMax);
        group->repetitions = static_cast<std::uint32_t>(repetitions);
        group->signals = list.release();
        // Remembers for each message the link its next group goes into. Only the first group of a
        // message in this read walks the list, past groups it may have had before; later ones are
        // appended at once.
        auto [it, inserted] = mGroupTails.try_emplace(msg, nullptr);
        if (inserted) {
            siggroupblk** tail = &msg->groups;
            while (*tail)
                tail = &(*tail)->next;
            it->second = tail;
        }
        *it->second = group;
        // Moved on to the new group's own next, so that the groups keep the order of the text.
        it->second = &group->next;
    }

    void signalValueType()
    {
        take();
        const std::uint32_t id = expectUint();
        std::string sigName = expectName();
        expectChar(':');
        const std::int64_t type = expectShort();
        expectChar(';');
        sigblk* s = messageSignal(id, sigName, kSigDbErrUnknownSymbol, "msg ", "the value type");
        s->value_type = static_cast<std::uint32_t>(type);
    }

    void signalTypeValueType()
    {
        take();
        std::string typeName = expectName();
        expectChar(':');
        const std::int64_t valueType = expectShort();
        expectChar(';');
        sigtype* type = findType(typeName);
        if (!type)
            unknown(typeName, "the value type is for " + noType(typeName));
        type->value_type = static_cast<std::uint32_t>(valueType);
    }

    void extendedMultiplexing()
    {
        take();
        const std::uint32_t id = expectUint();
        std::string sigName = expectName();
        std::string muxName = expectName();
        RangeList ranges;
        // The ranges may be left out, which gives an empty list. "0-3, 7-7" gives two ranges.
        if (peek().kind == Tok::Small || peek().kind == Tok::Large) {
            while (true) {
                const std::uint32_t first = expectUint();
                // The '-' separates the two ends; the numbers themselves take no sign here.
                expectChar('-');
                const std::uint32_t last = expectUint();
                muxor_val_range* range = check(sig_db_create_muxor_value_range());
                range->first = first;
                range->last = last;
                ranges.append(range);
                if (!isChar(peek(), ','))
                    break;
                take();
            }
        }
        expectChar(';');
        msgblk* msg = findMessage(id);
        if (!msg)
            unknown(msgDetail("Msg ", id), "the multiplexor ranges are for a signal of " + noMessage(id), kSigDbErrDbSyntax);
        sigblk* s = findSignal(msg, sigName);
        if (!s)
            unknown(sigName, "the multiplexor ranges are for " + noSignal(*msg, sigName), kSigDbErrDbSyntax);
        // Must be a signal of the same message. Whether it is marked as a multiplexor is not
        // asked.
        sigblk* mux = findSignal(msg, muxName);
        if (!mux)
            unknown(muxName, "the multiplexor ranges name the multiplexor " + noSignal(*msg, muxName), kSigDbErrDbSyntax);
        // Replaces the single value that signal() took from the indicator: m0 with a statement of
        // 0-3 ends up with 0 to 3 alone.
        sig_db_free_muxor_val_range_list(s->mux_ranges);
        s->mux_ranges = ranges.release();
        // Replaces a link that message() set. Such links can form a ring, which
        // checkMultiplexorCycles() looks for.
        s->multiplexor = mux;
    }

    // Removes every attribute value of def from the records.
    void dropValuesOf(const attr_def* def)
    {
        auto drop = [def](attr** list) {
            // link is the pointer that leads to the current value, the head or a next field, so
            // that removal is the same at the start and in the middle of a list.
            for (attr** link = list; *link;) {
                attr* a = *link;
                if (a->def == def) {
                    *link = a->next;
                    // Cut off first: the free function takes a list and would otherwise free the
                    // values behind this one as well.
                    a->next = nullptr;
                    sig_db_free_attr_list(a);
                } else {
                    link = &a->next;
                }
            }
        };
        // Visits each list that attach() can write to, relation entries included. A new place for
        // values has to be added here, or it would keep a pointer to a deleted definition.
        drop(mDbValues);
        for (symblk* n = *mNodes; n; n = n->next)
            drop(&n->attrs);
        for (msgblk* m = *mMessages; m; m = m->next) {
            drop(&m->attrs);
            for (rxblk* r = m->transmitters; r; r = r->next)
                drop(&r->attrs);
            for (sigblk* s = m->signals; s; s = s->next) {
                drop(&s->attrs);
                for (rxblk* r = s->receivers; r; r = r->next)
                    drop(&r->attrs);
            }
        }
        for (env_var_blk* e = *mEnvVars; e; e = e->next) {
            drop(&e->attrs);
            for (rxblk* r = e->access_nodes; r; r = r->next)
                drop(&r->attrs);
        }
        for (sigtype* t = *mTypes; t; t = t->next)
            drop(&t->attrs);
    }

    // Puts the long names in place and then removes the definitions that carried them. After this
    // the views in the name indexes point at freed short names, so no lookup by name may follow.
    void finish()
    {
        static constexpr char kKinds[4] = { 'S', 'M', 'N', 'E' }; // kLongSignal ... kLongEnvVar
        for (std::size_t kind = 0; kind < std::size(mPendingLongNames); ++kind) {
            for (PendingLongName& entry : mPendingLongNames[kind]) {
                // The short name is noted before it is overwritten. For a signal of message 100
                // the key is S100, the separator and the long name; for a node it is N, the
                // separator and the long name.
                if (mNotes && *entry.name)
                    mNotes->shortNames.try_emplace(kKinds[kind] + entry.scope + '\x1f' + entry.longName, *entry.name);
                char* copy = heapText(entry.longName);
                sig_db_mfree(*entry.name);
                *entry.name = copy;
                // Tells finishNotes() that this name came from an attribute and was not written
                // out in full.
                mLongNamed.insert(entry.name);
            }
            mPendingLongNames[kind].clear();
        }
        if (mPredefined) {
            // Works on a copy of the slots, so taking a definition out of mPredefined does not
            // disturb the loop.
            for (const attr_def* slot : predefinedSlots()) {
                if (!slot)
                    continue;
                // Taken out of the slots first, then its values, then the definition itself: each
                // step removes what still points at the definition before it is freed.
                mPredefined->Remove(*slot);
                attr_def* def = const_cast<attr_def*>(slot);
                if (mPredefinedValueAttached)
                    dropValuesOf(def);
                can_delete_attr_def(mDefs, def);
            }
        }
        if (gExtendedMultiplexing)
            checkMultiplexorCycles();
    }

    // Follows the chain from each multiplexor upwards and refuses a text in which the chain comes
    // back. Example: A is switched by B and B by A; starting at A, the step at B finds A again and
    // the error names A.
    void checkMultiplexorCycles()
    {
        for (msgblk* m = *mMessages; m; m = m->next) {
            for (sigblk* s = m->signals; s; s = s->next) {
                if (!(s->flags & kSigFlagMultiplexor))
                    continue;
                // A chain longer than the signal list holds a loop that does not pass s.
                int steps = m->signal_count > 0 ? m->signal_count : 0;
                // One step more than there are signals, enough to reach the end of any chain
                // without a ring.
                steps += 1;
                for (sigblk* x = s; x && steps-- > 0; x = x->multiplexor) {
                    // Finds a signal that switches itself anywhere on the way, and a ring through
                    // s. Another ring does not match here, and the step limit ends the walk.
                    if (x->multiplexor == x || x->multiplexor == s) {
                        const sigblk* found = x->multiplexor == x ? x : s;
                        std::string detail
                            = std::string(m->name ? m->name : "") + "::" + (found->name ? found->name : "");
                        // Limits the detail to 1023 characters, however long the two names are.
                        if (detail.size() > 1023)
                            detail.resize(1023);
                        fail(kSigDbErrMuxCycle, detail);
                    }
                }
            }
        }
    }

    Lexer mLexer;
    Token mTokens[2]; ///< the token taken last and the lookahead
    int mLookahead = 0;
    bool mHasLookahead = false;

    // The heads of the caller's lists, down to mPredefined. The Reader links records into them and
    // does not free the lists.
    symblk** mNodes;
    msgblk** mMessages;
    env_var_blk** mEnvVars;
    btlblk** mTimings;
    attr_def** mDefs;
    attr** mDbValues;
    cat** mCategories;
    filter_t* mFilter;
    char** mComment;
    char** mUserData;
    sigtype** mTypes;
    SigbasePredefinedAttributes* mPredefined;

    // Each is the address of the null link at the end of a list, the place for the next record; it
    // moves on with every append.
    symblk** mNodeTail;
    msgblk** mMsgTail;
    env_var_blk** mEvTail;
    attr_def** mDefTail;
    sigtype** mTypeTail;
    valtable** mTableTail;

    NameIndex<symblk> mNodeIndex;
    SignalLine mSignalLine;
    std::unordered_map<std::uint32_t, msgblk*> mMessageIndex;
    NameIndex<env_var_blk> mEnvVarIndex;
    // Filled on demand by findSignal() for messages with more than 16 signals.
    std::unordered_map<const msgblk*, NameIndex<sigblk>> mSignalIndex;
    std::unordered_map<const msgblk*, siggroupblk**> mGroupTails;
    // This map and the two after it use names cut to 32 characters as keys; the first record of a
    // name is kept.
    std::unordered_map<std::string, attr_def*> mDefIndex;
    std::unordered_map<std::string, sigtype*> mTypeIndex;
    std::unordered_map<std::string, valtable*> mTableIndex;
    std::unordered_map<int, cat*> mCategoryIndex;
    struct TextRoom
    {
        std::size_t length;
        std::size_t capacity;
    };
    // Keyed by the address of the buffer, so an entry has to go when its buffer is freed.
    std::unordered_map<const char*, TextRoom> mTextRoom;

    bool mTookStatementToken = false; ///< a token other than the end was taken
    int mStatementKeyword = -1; ///< the keyword of the statement being read, -1 before the first
    int mStatementLine = 0; ///< the line it starts on
    // The letter of the indicators in the current message, 0 until one is seen.
    char mMuxLetter = 0;
    // Signals of the current message with a multiplexor value, waiting for message() to link them.
    std::vector<sigblk*> mMultiplexed;
    // One list per kind, indexed by kLongSignal to kLongEnvVar, emptied by finish().
    std::vector<PendingLongName> mPendingLongNames[4];
    bool mPredefinedValueAttached = false;

    DbcReadNotes* mNotes = nullptr;
    // Taken by the constructor, before the read adds anything; the same goes for the messages,
    // variables and definitions.
    symblk** mFirstNewNode; ///< the link that holds the first node of this read
    msgblk** mFirstNewMsg;
    env_var_blk** mFirstNewEv;
    // Holds addresses of name fields, so two objects with the same name stay apart.
    std::unordered_set<char* const*> mLongNamed; ///< names given by a long-name attribute
    bool mLongNameSeen = false; ///< a record was named past kSigDbNameMax characters
    attr_def** mFirstNewDef;
    std::unordered_set<const symblk*> mDeclaredNodes; ///< nodes of BU_
    std::size_t mDeclaredCount = 0;
    std::unordered_set<const attr_def*> mDefaulted; ///< definitions given a default
    PlaceholderWords mWords; ///< the words of the text's placeholders, as first met
};

} // namespace

// notes, lineEnds and predefined may be null. Without predefined, long-name attributes are kept as
// ordinary values and the objects keep their short names. On an error the lists hold what was read
// until then, and the caller has to free it.
int sig_db_read(const char* path, symblk** nodes, msgblk** messages, env_var_blk** envVars, btlblk** timings,
    attr_def** defs, attr** dbValues, cat** categories, filter_t* filter, char** comment, char** userData,
    sigtype** types, valtable** tables, SigbasePredefinedAttributes* predefined, DbcLineEnds* lineEnds,
    DbcReadNotes* notes)
{
    SigbaseEnableReadWarnings();
    // Cleared first, so that the early returns below leave no notes of an earlier read.
    if (notes)
        notes->clear();
    if (lineEnds)
        *lineEnds = DbcLineEnds::Lf;
    if (!nodes || !messages || !envVars || !timings || !defs || !dbValues || !categories || !filter
        || !comment || !userData || !types || !tables) {
        sig_db_assert_failed("list heads != NULL", "dbcread", __LINE__);
        return kSigDbErrSyntax;
    }
    // The version text is not left null for a text without a VERSION statement.
    if (!*userData)
        *userData = sig_db_strdup("");
    // Declared outside the try block because the line ends are asked from its lexer after a failed
    // read too.
    std::unique_ptr<Reader> reader;
    int result = 0;
    // Covers the constructor as well: indexing the records already in the lists can run out of
    // memory.
    try {
        reader = std::make_unique<Reader>(nodes, messages, envVars, timings, defs, dbValues, categories,
            filter, comment, userData, types, tables, predefined);
        reader->noteInto(notes);
        const std::string source = path ? path : "";
        // Must live as long as the parse that follows, so it stands outside the block that fills
        // it.
        std::string memoryText;
        if (source.compare(0, 5, kMemoryPrefix) == 0) {
            std::lock_guard lock(gMemoryMutex);
            auto it = gMemoryTexts.find(source);
            if (it == gMemoryTexts.end()) {
                sig_db_set_error_detail(kSigDbErrNotFound, 0, source.c_str(), 0);
                return kSigDbErrNotFound;
            }
            // A copy, so that the lock is held only for the lookup, and the text can be
            // unregistered while this read goes on.
            memoryText = it->second;
            reader->lexer().openMemory(memoryText);
        } else if (!path || !reader->lexer().openFile(path)) {
            sig_db_set_error_detail(kSigDbErrNotFound, 0, source.c_str(), 0);
            return kSigDbErrNotFound;
        }
        reader->parse();
        // Needs the finished records, and is skipped when parse() throws.
        reader->finishNotes();
    } catch (const ReadFailure& failure) {
        // Codes above 31 are reported to the caller as a plain syntax error.
        result = failure.code > 31 ? kSigDbErrSyntax : failure.code;
    } catch (const std::bad_alloc&) {
        sig_db_set_error_detail(kSigDbErrNoMemory, 0, "", 0);
        result = kSigDbErrNoMemory;
    } catch (...) {
        result = kSigDbErrSyntax;
    }
    // Notes of a text read in part would describe records that are not complete.
    if (notes && result != 0)
        notes->clear();
    // Known from what was read, also when the read stopped at an error.
    if (lineEnds && reader)
        *lineEnds = reader->lexer().lineEnds();
    return result;
}

// The text stays registered until sig_db_unregister_memory_text() is called with the name returned
// here, which sig_db_read() accepts in place of a path.
std::string sig_db_register_memory_text(std::string_view text)
{
    std::lock_guard lock(gMemoryMutex);
    // Room enough: five characters of prefix, at most 16 hex digits and the terminating zero. The
    // number is hexadecimal, so the tenth text is DMP::A.
    char name[32];
    std::snprintf(
        name, sizeof name, "%s%llX", kMemoryPrefix, static_cast<unsigned long long>(++gMemoryCounter));
    gMemoryTexts.emplace(name, std::string(text));
    return name;
}

// Returns false for a name that is not registered. A read that has already copied the text is not
// affected.
bool sig_db_unregister_memory_text(std::string_view sourceName)
{
    std::lock_guard lock(gMemoryMutex);
    auto it = gMemoryTexts.find(sourceName);
    if (it == gMemoryTexts.end())
        return false;
    gMemoryTexts.erase(it);
    return true;
}

// When the name is not registered, text is left as it was.
bool sig_db_copy_memory_text(std::string_view sourceName, std::string& text)
{
    std::lock_guard lock(gMemoryMutex);
    auto it = gMemoryTexts.find(sourceName);
    if (it == gMemoryTexts.end())
        return false;
    text = it->second;
    return true;
}

bool register_long_name_definition(attr_def* def, SigbasePredefinedAttributes* predefined)
{
    if (!def || !predefined || def->dtyp != kDtypString)
        return false;
    for (const char* name : kLongNames) {
        // Both sides are compared in the length a definition holds, so a listed name longer than
        // that would still match its cut form. The result tells whether the slot was taken.
        if (std::strncmp(def->name, name, kSigDbNameMax) == 0)
            return predefined->Insert(*def);
    }
    return false;
}

// Tells about the last read outside sig_db_check_read(), which restores the flag after its own.
bool sig_db_extended_multiplexing_read()
{
    return gExtendedMultiplexing;
}

// Reads source into records of its own, has the writer make a print or a text of them if asked,
// and frees them again. Apart from its results, a successful call leaves the multiplexing flag,
// the mark for cut symbols and the last error detail as they were.
int sig_db_check_read(const char* source, unsigned extendedMultiplexing, DbcLineEnds lineEnds, DbcTextPrint* print,
    DbcReadNotes* notes, std::string* text)
{
    const bool multiplexing = gExtendedMultiplexing;
    const bool cut = symbols_truncated();
    // A reference to the live detail, which the read below changes; the text and the line are
    // therefore copied here.
    const sig_db_error_detail_t& detail = sig_db_last_error_detail();
    const bool hadDetail = detail.text != nullptr;
    const std::string oldDetail = hadDetail ? detail.text : "";
    const int oldLine = detail.line;
    symblk* nodes = nullptr;
    msgblk* messages = nullptr;
    env_var_blk* envVars = nullptr;
    btlblk* timings = nullptr;
    attr_def* defs = nullptr;
    attr* dbValues = nullptr;
    cat* categories = nullptr;
    filter_t filter {};
    char* comment = nullptr;
    char* userData = nullptr;
    sigtype* types = nullptr;
    valtable* tables = nullptr;
    SigbasePredefinedAttributes predefined;
    DbcReadNotes readNotes;
    // Set back right after the read. sig_db_read() turns its exceptions into codes, so the line
    // that does so is reached after a failure too.
    sig_db_set_quiet_reads(true);
    int result = sig_db_read(source, &nodes, &messages, &envVars, &timings, &defs, &dbValues, &categories, &filter,
        &comment, &userData, &types, &tables, &predefined, nullptr, &readNotes);
    sig_db_set_quiet_reads(false);
    // With neither print nor text asked for, the call only tells whether the source can be read.
    if (result == 0 && (print || text)) {
        try {
            // Written with the notes of this very read, so that spellings the records cannot hold
            // reach the writer.
            if (print)
                *print = sig_db_write_print(nodes, messages, envVars, timings, defs, dbValues, categories,
                    filter.categories, filter.nodes, filter.value, comment, userData ? userData : "", types,
                    tables, extendedMultiplexing, lineEnds, &readNotes);
            if (text)
                *text = sig_db_write_text(nodes, messages, envVars, timings, defs, dbValues, categories,
                    filter.categories, filter.nodes, filter.value, comment, userData ? userData : "", types,
                    tables, extendedMultiplexing, lineEnds, &readNotes);
        } catch (...) {
            result = kSigDbErrNoMemory;
        }
    }
    // Done after a failed read too, because such a read leaves its records in the lists.
    sig_db_free(nodes, messages, envVars, timings, defs, dbValues, categories, filter, comment, userData, types,
        tables);
    gExtendedMultiplexing = multiplexing;
    // If the mark was set before, it stays; if not, a symbol cut in this read must not show up as
    // the caller's.
    if (!cut)
        reset_symbols_truncated();
    // After a failure the new detail stays, as it tells the caller what was wrong with the source.
    // After success the older one comes back, or none if there was none.
    if (result == 0) {
        if (hadDetail)
            sig_db_set_error_detail(0, oldLine, oldDetail.c_str(), 0);
        else
            sig_db_clear_error_detail();
        // Moved last, since the writer needed the notes above; after a failure the caller's notes
        // are not touched.
        if (notes)
            *notes = std::move(readNotes);
    }
    return result;
}
