/*
 * Holds one ADO connection to a zod or DBC database and adds rows to its table of attribute
 * definitions, skipping names that are already there. open_connection finds out the kind of
 * database and scans the table for the next free id and column index; each added row moves both on
 * and raises the count that callers use to decide on a commit. On a DBC database all of this
 * happens in one transaction, which closedb must end with a commit for the rows to last.
 */
#include "tools/common/dbcom.h"

#include "platform/com/bstr.h"
#include "platform/files/atomic_save.h"
#include "provider/properties.h"
#include "tools/common/failure.h"
#include "tools/common/internal/dbcom_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace tools {

using platform::ado::Recordset;
using platform::com::Variant;

namespace {

// Used by position in several places: 0 id, 1 name, 2 object type, 3 value type, 4 minimum, 5
// maximum, 6 enumeration values, 7 default number, 8 default string, 9 column index, 10 comment.
constexpr std::u16string_view kDefinitions = u"Sgb_Attribute_Definition";

// Gives nothing for null, empty and text values, so each caller decides what those mean. A true
// boolean counts as -1, as in Automation.
std::optional<double> numberOf(const Variant& value)
{
    switch (value.v.vt) {
    case platform::com::VT_I2: return value.v.iVal;
    case platform::com::VT_I4: return value.v.lVal;
    case platform::com::VT_UI4: return value.v.ulVal;
    case platform::com::VT_R8: return value.v.dblVal;
    case platform::com::VT_BOOL: return value.v.boolVal ? -1.0 : 0.0;
    default: return std::nullopt;
    }
}

// Fifteen significant digits keep decimal values short: 0.1 stays "0.1" instead of showing its
// binary rounding. The longest result is well below 40 characters.
std::string numberText(double value)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.15g", value);
    return text;
}

// Widens byte by byte, which is right for ASCII only; it is used here for the text of numbers.
std::u16string ascii(std::string_view text)
{
    return std::u16string(text.begin(), text.end());
}

} // namespace

namespace internal {

// Called for each existing row to move the counters past it. The id jumps beyond the highest one
// seen, while the column index goes up by just one per row that reaches it: ids and indexes 1, 2,
// 7 lead to 8 and 4. A null value leaves its counter alone.
void countRow(std::optional<double> dbId, std::optional<double> columnIndex, std::int16_t& nextDbId,
    std::int16_t& nextColind)
{
    if (dbId && *dbId >= nextDbId) {
        // Checked before the cast, because the id after 32767 does not fit 16 bits.
        if (*dbId >= 32767)
            throw ToolFailure(kOverflow, "Overflow");
        nextDbId = static_cast<std::int16_t>(std::floor(*dbId) + 1);
    }
    if (columnIndex && *columnIndex >= nextColind)
        nextColind = stepped(nextColind);
}

std::int16_t stepped(std::int16_t value)
{
    if (value == 32767)
        throw ToolFailure(kOverflow, "Overflow");
    return static_cast<std::int16_t>(value + 1);
}

// Doubles each apostrophe so that the text cannot end the literal early: O'Neil becomes 'O''Neil'.
std::u16string sqlLiteral(std::u16string_view text)
{
    std::u16string quoted = u"'";
    for (char16_t c : text) {
        quoted.push_back(c);
        if (c == u'\'')
            quoted.push_back(u'\'');
    }
    quoted.push_back(u'\'');
    return quoted;
}

// Folds only A to Z; other letters must match exactly.
bool sameNameNoCase(std::u16string_view a, std::u16string_view b)
{
    if (a.size() != b.size())
        return false;
    const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c; };
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

bool sameDbcName(std::u16string_view a, std::u16string_view b)
{
    return a.substr(0, kDbcNameLength) == b.substr(0, kDbcNameLength);
}

// Builds the shortened names for one prefix at a time and looks for two different nodes with the
// same result. The reported length is what the prefix leaves of the name, 14 for a prefix of 18,
// and 0 rather than a wrapped-around number if the prefix fills it.
std::optional<NodeClash> clashingNodes(
    const std::vector<std::u16string>& nodes, const std::vector<std::u16string_view>& prefixes)
{
    for (std::u16string_view prefix : prefixes) {
        std::vector<std::pair<std::u16string, const std::u16string*>> seen;
        for (const std::u16string& node : nodes) {
            const std::u16string name = (std::u16string(prefix) + node).substr(0, kDbcNameLength);
            // A node name that occurs twice is no clash, since both rows mean the same
            // definitions.
            for (const auto& [held, owner] : seen) {
                if (held == name && *owner != node)
                    return NodeClash { *owner, node, name, kDbcNameLength - std::min(kDbcNameLength, prefix.size()) };
            }
            seen.emplace_back(name, &node);
        }
    }
    return std::nullopt;
}

// The statement names no columns, so the eleven values must stay in table order. Doubles go in as
// quoted text made by numberText, the 16-bit numbers without quotes.
std::u16string zodInsertStatement(const Definition& d)
{
    const auto number = [](double v) { return sqlLiteral(ascii(numberText(v))); };
    return u"INSERT INTO Sgb_Attribute_Definition VALUES (" + ascii(std::to_string(d.dbId)) + u", "
        + sqlLiteral(d.name) + u", " + ascii(std::to_string(d.objectType)) + u", "
        + ascii(std::to_string(d.valueType)) + u", " + number(d.minimum) + u", " + number(d.maximum) + u", "
        + sqlLiteral(d.enumValues) + u", " + number(d.defaultNumber) + u", " + sqlLiteral(d.defaultString)
        + u", " + ascii(std::to_string(d.columnIndex)) + u", " + sqlLiteral(d.comment) + u")";
}

} // namespace internal

// Never reports a type problem: null, empty and types numberOf does not know all give an empty
// text.
std::u16string field_text(const Variant& value)
{
    const platform::com::VARIANT& v = value.v;
    switch (v.vt) {
    case platform::com::VT_EMPTY:
    case platform::com::VT_NULL: return {};
    case platform::com::VT_BSTR: return std::u16string(platform::com::bstrView(v.bstrVal));
    default: {
        const std::optional<double> number = numberOf(value);
        return number ? ascii(numberText(*number)) : std::u16string();
    }
    }
}

// Null and empty count as 0. Fractions are rounded down, so 2.7 gives 2 and -0.5 gives -1. Text is
// accepted if it starts with a number: "12abc" gives 12, while "abc" or an empty string is a type
// mismatch.
std::int16_t field_int(const Variant& value)
{
    if (value.v.vt == platform::com::VT_NULL || value.v.vt == platform::com::VT_EMPTY)
        return 0;
    std::optional<double> number = numberOf(value);
    if (!number && value.v.vt == platform::com::VT_BSTR) {
        const std::string text = platform::com::Utf8FromUtf16(platform::com::bstrView(value.v.bstrVal));
        char* end = nullptr;
        const double parsed = std::strtod(text.c_str(), &end);
        if (end != text.c_str())
            number = parsed;
    }
    if (!number)
        throw ToolFailure(13, "Type mismatch");
    const double down = std::floor(*number);
    // Written as a negated range test so that NaN, which fails both comparisons, also ends in the
    // overflow error instead of reaching the cast.
    if (!(down >= -32768 && down <= 32767))
        throw ToolFailure(kOverflow, "Overflow");
    return static_cast<std::int16_t>(down);
}

// Follows field_int in its treatment of null and text, but neither rounds nor limits the number.
double field_real(const Variant& value)
{
    if (value.v.vt == platform::com::VT_NULL || value.v.vt == platform::com::VT_EMPTY)
        return 0;
    if (const std::optional<double> number = numberOf(value))
        return *number;
    if (value.v.vt == platform::com::VT_BSTR) {
        const std::string text = platform::com::Utf8FromUtf16(platform::com::bstrView(value.v.bstrVal));
        char* end = nullptr;
        const double parsed = std::strtod(text.c_str(), &end);
        if (end != text.c_str())
            return parsed;
    }
    throw ToolFailure(13, "Type mismatch");
}

// Covers early returns and exceptions in the tools: a connection still open here is closed without
// a commit. An exception must not leave a destructor, as it would end the program.
dbcom::~dbcom()
{
    if (mIsOpen) {
        try {
            closedb(false);
        } catch (...) {
            // nothing was committed; the connection goes with the object
        }
    }
}

bool dbcom::open_zod(const std::string& filename)
{
    try {
        dbcon.SetConnectionString("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + filename);
        dbcon.Open("", "", -1);
        return true;
    } catch (...) {
        // Failure is an expected answer here, as open_connection goes on to try the file as a DBC
        // database.
        return false;
    }
}

bool dbcom::open_dbc(const std::string& filename)
{
    try {
        // The option is part of the connection string, so set_definitions_as_written has an effect
        // only when called before opening.
        dbcon.SetConnectionString("Provider=SigbasePrv.Sigbase.1;Data Source=" + filename
            + (mDefinitionsAsWritten ? std::string(";Extended Properties=") + provider::kDefinitionsAsWritten : ""));
        dbcon.Open("", "", -1);
        // Opening alone is not taken as proof; the message table must be readable too. If it is
        // not, the connection may already be open, which is why the handler closes it.
        Recordset test;
        test.Open(u"Sgb_Message", dbcon);
        test.Close();
        return true;
    } catch (...) {
        dbcon.Close();
        return false;
    }
}

bool dbcom::open_connection(const std::string& filename)
{
    if (mIsOpen) {
        dbcon.Close();
        mIsOpen = false;
    }
    if (open_zod(filename)) {
        mIsOpen = true;
        mDbType = "zod";
    } else if (open_dbc(filename)) {
        mIsOpen = true;
        mDbType = "dbc";
        // Only this kind gets a transaction, and closedb ends one only for this kind; the two must
        // stay in step.
        dbcon.BeginTrans();
    } else {
        mIsOpen = false;
        mDbType.clear();
    }
    // Reset on each open, so numbers and the added count of an earlier database do not carry over.
    mNextDbId = 1;
    mNextColind = 1;
    mAdded = 0;
    if (mIsOpen) {
        Recordset rows;
        rows.Open(kDefinitions, dbcon);
        for (; !rows.IsEOF(); rows.MoveNext())
            internal::countRow(numberOf(rows.Field(0)), numberOf(rows.Field(9)), mNextDbId, mNextColind);
        rows.Close();
    }
    return mIsOpen;
}

void dbcom::closedb(bool withCommit)
{
    // For a zod database withCommit makes no difference, since no transaction was begun and the
    // inserts were executed directly.
    if (mDbType == "dbc") {
        if (withCommit)
            dbcon.CommitTrans();
        else
            dbcon.RollbackTrans();
    }
    if (mIsOpen) {
        dbcon.Close();
        mIsOpen = false;
    }
    // Closed: a second close ends no transaction.
    mDbType.clear();
}

void dbcom::insert_attribute(std::int16_t db_id, const std::u16string& name, std::int16_t otype,
    std::int16_t valtype, double min, double max, const std::u16string& enval, double defnum,
    std::int16_t colind)
{
    insert_full_attribute(db_id, name, otype, valtype, min, max, enval, defnum, u"", colind, u"");
}

void dbcom::insert_full_attribute(std::int16_t db_id, const std::u16string& name, std::int16_t otype,
    std::int16_t valtype, double min, double max, const std::u16string& enval, double defnum,
    const std::u16string& defstring, std::int16_t colind, const std::u16string& comment, bool withDefault)
{
    // The provider compares names exactly, in the length a DBC file keeps; Jet without regard to case.
    const bool jet = mDbType == "zod";
    Recordset rows;
    // Read afresh for each definition, so a name added by the call before is found as well.
    rows.Open(kDefinitions, dbcon);
    bool found = false;
    for (; !rows.IsEOF() && !found; rows.MoveNext()) {
        const std::u16string existing = field_text(rows.Field(1));
        found = jet ? internal::sameNameNoCase(existing, name) : internal::sameDbcName(existing, name);
    }
    if (!found) {
        if (jet) {
            const internal::Definition d { db_id, name, otype, valtype, min, max, enval, defnum, defstring,
                colind, comment };
            dbcon.Execute(internal::zodInsertStatement(d));
        } else {
            std::vector<long> fields;
            for (long i = 0; i <= 10; ++i)
                fields.push_back(i);
            // The values must follow the positions 0 to 10 listed in fields. Without a default
            // both default columns get an empty Variant, which keeps "no default" apart from a
            // default of 0 or empty text.
            rows.AddNew(fields,
                { Variant::i2(db_id), Variant(std::u16string_view(name)), Variant::i2(otype),
                    Variant::i2(valtype), Variant(min), Variant(max), Variant(std::u16string_view(enval)),
                    withDefault ? Variant(defnum) : Variant(),
                    withDefault ? Variant(std::u16string_view(defstring)) : Variant(), Variant::i2(colind),
                    Variant(std::u16string_view(comment)) });
        }
    }
    rows.Close();
    const bool added = !found;
    // A skipped name uses up no id or column index and does not count as a change, so a run that
    // finds every name leaves added_count() at 0.
    if (added) {
        mNextDbId = internal::stepped(mNextDbId);
        mNextColind = internal::stepped(mNextColind);
        ++mAdded;
    }
}

// Reads from the other connection and inserts into this one. When both are the same object, each
// name is found already and nothing is added.
void dbcom::CopyAttributes(dbcom& srcDbCon)
{
    Recordset rows;
    rows.Open(kDefinitions, srcDbCon.dbcon);
    for (; !rows.IsEOF(); rows.MoveNext()) {
        const std::u16string name = field_text(rows.Field(u"Name"));
        const std::int16_t otype = field_int(rows.Field(u"Objecttype"));
        const std::int16_t valtype = field_int(rows.Field(u"Valuetype"));
        const double min = field_real(rows.Field(u"Minimum"));
        const double max = field_real(rows.Field(u"Maximum"));
        const std::u16string enval = field_text(rows.Field(u"Enumvalues"));
        // The default of a STRING definition is its text, of the others the number (an ENUM's position).
        const platform::com::Variant& defaultField = rows.Field(valtype == 2 ? u"Default_String" : u"Default_Number");
        const bool withDefault = defaultField.v.vt != platform::com::VT_NULL && defaultField.v.vt != platform::com::VT_EMPTY;
        // Read even when the definition has no default; null then gives 0 or an empty text, and
        // withDefault tells the insert to ignore them.
        const double defnum = field_real(rows.Field(u"Default_Number"));
        const std::u16string defstring = field_text(rows.Field(u"Default_String"));
        const std::u16string comment = field_text(rows.Field(u"Comment"));
        // The source's id and column index are not taken over: each copy gets this database's next
        // id and column index 0.
        insert_full_attribute(
            mNextDbId, name, otype, valtype, min, max, enval, defnum, defstring, 0, comment, withDefault);
    }
    rows.Close();
}

// Writes one line per definition, each of the eleven fields followed by a bar, to a fixed file
// name in the current directory. The text is complete before saving starts, so an error while
// reading the table leaves the file alone.
void dbcom::writeadef()
{
    std::string text;
    Recordset rows;
    rows.Open(kDefinitions, dbcon);
    for (; !rows.IsEOF(); rows.MoveNext()) {
        for (std::size_t i = 0; i <= 10; ++i)
            text += platform::com::AnsiFromUtf16(field_text(rows.Field(i))) + " | ";
        text += "\r\n";
    }
    rows.Close();
    try {
        platform::files::saveFileAtomically("adeffile.txt", text);
    } catch (const std::exception& e) {
        throw ToolFailure(75, std::string("Path/File access error: ") + e.what());
    }
}

} // namespace tools
