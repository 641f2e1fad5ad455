/*
 * Turns JSON text into a tree of tagged values and back, and offers a pull reader on the same
 * tokenizer. The tokenizer takes one character at a time and hands each token to a handler as an
 * event: the tree builder fills values from these events, while the reader queues them for its
 * caller. A number ends only at the character after it, so both users of the tokenizer feed one
 * closing NUL when the text runs out. The first error sticks in the tokenizer; parseJson reports
 * it as false and the reader as an empty queue. The writer walks the tree recursively and gives
 * finite numbers a text that reads back to the same value.
 */
#include "vork/value/json.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace vork {

JsonParserException::JsonParserException(const std::string& message, int status, int line, int column)
    : std::runtime_error(message)
    , status_(status)
    , line_(line)
    , column_(column)
{
}

// ---------------------------------------------------------------------------------------------
// JsonValue

JsonValue::JsonValue(Kind kind)
{
    // The payload is a union that copies and moves take over whole, so it is given a value even
    // for the kinds that never read it.
    payload_.number = 0;
    switch (kind) {
    case Null:
        kind_ = Null;
        break;
    case Bool:
        setBool(false);
        break;
    case Number:
        setNumber(0);
        break;
    case String:
        setString();
        break;
    case Array:
        setArray();
        break;
    case Object:
        setObject();
        break;
    // Undefined cannot be asked for by kind; it ends up here and throws.
    default:
        throw JsnUnhandledType();
    }
}

JsonValue::JsonValue(double number) noexcept
    : kind_(Number)
{
    payload_.number = number;
}

JsonValue::JsonValue(bool flag) noexcept
    : kind_(Bool)
{
    // Zeroes the wider number first, since the flag alone may not cover the whole union.
    payload_.number = 0;
    payload_.flag = flag;
}

JsonValue::JsonValue(std::string text)
{
    payload_.number = 0;
    setString() = std::move(text);
}

JsonValue::JsonValue(const JsonObject& object)
{
    payload_.number = 0;
    setObject() = object;
}

// Reuses the assignment, which makes deep copies of strings, arrays and objects; the payload is
// set before it because the assignment may run reset on this object.
JsonValue::JsonValue(const JsonValue& other)
    : sourceOffset(other.sourceOffset)
{
    payload_.number = 0;
    *this = other;
}

JsonValue::JsonValue(JsonValue&& other) noexcept
    : sourceOffset(other.sourceOffset)
    , kind_(other.kind_)
    , payload_(other.payload_)
{
    // The allocation now belongs to this value. The source becomes Undefined so that its
    // destructor deletes nothing.
    other.kind_ = Undefined;
    other.payload_.number = 0;
}

JsonValue& JsonValue::operator=(const JsonValue& other)
{
    // Without this test, self-assignment would free the text or container before copying from it.
    if (this == &other)
        return *this;
    switch (other.kind_) {
    case String:
        setString() = *other.payload_.text;
        break;
    case Array:
        setArray() = *other.payload_.array;
        break;
    case Object:
        setObject() = *other.payload_.object;
        break;
    default:
        // Undefined, Null, Bool and Number own no memory, so the kind and the raw payload can be
        // copied after the old value is released.
        reset();
        kind_ = other.kind_;
        payload_ = other.payload_;
        break;
    }
    sourceOffset = other.sourceOffset;
    return *this;
}

JsonValue& JsonValue::operator=(JsonValue&& other) noexcept
{
    if (this != &other) {
        // Frees the old value before taking over the pointer; the test above keeps a self-move
        // from deleting its own payload.
        reset();
        kind_ = other.kind_;
        payload_ = other.payload_;
        sourceOffset = other.sourceOffset;
        other.kind_ = Undefined;
        other.payload_.number = 0;
    }
    return *this;
}

JsonValue::~JsonValue()
{
    reset();
}

// Frees what the kind says is owned and leaves the value Undefined, so a second call does nothing.
// Deleting an array or object destroys its children through their own destructors, one level of
// recursion per level of nesting. sourceOffset is left alone.
void JsonValue::reset() noexcept
{
    switch (kind_) {
    case String:
        delete payload_.text;
        break;
    case Array:
        delete payload_.array;
        break;
    case Object:
        delete payload_.object;
        break;
    default:
        break;
    }
    kind_ = Undefined;
    payload_.number = 0;
}

std::string& JsonValue::setString()
{
    // Allocated before reset, so that if new throws the old value is still whole. setArray and
    // setObject keep the same order.
    auto* text = new std::string();
    reset();
    kind_ = String;
    payload_.text = text;
    return *text;
}

JsonArray& JsonValue::setArray()
{
    auto* array = new JsonArray();
    reset();
    kind_ = Array;
    payload_.array = array;
    return *array;
}

JsonObject& JsonValue::setObject()
{
    auto* object = new JsonObject();
    reset();
    kind_ = Object;
    payload_.object = object;
    return *object;
}

// The payload stays at the zero that reset wrote.
void JsonValue::setNull() noexcept
{
    reset();
    kind_ = Null;
}

void JsonValue::setBool(bool flag) noexcept
{
    reset();
    kind_ = Bool;
    payload_.flag = flag;
}

void JsonValue::setNumber(double number) noexcept
{
    reset();
    kind_ = Number;
    payload_.number = number;
}

// Like the other typed accessors, this never converts: a value of another kind throws
// JsnInvalidType, so callers test kind() first where the kind is in doubt.
JsonObject& JsonValue::asObject()
{
    if (kind_ != Object)
        throw JsnInvalidType();
    return *payload_.object;
}

const JsonObject& JsonValue::asObject() const
{
    if (kind_ != Object)
        throw JsnInvalidType();
    return *payload_.object;
}

bool JsonValue::boolValue() const
{
    if (kind_ != Bool)
        throw JsnInvalidType();
    return payload_.flag;
}

double JsonValue::number() const
{
    if (kind_ != Number)
        throw JsnInvalidType();
    return payload_.number;
}

const std::string& JsonValue::string() const
{
    if (kind_ != String)
        throw JsnInvalidType();
    return *payload_.text;
}

const JsonArray& JsonValue::array() const
{
    if (kind_ != Array)
        throw JsnInvalidType();
    return *payload_.array;
}

JsonArray& JsonValue::array()
{
    if (kind_ != Array)
        throw JsnInvalidType();
    return *payload_.array;
}

namespace {

// "%.f" for a number without fraction, else "%f"; always in the C locale.
std::string numberText(double value)
{
    // modf splits off the fraction only to choose the format: 3 becomes "3" and 2.5 becomes
    // "2.500000".
    double whole;
    const bool integral = std::modf(value, &whole) == 0.0;
    // The longest finite double in fixed form needs a sign, 309 digits, a point and six decimals,
    // 317 characters in all, so 400 hold any of them.
    char buffer[400];
    auto result
        = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, integral ? 0 : 6);
    if (result.ec != std::errc())
        return "0";
    return std::string(buffer, result.ptr);
}

} // namespace

// A plain text for any kind, not JSON: strings come without quotes or escapes, and arrays and
// objects give only the name of their kind. The writer uses it just for Null and Bool, where both
// forms agree.
std::string JsonValue::asText() const
{
    switch (kind_) {
    case Undefined:
        return {};
    case Null:
        return "null";
    case Bool:
        return payload_.flag ? "true" : "false";
    case Number:
        return numberText(payload_.number);
    case String:
        return *payload_.text;
    case Array:
        return "array";
    case Object:
        return "object";
    }
    throw JsnUnhandledType();
}

// ---------------------------------------------------------------------------------------------
// JsonObject

JsonValue& JsonObject::operator[](std::string_view name)
{
    // Looking up a missing name adds it as a Null member, so a lookup that must not change the
    // object goes through find.
    if (JsonValue* found = find(name))
        return *found;
    return append(std::string(name), JsonValue(JsonValue::Null));
}

// Does not look for an existing member of the same name; find returns the first one, so a later
// duplicate is hidden from it.
JsonValue& JsonObject::append(std::string name, JsonValue value)
{
    members_.push_back(Member { std::move(name), std::move(value) });
    return members_.back().value;
}

JsonValue* JsonObject::find(std::string_view name)
{
    for (auto& member : members_)
        if (member.name == name)
            return &member.value;
    return nullptr;
}

const JsonValue* JsonObject::find(std::string_view name) const
{
    // The cast is sound because the other overload changes nothing; the result is const again on
    // return.
    return const_cast<JsonObject*>(this)->find(name);
}

// ---------------------------------------------------------------------------------------------
// Tokenizer

enum class JsonTokenizer::State : std::uint8_t {
    // Awaits a value, or the ']' of an empty array.
    Value,
    // Awaits a quoted or bare key, or the '}' of an object.
    Key,
    AfterKey,
    // A value has just ended: a comma or a closing bracket may follow, or the end of the text at
    // depth 0.
    AfterValue,
    String,
    Escape,
    Unicode,
    KeyUnquoted,
    // The Num states track how far a number has come, so that each one knows which characters may
    // follow and whether the number may end there.
    NumMinus,
    NumZero,
    NumInt,
    NumFrac,
    NumExpStart,
    NumExpSign,
    NumExp,
    NumHex,
    Literal,
};

namespace {

// levels_ keeps one bit per open bracket and is shifted as a 64-bit number, so a larger limit
// would need a wider store. The limit also bounds the recursion of JsonReader::skipValue.
constexpr int kMaxDepth = 64;

// Progress through a comment, kept apart from the tokenizer's state so that comments may stand
// between any two tokens. Slash means one '/' seen whose meaning depends on the next character;
// BlockStar means a '*' that may begin the closing mark.
enum Comment { NoComment, Slash, LineComment, BlockComment, BlockStar };

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isHexDigit(char c)
{
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Callers check isHexDigit first; the 0 for other characters is not an error sign.
int hexValue(char c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 0;
}

// Writes a code point as one to four UTF-8 bytes. U+20AC, for example, falls in the three-byte
// range: 0xE0 | 2, 0x80 | 0x02 and 0x80 | 0x2C give E2 82 AC. Lone surrogates must be replaced
// before this call, as appendUnit does.
void appendUtf8(std::string& out, std::uint32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

constexpr std::uint32_t kReplacement = 0xFFFD;

} // namespace

JsonTokenizer::JsonTokenizer(JsonEventHandler& handler)
    : handler_(handler)
    , state_(State::Value)
    , stringReturn_(State::AfterValue)
{
}

// Stores the status as well as returning it; from then on feed returns this same status and
// ignores its input.
int JsonTokenizer::fail(int status)
{
    status_ = status;
    return status;
}

int JsonTokenizer::emit(JsonToken token, JsonScalar scalar)
{
    const bool hasText = token == JsonToken::Key || token == JsonToken::Value;
    // Keys and scalars are reported at the offset of their first character (the opening quote for
    // strings), brackets at the character being fed. The text is a view of token_, which the next
    // token overwrites, so a handler must copy what it keeps.
    const std::int64_t offset = hasText ? tokenStart_ : position_;
    if (handler_.onJsonEvent(token, scalar, hasText ? std::string_view(token_) : std::string_view(), offset)
        != 0)
        return fail(JsonHandlerFailed);
    return JsonOk;
}

int JsonTokenizer::feed(char c)
{
    if (status_ != JsonOk)
        return status_;
    int result = JsonOk;
    // Inside quoted text a slash is an ordinary character, so the comment filter is bypassed and
    // "a//b" stays whole.
    const bool inText = state_ == State::String || state_ == State::Escape || state_ == State::Unicode;
    if (inText) {
        result = step(c);
    } else {
        switch (comment_) {
        case LineComment:
            if (c == '\r' || c == '\n') {
                comment_ = NoComment;
                result = step(' ');
            } else if (c == '\0') {
                // A line comment may run to the end of the text. The blank closes whatever stood
                // before it, then the closing NUL is passed on as usual.
                comment_ = NoComment;
                result = step(' ');
                if (result == JsonOk)
                    result = step(c);
            }
            break;
        case BlockComment:
            if (c == '*')
                comment_ = BlockStar;
            break;
        case BlockStar:
            if (c == '/') {
                comment_ = NoComment;
                result = step(' ');
            } else if (c != '*') {
                comment_ = BlockComment;
            }
            break;
        case Slash:
            if (c == '/') {
                comment_ = LineComment;
            } else if (c == '*') {
                comment_ = BlockComment;
            } else {
                comment_ = NoComment;
                // The slash began no comment, so it goes to the state machine after all, where no
                // state accepts it.
                result = step('/');
                if (result == JsonOk)
                    result = step(c);
            }
            break;
        default:
            if (c == '/')
                comment_ = Slash;
            else
                result = step(c);
            break;
        }
    }
    // Advanced only after the step, since emit and tokenStart_ use position_ as the offset of the
    // current character.
    ++position_;
    return result;
}

int JsonTokenizer::step(char c)
{
    switch (state_) {
    case State::Value:
        return expectValue(c);
    case State::Key:
        return expectKey(c);
    case State::AfterKey:
        if (isBlank(c))
            return JsonOk;
        if (c == ':') {
            state_ = State::Value;
            afterComma_ = false;
            return JsonOk;
        }
        return fail(JsonUnexpectedChar);
    case State::AfterValue:
        return afterValue(c);
    case State::String:
    case State::Escape:
    case State::Unicode:
        return stringChar(c);
    case State::KeyUnquoted:
        if (isLetter(c) || isDigit(c) || c == '_') {
            token_ += c;
            return JsonOk;
        }
        if (c == ':' || isBlank(c)) {
            // A colon right after a bare key has already been consumed, so AfterKey is skipped;
            // after a blank the colon is still to come.
            state_ = c == ':' ? State::Value : State::AfterKey;
            afterComma_ = false;
            return emit(JsonToken::Key);
        }
        return fail(JsonUnexpectedChar);
    case State::Literal:
        // literal_ points at the letters still expected. A text cut short, such as tru, fails here
        // when the closing NUL arrives.
        if (c != *literal_)
            return fail(JsonBadLiteral);
        token_ += c;
        // The literal is reported at its last letter without waiting for a separator; in truex the
        // x is then refused by afterValue.
        if (*++literal_ == '\0') {
            state_ = State::AfterValue;
            const JsonScalar kind = token_[0] == 't'
                ? JsonScalar::True
                : (token_[0] == 'f' ? JsonScalar::False : JsonScalar::Null);
            return emit(JsonToken::Value, kind);
        }
        return JsonOk;
    default:
        return number(c);
    }
}

int JsonTokenizer::expectValue(char c)
{
    if (isBlank(c))
        return JsonOk;
    tokenStart_ = position_;
    token_.clear();
    switch (c) {
    case '"':
        state_ = State::String;
        stringReturn_ = State::AfterValue;
        return JsonOk;
    case '-':
        token_ += c;
        state_ = State::NumMinus;
        return JsonOk;
    case '0':
        token_ += c;
        state_ = State::NumZero;
        return JsonOk;
    case '[':
    case '{': {
        if (depth_ >= kMaxDepth)
            return fail(JsonTooDeep);
        const bool object = c == '{';
        // The bit at index depth_ tells whether the new level is an object (1) or an array (0).
        // After [{ bit 0 is clear and bit 1 is set, so at depth 2 the closing bracket is checked
        // against bit 1. A bit left from an earlier sibling is overwritten here.
        if (object)
            levels_ |= std::uint64_t(1) << depth_;
        else
            levels_ &= ~(std::uint64_t(1) << depth_);
        ++depth_;
        state_ = object ? State::Key : State::Value;
        // Must be cleared, or the inner ] of [1,[]] would be taken for one that follows a comma.
        afterComma_ = false;
        return emit(object ? JsonToken::BeginObject : JsonToken::BeginArray);
    }
    case ']':
        // Reached for [] only. A ] after an element is handled by afterValue, and one after a
        // comma is refused, as in [1,].
        if (afterComma_ || depth_ == 0 || ((levels_ >> (depth_ - 1)) & 1))
            return fail(JsonUnexpectedChar);
        --depth_;
        state_ = State::AfterValue;
        return emit(JsonToken::EndArray);
    case 't':
        // The first letter is stored in token_ below, so only the rest is left to match.
        literal_ = "rue";
        break;
    case 'f':
        literal_ = "alse";
        break;
    case 'n':
        literal_ = "ull";
        break;
    default:
        if (c >= '1' && c <= '9') {
            token_ += c;
            state_ = State::NumInt;
            return JsonOk;
        }
        return fail(JsonUnexpectedChar);
    }
    token_ += c;
    state_ = State::Literal;
    return JsonOk;
}

int JsonTokenizer::expectKey(char c)
{
    if (isBlank(c))
        return JsonOk;
    tokenStart_ = position_;
    token_.clear();
    if (c == '}') {
        if (depth_ == 0 || !((levels_ >> (depth_ - 1)) & 1))
            return fail(JsonUnexpectedChar);
        --depth_;
        state_ = State::AfterValue;
        return emit(JsonToken::EndObject);
    }
    if (c == '"') {
        state_ = State::String;
        // Keys and string values share the same string states; stringReturn_ remembers which of
        // the two the closing quote ends.
        stringReturn_ = State::AfterKey;
        return JsonOk;
    }
    if (isLetter(c) || c == '_') {
        token_ += c;
        state_ = State::KeyUnquoted;
        return JsonOk;
    }
    return fail(JsonUnexpectedChar);
}

int JsonTokenizer::afterValue(char c)
{
    // The closing NUL counts as a blank here, which is what lets a finished text end without an
    // error.
    if (isBlank(c) || c == '\0')
        return JsonOk;
    const bool inArray = depth_ > 0 && !((levels_ >> (depth_ - 1)) & 1);
    const bool inObject = depth_ > 0 && !inArray;
    switch (c) {
    case ',':
        state_ = inArray ? State::Value : State::Key;
        afterComma_ = true;
        return JsonOk;
    case ']':
        if (!inArray)
            return fail(JsonUnexpectedChar);
        --depth_;
        // The state stays AfterValue, because the closed container is itself a value of the level
        // above.
        return emit(JsonToken::EndArray);
    case '}':
        if (!inObject)
            return fail(JsonUnexpectedChar);
        --depth_;
        return emit(JsonToken::EndObject);
    default:
        return fail(JsonUnexpectedChar);
    }
}

// A high surrogate that no low one followed becomes U+FFFD. This must run before anything else is
// added to token_, or the replacement would land in the wrong place.
void JsonTokenizer::flushSurrogate()
{
    if (highSurrogate_) {
        appendUtf8(token_, kReplacement);
        highSurrogate_ = 0;
    }
}

void JsonTokenizer::appendUnit(std::uint32_t unit)
{
    if (unit >= 0xD800 && unit <= 0xDBFF) {
        // A second high surrogate in a row gives up the one still waiting.
        flushSurrogate();
        highSurrogate_ = static_cast<std::uint16_t>(unit);
    } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
        if (highSurrogate_) {
            appendUtf8(token_, 0x10000 + ((std::uint32_t(highSurrogate_) - 0xD800) << 10) + (unit - 0xDC00));
            highSurrogate_ = 0;
        } else {
            appendUtf8(token_, kReplacement);
        }
    } else {
        flushSurrogate();
        appendUtf8(token_, unit);
    }
}

int JsonTokenizer::stringChar(char c)
{
    if (state_ == State::Unicode) {
        if (!isHexDigit(c))
            return fail(JsonBadEscape); // \u takes exactly four hex digits
        escapeValue_ = static_cast<std::uint16_t>(escapeValue_ * 16 + hexValue(c));
        if (++escapeCount_ == 4) {
            appendUnit(escapeValue_);
            state_ = State::String;
        }
        return JsonOk;
    }
    if (state_ == State::Escape) {
        state_ = State::String;
        char decoded;
        switch (c) {
        case '"':
        case '/':
        case '\\':
            decoded = c;
            break;
        case 'b':
            decoded = '\b';
            break;
        case 'f':
            decoded = '\f';
            break;
        case 'n':
            decoded = '\n';
            break;
        case 'r':
            decoded = '\r';
            break;
        case 't':
            decoded = '\t';
            break;
        case 'u':
            state_ = State::Unicode;
            escapeCount_ = 0;
            escapeValue_ = 0;
            return JsonOk;
        default:
            return fail(JsonBadEscape);
        }
        flushSurrogate();
        token_ += decoded;
        return JsonOk;
    }
    if (c == '\\') {
        state_ = State::Escape;
        return JsonOk;
    }
    // Any plain character or the closing quote ends the wait for a low half; at the quote this
    // must happen before the token is emitted.
    flushSurrogate();
    if (c == '"') {
        state_ = stringReturn_;
        if (stringReturn_ == State::AfterKey)
            return emit(JsonToken::Key);
        return emit(JsonToken::Value, JsonScalar::String);
    }
    // Other bytes are taken as they come, raw line breaks and UTF-8 sequences included.
    token_ += c;
    return JsonOk;
}

int JsonTokenizer::number(char c)
{
    switch (state_) {
    case State::NumMinus:
        if (!isDigit(c))
            return fail(JsonUnexpectedChar);
        token_ += c;
        state_ = c == '0' ? State::NumZero : State::NumInt;
        return JsonOk;
    case State::NumZero:
        if (c == '.' || c == 'x') {
            token_ += c;
            state_ = c == '.' ? State::NumFrac : State::NumHex;
            return JsonOk;
        }
        if (c == 'e' || c == 'E') {
            token_ += c;
            state_ = State::NumExpStart;
            return JsonOk;
        }
        // A digit after a leading zero ends the number as 0 and is then refused by afterValue, so
        // 01 is an error.
        return endNumber(c);
    case State::NumInt:
        // An exponent may follow the digits directly, as in standard JSON and in the numbers the
        // writers of this library make (1e-07, 1e+20).
        if (isDigit(c) || c == '.' || c == 'e' || c == 'E') {
            token_ += c;
            if (c == '.')
                state_ = State::NumFrac;
            else if (!isDigit(c))
                state_ = State::NumExpStart;
            return JsonOk;
        }
        return endNumber(c);
    case State::NumFrac:
        if (isDigit(c) || c == 'e' || c == 'E') {
            token_ += c;
            if (!isDigit(c))
                state_ = State::NumExpStart;
            return JsonOk;
        }
        return endNumber(c);
    case State::NumExpStart:
        if (!isDigit(c) && c != '+' && c != '-')
            return fail(JsonUnexpectedChar);
        token_ += c;
        state_ = isDigit(c) ? State::NumExp : State::NumExpSign;
        return JsonOk;
    case State::NumExpSign: // at least one digit after the sign
        if (!isDigit(c))
            return fail(JsonUnexpectedChar);
        token_ += c;
        state_ = State::NumExp;
        return JsonOk;
    case State::NumExp:
        if (isDigit(c)) {
            token_ += c;
            return JsonOk;
        }
        return endNumber(c);
    case State::NumHex:
        if (isHexDigit(c)) {
            token_ += c;
            return JsonOk;
        }
        return endNumber(c);
    default:
        return fail(JsonUnexpectedChar);
    }
}

int JsonTokenizer::endNumber(char c)
{
    // Set before afterValue runs, since a comma there moves the state on to the next key or
    // element. The character that ended the number still has to be handled: the ] in [12] first
    // yields the value 12 and then the end of the array, two events from one character.
    state_ = State::AfterValue;
    if (int result = emit(JsonToken::Value, JsonScalar::Number))
        return result;
    return afterValue(c);
}

// Stops at the first error. JsonOk alone does not mean a complete text: {"a":1 ends without an
// error but with one level still open, so callers that need a whole document also check depthLeft.
int parseJsonInto(std::string_view text, JsonEventHandler& handler, int* depthLeft)
{
    JsonTokenizer tokenizer(handler);
    int result = JsonOk;
    for (char c : text)
        if ((result = tokenizer.feed(c)) != JsonOk)
            break;
    if (result == JsonOk)
        result = tokenizer.feed('\0');
    if (depthLeft)
        *depthLeft = tokenizer.depth();
    return result;
}

// ---------------------------------------------------------------------------------------------
// Numbers

bool readJsonDouble(std::string_view text, double& value)
{
    // Set first so that a refused text leaves 0, which numberFromText relies on.
    value = 0;
    bool negative = false;
    // The sign is taken off by hand because it stands before the 0x prefix, which from_chars does
    // not accept in hex.
    if (!text.empty() && text.front() == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    const bool hex = text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    if (hex)
        text.remove_prefix(2);
    // from_chars would take a second minus itself, and --5 would pass as 5.
    if (text.empty() || text.front() == '-' || text.front() == '+')
        return false;
    const char* end = text.data() + text.size();
    double magnitude = 0;
    const auto result = std::from_chars(
        text.data(), end, magnitude, hex ? std::chars_format::hex : std::chars_format::general);
    // The whole text must be a number. The test also holds for out-of-range results, where ptr
    // still points past the digits.
    if (result.ptr != end)
        return false;
    if (result.ec == std::errc::result_out_of_range) {
        // from_chars tells overflow and underflow apart no further: the C conversion gives an
        // infinity beyond the range and zero (or the nearest subnormal) below it
        static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
        // strtod_l needs a terminated string, and the 0x put back so that it reads hex.
        const std::string copy(hex ? std::string("0x").append(text) : std::string(text));
        magnitude = strtod_l(copy.c_str(), nullptr, cLocale);
    } else if (result.ec != std::errc()) {
        return false;
    }
    value = negative ? -magnitude : magnitude;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Tree parser and writer

namespace {

double numberFromText(std::string_view text)
{
    double value = 0;
    readJsonDouble(text, value);
    return value;
}

// Builds the tree through a stack of pointers to the values being filled, the innermost on top. A
// key pushes its member's value, an array element pushes itself, and the end of the value pops it.
// A container grows only while it is on top, when no pointer to its children is on the stack, so
// growth leaves none dangling.
class TreeBuilder : public JsonEventHandler
{
public:
    TreeBuilder() { stack_.push_back(&root); }

    int onJsonEvent(JsonToken token, JsonScalar scalar, std::string_view text, std::int64_t offset) override
    {
        // The root has been completed and popped; any further token is refused, which the
        // tokenizer reports as JsonHandlerFailed.
        if (stack_.empty())
            return 1;
        switch (token) {
        case JsonToken::BeginObject:
            enter(offset).setObject();
            return 0;
        case JsonToken::BeginArray:
            enter(offset).setArray();
            return 0;
        case JsonToken::EndObject:
        case JsonToken::EndArray:
            stack_.pop_back();
            return 0;
        case JsonToken::Key:
            if (stack_.back()->kind() != JsonValue::Object)
                return 1;
            stack_.push_back(&stack_.back()->asObject()[text]);
            return 0;
        case JsonToken::Value: {
            JsonValue& target = enter(offset);
            switch (scalar) {
            case JsonScalar::String:
                target.setString() = text;
                break;
            case JsonScalar::Number:
                target.setNumber(numberFromText(text));
                break;
            case JsonScalar::True:
            case JsonScalar::False:
                target.setBool(scalar == JsonScalar::True);
                break;
            case JsonScalar::Null:
                target.setNull();
                break;
            default:
                throw JsnUnhandledValueType();
            }
            stack_.pop_back();
            return 0;
        }
        default:
            return 1;
        }
    }

    JsonValue root { JsonValue::Null };

private:
    // The value an event fills: a new element when the top is an array, else the top itself.
    JsonValue& enter(std::int64_t offset)
    {
        JsonValue* top = stack_.back();
        if (top->kind() == JsonValue::Array) {
            JsonArray& array = top->array();
            array.emplace_back(JsonValue::Null);
            array.back().sourceOffset = static_cast<std::int32_t>(offset);
            stack_.push_back(&array.back());
        }
        return *stack_.back();
    }

    // For {"a":[1]} it grows from root to the member a at the key, then to element 0 while the 1
    // is stored, and shrinks back step by step to empty at the last bracket.
    std::vector<JsonValue*> stack_;
};

void writeEscaped(std::string& out, const std::string& text)
{
    static const char digits[] = "0123456789abcdef";
    out += '"';
    for (char ch : text) {
        // Unsigned, so that bytes of UTF-8 sequences compare above 127 and pass through; as
        // negative chars they would count as control characters and index digits below zero.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"':
        case '\\':
            out += '\\';
            out += ch;
            break;
        case 8:
            out += "\\b";
            break;
        case 9:
            out += "\\t";
            break;
        case 10:
            out += "\\n";
            break;
        case 12:
            out += "\\f";
            break;
        case 13:
            out += "\\r";
            break;
        default:
            if (c < 32 || c == 127) {
                out += "\\u00";
                out += digits[c >> 4];
                out += digits[c & 15];
            } else {
                out += ch;
            }
            break;
        }
    }
    out += '"';
}

// The number as asText gives it when that reads back to the same value; otherwise (tiny values,
// more than six decimals) the shortest exact form with a fraction, which the tokenizer requires
// before an exponent. NaN and infinities have no JSON form and are written as null.
std::string writtenNumber(double value)
{
    if (!std::isfinite(value))
        return "null";
    std::string text = numberText(value);
    // 0.1 passes as "0.100000". 1e-7 gives "0.000000", which reads back as 0, so it goes on to the
    // exponent form and ends as "1.0e-07".
    if (numberFromText(text) == value)
        return text;
    // The shortest exact form of a double takes at most 24 characters, so 64 are ample.
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    text.assign(buffer, result.ptr);
    const auto e = text.find('e');
    if (text.find('.') == std::string::npos)
        text.insert(e, ".0");
    return text;
}

void writeValue(std::string& out, const JsonValue& value);

void writeObject(std::string& out, const JsonObject& object)
{
    out += '{';
    bool first = true;
    for (const auto& member : object) {
        if (!first)
            out += ',';
        first = false;
        writeEscaped(out, member.name);
        out += ':';
        writeValue(out, member.value);
    }
    out += '}';
}

void writeValue(std::string& out, const JsonValue& value)
{
    switch (value.kind()) {
    case JsonValue::Null:
    case JsonValue::Bool:
        out += value.asText();
        break;
    case JsonValue::Number:
        out += writtenNumber(value.number());
        break;
    case JsonValue::String:
        writeEscaped(out, value.string());
        break;
    case JsonValue::Array: {
        out += '[';
        bool first = true;
        for (const auto& element : value.array()) {
            if (!first)
                out += ',';
            first = false;
            writeValue(out, element);
        }
        out += ']';
        break;
    }
    case JsonValue::Object:
        writeObject(out, value.asObject());
        break;
    // An Undefined value, such as one that was moved from, has no JSON form and makes toJson
    // throw.
    default:
        throw JsnUnhandledType();
    }
}

} // namespace

// Accepts only a complete text whose root is an object. The tree is built aside and moved in at
// the end, so target keeps its old members when false is returned.
bool parseJson(JsonObject& target, std::string_view text)
{
    TreeBuilder builder;
    int depth = 0;
    const int result = parseJsonInto(text, builder, &depth);
    if (result != JsonOk || depth != 0 || builder.root.kind() != JsonValue::Object)
        return false;
    target = std::move(builder.root.asObject());
    return true;
}

std::string toJson(const JsonObject& object)
{
    std::string out;
    writeObject(out, object);
    return out;
}

// ---------------------------------------------------------------------------------------------
// Pull reader

int JsonReader::Collector::onJsonEvent(
    JsonToken token, JsonScalar scalar, std::string_view text, std::int64_t)
{
    // Queues the event, since one character can produce two. Spent items come back from the pool
    // with their string storage, so nodes are allocated only while the pool is empty.
    auto& items = reader->items_;
    auto& pool = reader->pool_;
    if (pool.empty()) {
        items.push_back(Item { token, scalar, std::string(text) });
    } else {
        items.splice(items.end(), pool, pool.begin());
        Item& item = items.back();
        item.token = token;
        item.scalar = scalar;
        item.text.assign(text);
    }
    return 0;
}

JsonReader::JsonReader(const char* begin, const char* end, bool throwOnError)
    : pos_(begin)
    , end_(end)
    , throw_(throwOnError)
    , tokenizer_(collector_)
{
    // Must be set before fill, whose events go through this pointer. It ties the collector to this
    // object's address, so a reader has to stay where it was built.
    collector_.reader = this;
    // Reads ahead to the first token, so token() is valid at once. Malformed text does not throw
    // here; the error shows when a token is expected.
    fill();
}

bool JsonReader::fill()
{
    // Feeds characters until at least one token is queued. False means the end of the text or an
    // error, and token() gives None for both.
    while (items_.empty()) {
        char c;
        if (pos_ != end_) {
            c = *pos_;
        } else if (!flushed_) {
            // The closing NUL is fed only once; it brings out a number that ends the text.
            flushed_ = true;
            c = '\0';
        } else {
            return false;
        }
        if (tokenizer_.feed(c) != JsonOk) {
            // Drops tokens queued by the failing character too: in 1x the x ends the number and is
            // then refused, so the 1 is never seen.
            pool_.splice(pool_.end(), items_);
            return false;
        }
        // Reached only after the character was accepted, so on an error line_ and column_ still
        // point at the one refused. The closing NUL does not move the position.
        if (pos_ != end_) {
            ++pos_;
            if (c == '\n') {
                ++line_;
                column_ = 0;
            } else if (c != '\r') {
                ++column_;
            }
        }
    }
    return true;
}

bool JsonReader::advance()
{
    // The spent item goes to the pool, where its text may be overwritten; a reference from text()
    // must not be used past this call.
    if (!items_.empty())
        pool_.splice(pool_.end(), items_, items_.begin());
    return fill();
}

JsonToken JsonReader::token() const
{
    return items_.empty() ? JsonToken::None : items_.front().token;
}

const std::string& JsonReader::text() const
{
    static const std::string empty;
    return items_.empty() ? empty : items_.front().text;
}

JsonScalar JsonReader::scalar() const
{
    return items_.empty() ? JsonScalar::None : items_.front().scalar;
}

bool JsonReader::accept(JsonToken kind)
{
    if (token() != kind)
        return false;
    // Copied before advance recycles the item that holds it.
    if (kind == JsonToken::Key)
        lastKey_ = items_.front().text;
    advance();
    return true;
}

bool JsonReader::fail(const char* message)
{
    error_ = message;
    // The status is the tokenizer's, so it is JsonOk when the text is well formed but the token is
    // not the one expected.
    if (throw_)
        throw JsonParserException(error_, tokenizer_.status(), line_, column_);
    return false;
}

bool JsonReader::expect(JsonToken kind)
{
    return accept(kind) || fail("expect: unexpected symbol");
}

// Skips one whole value of any kind, calling itself through skipObject and skipArray for nested
// ones. For {"a":[1]} it takes BeginObject, the key, BeginArray, the value, EndArray and
// EndObject.
bool JsonReader::skipValue()
{
    if (accept(JsonToken::BeginObject))
        return skipObject();
    if (accept(JsonToken::BeginArray))
        return skipArray();
    return expect(JsonToken::Value);
}

bool JsonReader::skipObject()
{
    while (accept(JsonToken::Key))
        if (!skipValue())
            return false;
    return expect(JsonToken::EndObject);
}

bool JsonReader::skipArray()
{
    while (!accept(JsonToken::EndArray)) {
        // An array cut short, such as [1, runs out of tokens and fails here.
        if (token() == JsonToken::None)
            return fail("expect: unexpected symbol");
        if (!skipValue())
            return false;
    }
    return true;
}

} // namespace vork
