/*
 * Turns automation requests and replies into single lines of JSON and back. Decoding has two
 * steps: JsonReader parses the line into a Json tree, then the decode functions pick out members
 * by name and check their types and ranges, with wireValueOf handling arguments and results.
 * Encoding builds no tree and appends text directly. The names of value types stand in both
 * wireValueOf and appendValue, and those of request kinds in both decodeAutomationRequest and
 * kindName, so a change to one side needs the same change on the other.
 */
#include "platform/com/automation_protocol.h"

#include <charconv>
#include <cmath>
#include <map>
#include <memory>

namespace platform::com {

namespace {

// Json and JsonMember contain each other. std::vector accepts an element type that is still
// incomplete, as long as it is complete before the vector's members are used, so Json::member is
// defined after both.
struct JsonMember;

// A parsed JSON value; objects keep their members in order (a repeated name: the last one counts).
struct Json
{
    enum class Type { Null, Bool, Number, String, Array, Object } type = Type::Null;
    bool boolean = false;
    double number = 0;
    // Tells whether integer may be used; number is set for both kinds. 12 and 1e3 give true, while
    // 1.5 and 9223372036854775808 (one above the largest int64) give false.
    bool integral = false;
    std::int64_t integer = 0;
    std::u16string text;
    std::vector<Json> items;
    std::vector<JsonMember> members;

    // Returns null when the name is absent. The pointer leads into this value's own members, so it
    // must not outlive the value or a change to it.
    const Json* member(std::u16string_view name) const;
};

struct JsonMember
{
    std::u16string first;
    Json second;
};

const Json* Json::member(std::u16string_view name) const
{
    const Json* found = nullptr;
    // The scan runs to the end and does not stop at a match: {"a":1,"a":2} gives 2.
    for (const JsonMember& m : members)
        if (m.first == name)
            found = &m.second;
    return found;
}

// Bounds the recursion of value(), object() and array(), so that a line of many opening brackets
// cannot exhaust the stack.
constexpr int maxJsonDepth = 32;

// Recursive-descent parser for one text. The position only moves forward, and the first failure
// returns false through all callers, so a half-filled Json must be dropped. The text is viewed,
// not copied, and has to outlive the reader.
class JsonReader
{
public:
    explicit JsonReader(std::string_view text)
        : text_(text)
    {
    }

    bool document(Json& out)
    {
        if (!value(out, 0))
            return false;
        // Trailing white space, such as the line's own newline, is allowed; anything else, as in
        // "{} x", is an error.
        skipSpace();
        if (pos_ != text_.size())
            return fail("text after the value");
        return true;
    }
    const std::string& error() const { return error_; }

private:
    bool fail(const char* why)
    {
        // The first reason is kept, as it is the one closest to the fault in the text.
        if (error_.empty())
            error_ = why;
        return false;
    }
    void skipSpace()
    {
        while (pos_ < text_.size()
            && (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\r' || text_[pos_] == '\n'))
            ++pos_;
    }
    bool literal(std::string_view word)
    {
        // substr shortens the piece at the end of the text, so a cut-off "tru" simply compares
        // unequal.
        if (text_.substr(pos_, word.size()) != word)
            return fail("bad literal");
        pos_ += word.size();
        return true;
    }
    bool value(Json& out, int depth)
    {
        // The outermost value has depth 0, so 33 nested lists are accepted when the innermost is
        // empty; a value inside that one would have depth 33 and fails.
        if (depth > maxJsonDepth)
            return fail("nested too deeply");
        skipSpace();
        if (pos_ >= text_.size())
            return fail("value expected");
        // The first character alone decides the kind of value.
        const char c = text_[pos_];
        if (c == '{')
            return object(out, depth);
        if (c == '[')
            return array(out, depth);
        if (c == '"') {
            out.type = Json::Type::String;
            return string(out.text);
        }
        if (c == 't') {
            out.type = Json::Type::Bool;
            out.boolean = true;
            return literal("true");
        }
        if (c == 'f') {
            out.type = Json::Type::Bool;
            return literal("false");
        }
        if (c == 'n') {
            out.type = Json::Type::Null;
            return literal("null");
        }
        // Whatever is left must be a number; number() reports "value expected" if it finds no
        // digit.
        return number(out);
    }
    bool object(Json& out, int depth)
    {
        out.type = Json::Type::Object;
        ++pos_;
        skipSpace();
        if (pos_ < text_.size() && text_[pos_] == '}') {
            ++pos_;
            return true;
        }
        for (;;) {
            skipSpace();
            if (pos_ >= text_.size() || text_[pos_] != '"')
                return fail("member name expected");
            std::u16string name;
            if (!string(name))
                return false;
            skipSpace();
            if (pos_ >= text_.size() || text_[pos_] != ':')
                return fail("':' expected");
            ++pos_;
            Json item;
            // Filled in a local first, so that only complete members are added to the object.
            if (!value(item, depth + 1))
                return false;
            out.members.push_back(JsonMember { std::move(name), std::move(item) });
            skipSpace();
            if (pos_ < text_.size() && text_[pos_] == ',') {
                ++pos_;
                // After a comma the loop insists on another name, which makes {"a":1,} an error.
                continue;
            }
            if (pos_ < text_.size() && text_[pos_] == '}') {
                ++pos_;
                return true;
            }
            return fail("',' or '}' expected");
        }
    }
    bool array(Json& out, int depth)
    {
        out.type = Json::Type::Array;
        ++pos_;
        skipSpace();
        if (pos_ < text_.size() && text_[pos_] == ']') {
            ++pos_;
            return true;
        }
        for (;;) {
            Json item;
            // Also refuses a comma before the bracket: for [1,] the ']' reaches number(), which
            // finds no digit.
            if (!value(item, depth + 1))
                return false;
            out.items.push_back(std::move(item));
            skipSpace();
            if (pos_ < text_.size() && text_[pos_] == ',') {
                ++pos_;
                continue;
            }
            if (pos_ < text_.size() && text_[pos_] == ']') {
                ++pos_;
                return true;
            }
            return fail("',' or ']' expected");
        }
    }
    // Reads exactly four hex digits, the first being the highest: 20AC builds up as 2, 0x20,
    // 0x20A, 0x20AC.
    bool hex4(std::uint32_t& unit)
    {
        // Checked once in advance, so the four reads below stay inside the text.
        if (pos_ + 4 > text_.size())
            return fail("short \\u escape");
        unit = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = text_[pos_++];
            unit <<= 4;
            if (c >= '0' && c <= '9')
                unit |= static_cast<std::uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f')
                unit |= static_cast<std::uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                unit |= static_cast<std::uint32_t>(c - 'A' + 10);
            else
                return fail("bad \\u escape");
        }
        return true;
    }
    // Escapes give UTF-16 units as written; raw bytes must be UTF-8.
    bool string(std::u16string& out)
    {
        // Steps over the opening quote, which the callers have already seen.
        ++pos_;
        std::string raw;
        // Plain bytes are gathered in raw and converted as a run, because a character may span
        // several bytes and cannot be converted one byte at a time.
        auto flush = [&] {
            if (!raw.empty()) {
                out += Utf16FromUtf8(raw);
                raw.clear();
            }
        };
        while (pos_ < text_.size()) {
            const char c = text_[pos_++];
            if (c == '"') {
                flush();
                return true;
            }
            // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative
            // there and be refused as a control character.
            if (static_cast<unsigned char>(c) < 0x20)
                return fail("control character in a string");
            if (c != '\\') {
                raw.push_back(c);
                continue;
            }
            if (pos_ >= text_.size())
                return fail("unfinished escape");
            const char e = text_[pos_++];
            char16_t unit = 0;
            switch (e) {
            case '"': unit = u'"'; break;
            case '\\': unit = u'\\'; break;
            case '/': unit = u'/'; break;
            case 'b': unit = u'\b'; break;
            case 'f': unit = u'\f'; break;
            case 'n': unit = u'\n'; break;
            case 'r': unit = u'\r'; break;
            case 't': unit = u'\t'; break;
            case 'u': {
                std::uint32_t value = 0;
                if (!hex4(value))
                    return false;
                unit = static_cast<char16_t>(value);
                break;
            }
            default:
                return fail("unknown escape");
            }
            // The bytes before the escape must go out first, or the text would change its order.
            flush();
            out.push_back(unit);
        }
        return fail("unterminated string");
    }
    // Collects the characters a number may consist of, then leaves the strict check to from_chars,
    // which must use up the whole token.
    bool number(Json& out)
    {
        const std::size_t start = pos_;
        if (pos_ < text_.size() && text_[pos_] == '-')
            ++pos_;
        // Here fraction means written with a point, an exponent or an inner sign; the value may
        // still be whole.
        bool digits = false, fraction = false;
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c >= '0' && c <= '9') {
                digits = true;
            } else if (c == '.' || c == 'e' || c == 'E' || ((c == '+' || c == '-') && pos_ > start)) {
                fraction = true;
            } else {
                break;
            }
            ++pos_;
        }
        if (!digits)
            return fail("value expected");
        const std::string_view token = text_.substr(start, pos_ - start);
        out.type = Json::Type::Number;
        const auto r = std::from_chars(token.data(), token.data() + token.size(), out.number);
        // Text such as 1-2 passes the loop above but is refused here, since from_chars stops at
        // the second sign. Numbers too large for a double, such as 1e999, fail as well.
        if (r.ec != std::errc() || r.ptr != token.data() + token.size() || !std::isfinite(out.number))
            return fail("bad number");
        if (!fraction) {
            // Parsed again as an integer, because a double is exact only up to 2^53:
            // 9007199254740993 would come out as 9007199254740992. A number outside int64 is no
            // error, it just is not integral.
            const auto ri = std::from_chars(token.data(), token.data() + token.size(), out.integer);
            out.integral = ri.ec == std::errc() && ri.ptr == token.data() + token.size();
        } else if (std::fabs(out.number) < 9.0e15 && out.number == std::floor(out.number)) {
            // 1e3 and 2.0 count as integers. The limit of 9.0e15 lies below 2^53 (about 9.007e15),
            // where doubles still hold whole numbers exactly and the cast cannot overflow.
            out.integral = true;
            out.integer = static_cast<std::int64_t>(out.number);
        }
        return true;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    std::string error_;
};

// Accepts null, so the result of Json::member can be passed without a check. On failure out is
// left as it was.
bool integerOf(const Json* json, std::int64_t& out)
{
    if (!json || json->type != Json::Type::Number || !json->integral)
        return false;
    out = json->integer;
    return true;
}

// Converts an object such as {"vt":"i4","value":5}. Depth is 0 for an argument or result and 1 for
// a value inside options. On failure error is set and out may be partly filled, so callers discard
// it.
bool wireValueOf(const Json& json, WireValue& out, std::string& error, int depth)
{
    if (json.type != Json::Type::Object) {
        error = "a value must be an object with \"vt\"";
        return false;
    }
    const Json* vt = json.member(u"vt");
    const Json* value = json.member(u"value");
    if (!vt || vt->type != Json::Type::String) {
        error = "a value needs \"vt\"";
        return false;
    }
    const std::u16string& type = vt->text;
    // The range is checked on the 64-bit value, before anything narrows it: 32768 is refused for
    // i2 and accepted for i4.
    auto needInteger = [&](std::int64_t low, std::int64_t high) {
        std::int64_t n = 0;
        if (!integerOf(value, n) || n < low || n > high) {
            error = "bad integer value";
            return false;
        }
        out.integer = n;
        return true;
    };
    if (type == u"empty") {
        out.vt = VT_EMPTY;
    } else if (type == u"null") {
        out.vt = VT_NULL;
    } else if (type == u"i2") {
        out.vt = VT_I2;
        return needInteger(-32768, 32767);
    } else if (type == u"i4") {
        out.vt = VT_I4;
        return needInteger(INT32_MIN, INT32_MAX);
    } else if (type == u"error") {
        out.vt = VT_ERROR;
        // The range covers both spellings of a 32-bit code: 0x80020004 may come as 2147614724 or
        // as -2147352572.
        return needInteger(INT32_MIN, UINT32_MAX);
    } else if (type == u"r8") {
        out.vt = VT_R8;
        // Whole numbers are welcome too, because number is filled for them as well: 3 gives 3.0.
        if (!value || value->type != Json::Type::Number) {
            error = "bad number value";
            return false;
        }
        out.real = value->number;
    } else if (type == u"bool") {
        out.vt = VT_BOOL;
        if (!value || value->type != Json::Type::Bool) {
            error = "bad boolean value";
            return false;
        }
        out.boolean = value->boolean;
    } else if (type == u"bstr") {
        out.vt = VT_BSTR;
        if (!value || value->type != Json::Type::String) {
            error = "bad text value";
            return false;
        }
        out.text = value->text;
    } else if (type == u"dispatch") {
        out.vt = VT_DISPATCH;
        std::int64_t handle = 0;
        // An object travels as a handle under its own member name, not under "value"; negative
        // handles are refused.
        if (!integerOf(json.member(u"handle"), handle) || handle < 0) {
            error = "bad object handle";
            return false;
        }
        out.integer = handle;
    } else if (type == u"options") {
        out.vt = VT_DISPATCH;
        // Options share VT_DISPATCH with object handles, so code that reads a WireValue has to
        // look at isOptions before it trusts integer as a handle.
        out.isOptions = true;
        // The depth check allows options only at the top level, which also limits the recursion
        // below to one step.
        if (depth > 0 || !value || value->type != Json::Type::Object) {
            error = "options must be one object of values";
            return false;
        }
        for (const auto& m : value->members) {
            WireValue item;
            if (!wireValueOf(m.second, item, error, depth + 1))
                return false;
            if (item.isOptions || item.vt == VT_DISPATCH) {
                error = "an option holds a plain value";
                return false;
            }
            // Options keep the order in which they were sent.
            out.options.push_back(WireOption { m.first, std::move(item) });
        }
    } else {
        error = "unknown value type";
        return false;
    }
    return true;
}

// Writes text as a quoted JSON string. Only quotes, backslashes and control characters are
// escaped; the bytes of other characters go out as UTF-8.
void appendEscaped(std::string& out, std::u16string_view text)
{
    out.push_back('"');
    const std::string utf8 = Utf8FromUtf16(text);
    // Read as unsigned char so that bytes from 0x80 up do not count as control characters and
    // index the digits wrongly.
    for (unsigned char c : utf8) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                static constexpr char digits[] = "0123456789abcdef";
                out += "\\u00";
                out.push_back(digits[c >> 4]);
                out.push_back(digits[c & 15]);
            } else {
                out.push_back(static_cast<char>(c));
            }
        }
    }
    out.push_back('"');
}

void appendInteger(std::string& out, std::int64_t value)
{
    // The longest int64 text, that of the lowest value, has 20 characters, so to_chars always has
    // room. It writes no terminator, hence the append up to r.ptr.
    char buffer[32];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, r.ptr);
}

// The counterpart of wireValueOf: what it writes must be readable there.
void appendValue(std::string& out, const WireValue& v)
{
    // Leaves the object open, so that the caller can add "value" or "handle" before the closing
    // brace.
    auto typed = [&](const char* name) {
        out += "{\"vt\":\"";
        out += name;
        out += "\"";
    };
    // Tested before the switch, since vt is VT_DISPATCH here too and the options would be written
    // as a handle.
    if (v.isOptions) {
        typed("options");
        out += ",\"value\":{";
        bool first = true;
        for (const auto& m : v.options) {
            if (!first)
                out.push_back(',');
            first = false;
            appendEscaped(out, m.first);
            out.push_back(':');
            appendValue(out, m.second);
        }
        // Closes the object of options and then the value around it.
        out += "}}";
        return;
    }
    switch (v.vt) {
    case VT_NULL: typed("null"); break;
    case VT_I2: typed("i2"); out += ",\"value\":"; appendInteger(out, v.integer); break;
    case VT_I4: typed("i4"); out += ",\"value\":"; appendInteger(out, v.integer); break;
    case VT_ERROR: typed("error"); out += ",\"value\":"; appendInteger(out, v.integer); break;
    case VT_R8: {
        typed("r8");
        out += ",\"value\":";
        char buffer[64];
        // Without a precision, to_chars gives the shortest text that reads back as the same
        // double, such as 0.1, and takes no account of the locale.
        const auto r = std::to_chars(buffer, buffer + sizeof buffer, v.real);
        out.append(buffer, r.ptr);
        break;
    }
    case VT_BOOL: typed("bool"); out += v.boolean ? ",\"value\":true" : ",\"value\":false"; break;
    case VT_BSTR: typed("bstr"); out += ",\"value\":"; appendEscaped(out, v.text); break;
    case VT_DISPATCH: typed("dispatch"); out += ",\"handle\":"; appendInteger(out, v.integer); break;
    // VT_EMPTY comes here and is written without a "value" member.
    default: typed("empty"); break;
    }
    out.push_back('}');
}

const char* kindName(AutomationRequest::Kind kind)
{
    switch (kind) {
    case AutomationRequest::Kind::Create: return "create";
    case AutomationRequest::Kind::Release: return "release";
    case AutomationRequest::Kind::Get: return "get";
    case AutomationRequest::Kind::Put: return "put";
    default: return "method";
    }
}

} // namespace

// Checks run from the outside in: length, JSON, id, kind, then what the kind needs. The first
// failure sets the error and ends the decoding.
std::optional<AutomationRequest> decodeAutomationRequest(std::string_view line, std::string* error, std::int64_t* id)
{
    std::string ignored;
    // Gives the code below one string to write to, whether or not the caller asked for the reason.
    std::string& why = error ? *error : ignored;
    why.clear();
    if (id)
        *id = 0;
    // Before parsing, so an overlong line costs no work or memory for a tree.
    if (line.size() > maxAutomationLine) {
        why = "request too long";
        return std::nullopt;
    }
    Json json;
    JsonReader reader(line);
    if (!reader.document(json)) {
        why = "bad JSON: " + reader.error();
        return std::nullopt;
    }
    if (json.type != Json::Type::Object) {
        why = "a request is an object";
        return std::nullopt;
    }
    AutomationRequest request;
    // Read before the other members, so that an error found later can still be answered under the
    // request's id; the caller sees 0 only if no id could be read.
    if (!integerOf(json.member(u"id"), request.id)) {
        why = "a request needs a numeric \"id\"";
        return std::nullopt;
    }
    if (id)
        *id = request.id;
    const Json* kind = json.member(u"kind");
    if (!kind || kind->type != Json::Type::String) {
        why = "a request needs \"kind\"";
        return std::nullopt;
    }
    using Kind = AutomationRequest::Kind;
    static const std::map<std::u16string, Kind> kinds { { u"create", Kind::Create }, { u"release", Kind::Release },
        { u"get", Kind::Get }, { u"put", Kind::Put }, { u"method", Kind::Method } };
    const auto found = kinds.find(kind->text);
    if (found == kinds.end()) {
        why = "unknown request kind";
        return std::nullopt;
    }
    request.kind = found->second;
    // A create request has no object yet, so it returns before "obj" is asked for.
    if (request.kind == Kind::Create) {
        const Json* name = json.member(u"class");
        if (!name || name->type != Json::Type::String || name->text.empty()) {
            why = "create needs \"class\"";
            return std::nullopt;
        }
        request.className = name->text;
        return request;
    }
    // Handles start at 1 here; 0 is refused along with negative numbers.
    if (!integerOf(json.member(u"obj"), request.object) || request.object <= 0) {
        why = "a request needs an object handle \"obj\"";
        return std::nullopt;
    }
    if (request.kind == Kind::Release)
        return request;
    const Json* member = json.member(u"member");
    std::int64_t memberId = 0;
    // A member is named by text or by number. An empty name matches neither branch and is refused,
    // and so is a missing member, because integerOf accepts null.
    if (member && member->type == Json::Type::String && !member->text.empty()) {
        request.memberName = member->text;
    } else if (integerOf(member, memberId) && memberId >= INT32_MIN && memberId <= INT32_MAX) {
        // Tells later code to use memberId, since the name stays empty in this case.
        request.memberById = true;
        request.memberId = static_cast<DISPID>(memberId);
    } else {
        why = "a request needs \"member\"";
        return std::nullopt;
    }
    // Optional: leaving "args" out means the same as an empty list.
    if (const Json* args = json.member(u"args")) {
        if (args->type != Json::Type::Array || args->items.size() > 8) {
            why = "\"args\" must be a list of at most 8 values";
            return std::nullopt;
        }
        for (const Json& item : args->items) {
            WireValue value;
            // Passes why on, so the reason reported is the one for the value that failed.
            if (!wireValueOf(item, value, why, 0))
                return std::nullopt;
            request.args.push_back(std::move(value));
        }
    }
    // This also catches a put without "args", which has a count of 0.
    if (request.kind == Kind::Put && request.args.size() != 1) {
        why = "put takes one value";
        return std::nullopt;
    }
    return request;
}

// Gives for example {"id":7,"hr":0} and a newline. A null result or an empty description leaves
// out its member, which decodeAutomationReply reads as absent.
std::string encodeAutomationReply(std::int64_t id, HRESULT hr, const WireValue* result, std::u16string_view description)
{
    std::string out = "{\"id\":";
    appendInteger(out, id);
    out += ",\"hr\":";
    appendInteger(out, hr);
    if (result) {
        out += ",\"result\":";
        appendValue(out, *result);
    }
    if (!description.empty()) {
        out += ",\"description\":";
        appendEscaped(out, description);
    }
    // The newline ends the message. It is the only one in the line, because newlines inside text
    // are escaped.
    out += "}\n";
    return out;
}

// Writes only the members that decodeAutomationRequest reads for the kind: a class for create, a
// handle for release, and handle, member and arguments for the rest.
std::string encodeAutomationRequest(const AutomationRequest& request)
{
    std::string out = "{\"id\":";
    appendInteger(out, request.id);
    out += ",\"kind\":\"";
    out += kindName(request.kind);
    out += "\"";
    if (request.kind == AutomationRequest::Kind::Create) {
        out += ",\"class\":";
        appendEscaped(out, request.className);
    } else {
        out += ",\"obj\":";
        appendInteger(out, request.object);
        if (request.kind != AutomationRequest::Kind::Release) {
            out += ",\"member\":";
            // A number goes out without quotes and a name with them; the decoder tells the two
            // apart by that alone.
            if (request.memberById)
                appendInteger(out, request.memberId);
            else
                appendEscaped(out, request.memberName);
            out += ",\"args\":[";
            for (std::size_t i = 0; i < request.args.size(); ++i) {
                if (i)
                    out.push_back(',');
                appendValue(out, request.args[i]);
            }
            out += "]";
        }
    }
    out += "}\n";
    return out;
}

// Stricter on structure than on extras: a missing id or hr or a bad result gives nullopt, and no
// reason is passed on.
std::optional<AutomationReply> decodeAutomationReply(std::string_view line)
{
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.remove_suffix(1);
    Json json;
    JsonReader reader(line);
    if (!reader.document(json) || json.type != Json::Type::Object)
        return std::nullopt;
    AutomationReply reply;
    std::int64_t hr = 0;
    if (!integerOf(json.member(u"id"), reply.id) || !integerOf(json.member(u"hr"), hr))
        return std::nullopt;
    reply.hr = static_cast<HRESULT>(hr);
    if (const Json* result = json.member(u"result")) {
        std::string error;
        if (!wireValueOf(*result, reply.result, error, 0))
            return std::nullopt;
        // Separates a reply without a result from one whose result is an empty value.
        reply.hasResult = true;
    }
    if (const Json* description = json.member(u"description")) {
        // A description of another type is passed over, so the reply itself still counts.
        if (description->type == Json::Type::String)
            reply.description = description->text;
    }
    return reply;
}

} // namespace platform::com
