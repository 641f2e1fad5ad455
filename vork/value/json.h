// JSON on byte text: a value tree, an event tokenizer that accepts comments, unquoted keys and
// hexadecimal numbers, a tree parser, a pull reader for hand-written readers and a compact writer.
// Text is handled as bytes; UTF-8 passes through unchanged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vork {

/// Base of the JSON value errors; what() is the class name.
class JsnException : public std::runtime_error
{
public:
    explicit JsnException(const char* name = "JsnException")
        : std::runtime_error(name)
    {
    }
};

/// A value kind outside the known ones reached a switch, or an undefined value reached the writer.
class JsnUnhandledType : public JsnException
{
public:
    JsnUnhandledType()
        : JsnException("JsnUnhandledType")
    {
    }
};

/// A value read as an object is not one.
class JsnInvalidType : public JsnException
{
public:
    JsnInvalidType()
        : JsnException("JsnInvalidType")
    {
    }
};

/// A tree builder received a scalar kind it does not know.
class JsnUnhandledValueType : public JsnException
{
public:
    JsnUnhandledValueType()
        : JsnException("JsnUnhandledValueType")
    {
    }
};

/// A parse failure of the pull reader, with the tokenizer status and the position (0-based line and
/// column) where it happened.
class JsonParserException : public std::runtime_error
{
public:
    JsonParserException(const std::string& message, int status, int line, int column);
    int status() const { return status_; }
    int line() const { return line_; }
    int column() const { return column_; }

private:
    int status_;
    int line_;
    int column_;
};

class JsonArray;
class JsonObject;

/// One JSON value. Strings, arrays and objects are owned and copied deeply.
class JsonValue
{
public:
    enum Kind : std::int32_t {
        Undefined = 0,
        Null = 1,
        Bool = 2,
        Number = 3,
        String = 4,
        Array = 5,
        Object = 6
    };

    JsonValue() noexcept { payload_.number = 0; }
    /// An empty value of the kind (false, 0, "", [], {}); throws JsnUnhandledType for other kinds.
    explicit JsonValue(Kind kind);
    explicit JsonValue(double number) noexcept;
    explicit JsonValue(bool flag) noexcept;
    explicit JsonValue(std::string text);
    explicit JsonValue(const JsonObject& object);
    JsonValue(const JsonValue& other);
    JsonValue(JsonValue&& other) noexcept;
    JsonValue& operator=(const JsonValue& other);
    JsonValue& operator=(JsonValue&& other) noexcept;
    ~JsonValue();

    Kind kind() const { return kind_; }
    /// Frees the payload; the value becomes undefined.
    void reset() noexcept;

    /// Reset, then give the value an empty string, array or object of its own and return it.
    std::string& setString();
    JsonArray& setArray();
    JsonObject& setObject();
    void setNull() noexcept;
    void setBool(bool flag) noexcept;
    void setNumber(double number) noexcept;

    /// The object; throws JsnInvalidType for any other kind.
    JsonObject& asObject();
    const JsonObject& asObject() const;
    /// Text form: "" (undefined), "null", "true"/"false", the string, "array", "object", or the number
    /// ("%.f" when it has no fraction, else "%f").
    std::string asText() const;

    /// Typed access; throws JsnInvalidType when the kind differs.
    bool boolValue() const;
    double number() const;
    const std::string& string() const;
    const JsonArray& array() const;
    JsonArray& array();

    /// For array elements made by the parser: byte offset in the source where the element starts.
    std::int32_t sourceOffset = 0;

private:
    Kind kind_ = Undefined;
    union {
        bool flag;
        double number;
        std::string* text;
        JsonArray* array;
        JsonObject* object;
    } payload_;
};

/// Array elements in document order.
class JsonArray : public std::vector<JsonValue>
{
public:
    using std::vector<JsonValue>::vector;
};

/// Object members in insertion order; names compare byte for byte and lookups take the first match.
class JsonObject
{
public:
    struct Member
    {
        std::string name;
        JsonValue value;
    };

    /// The first member with this name; appends (name, null) when there is none.
    JsonValue& operator[](std::string_view name);
    /// Appends a member at the end and returns its value.
    JsonValue& append(std::string name, JsonValue value);
    /// The first member with this name, or null.
    JsonValue* find(std::string_view name);
    const JsonValue* find(std::string_view name) const;

    std::size_t size() const { return members_.size(); }
    bool empty() const { return members_.empty(); }
    void clear() { members_.clear(); }
    std::vector<Member>::iterator begin() { return members_.begin(); }
    std::vector<Member>::iterator end() { return members_.end(); }
    std::vector<Member>::const_iterator begin() const { return members_.begin(); }
    std::vector<Member>::const_iterator end() const { return members_.end(); }

private:
    std::vector<Member> members_;
};

/// Events of the tokenizer.
enum class JsonToken : int {
    BeginObject = 0,
    EndObject = 1,
    BeginArray = 2,
    EndArray = 3,
    Key = 4,
    Value = 5,
    None = 6
};

/// Kinds of a Value event.
enum class JsonScalar : int { None = 0, String = 1, Number = 2, True = 3, False = 4, Null = 5 };

/// Tokenizer results: 0 continues, anything else is an error and stays (every later call fails).
enum JsonStatus : int {
    JsonOk = 0,
    JsonUnexpectedChar = 1,
    JsonTooDeep = 2,
    JsonBadEscape = 3,
    JsonBadLiteral = 4,
    JsonHandlerFailed = 5,
};

/// Receives the tokenizer's events. text is the key or scalar text (strings decoded to UTF-8);
/// offset is the count of characters fed before the token began. A non-zero result stops the
/// tokenizer with JsonHandlerFailed.
class JsonEventHandler
{
public:
    virtual ~JsonEventHandler() = default;
    virtual int onJsonEvent(JsonToken token, JsonScalar scalar, std::string_view text, std::int64_t offset)
        = 0;
};

/// The character-driven tokenizer. Nesting is limited to 64 levels.
class JsonTokenizer
{
public:
    explicit JsonTokenizer(JsonEventHandler& handler);
    /// Feeds one character. A NUL ends a pending number or literal.
    int feed(char c);
    /// Current nesting depth.
    int depth() const { return depth_; }
    /// The sticky status: JsonOk until an error happened.
    int status() const { return status_; }
    /// Characters fed so far.
    std::int64_t position() const { return position_; }

private:
    enum class State : std::uint8_t;
    int step(char c);
    int fail(int status);
    int emit(JsonToken token, JsonScalar scalar = JsonScalar::None);
    int afterValue(char c);
    int expectValue(char c);
    int expectKey(char c);
    int stringChar(char c);
    int number(char c);
    int endNumber(char c);
    void appendUnit(std::uint32_t unit);
    void flushSurrogate();

    JsonEventHandler& handler_;
    State state_;
    State stringReturn_;
    int status_ = JsonOk;
    int depth_ = 0;
    std::uint64_t levels_ = 0; // bit i set: level i is an object
    bool afterComma_ = false;
    std::string token_;
    const char* literal_ = nullptr;
    int escapeCount_ = 0;
    std::uint16_t escapeValue_ = 0;
    std::uint16_t highSurrogate_ = 0;
    int comment_ = 0;
    std::int64_t position_ = 0;
    std::int64_t tokenStart_ = 0;
};

/// Feeds every byte of text to a tokenizer driving handler, then a NUL. Returns the tokenizer's
/// final status (JsonOk when the whole text tokenized).
int parseJsonInto(std::string_view text, JsonEventHandler& handler, int* depthLeft = nullptr);

/// Reads a whole number text as the tokenizer gives it (decimal with optional fraction and exponent,
/// or 0x hexadecimal; optionally negative) as the C conversion does: beyond the double range it gives
/// an infinity, below it zero or the nearest subnormal. False, with value 0, when the text is not
/// wholly such a number.
bool readJsonDouble(std::string_view text, double& value);

/// Parses text whose top level is an object into target, replacing its content. Returns false and
/// leaves target unchanged when the text is malformed or its top level is not an object.
bool parseJson(JsonObject& target, std::string_view text);

/// Compact JSON text of an object. Throws JsnUnhandledType for an undefined value inside.
std::string toJson(const JsonObject& object);

/// Pull reader over a byte range, for hand-written readers.
class JsonReader
{
public:
    /// Reads up to the first token. The range must outlive the reader.
    JsonReader(const char* begin, const char* end, bool throwOnError = true);
    explicit JsonReader(const char* text, bool throwOnError = true)
        : JsonReader(std::string_view(text), throwOnError)
    {
    }
    /// A temporary string would not outlive the reader.
    JsonReader(std::string&&, bool = true) = delete;
    explicit JsonReader(std::string_view text, bool throwOnError = true)
        : JsonReader(text.data(), text.data() + text.size(), throwOnError)
    {
    }
    JsonReader(const JsonReader&) = delete;
    JsonReader& operator=(const JsonReader&) = delete;

    /// Consumes the current token and reads the next; false at the end of the text or after an error.
    bool advance();
    /// Consumes the current token when it is of this kind.
    bool accept(JsonToken kind);
    /// accept, or fails with "expect: unexpected symbol" (thrown as JsonParserException when the
    /// throw flag is set; otherwise false is returned and the message kept).
    bool expect(JsonToken kind);
    bool skipValue();
    bool skipObject();
    bool skipArray();

    /// The current token (None at the end or after an error), its text and scalar kind.
    JsonToken token() const;
    const std::string& text() const;
    JsonScalar scalar() const;
    /// Text of the last accepted key.
    const std::string& lastKey() const { return lastKey_; }

    /// Position of the reading: 0-based line and column of the next character.
    int line() const { return line_; }
    int column() const { return column_; }
    /// Tokenizer status (JsonOk unless the text was malformed).
    int status() const { return tokenizer_.status(); }
    /// Message of the last failure; empty when none.
    const std::string& errorMessage() const { return error_; }

private:
    struct Item
    {
        JsonToken token;
        JsonScalar scalar;
        std::string text;
    };
    struct Collector : JsonEventHandler
    {
        JsonReader* reader;
        int onJsonEvent(
            JsonToken token, JsonScalar scalar, std::string_view text, std::int64_t offset) override;
    };
    bool fill();
    bool fail(const char* message);

    const char* pos_;
    const char* end_;
    bool throw_;
    bool flushed_ = false;
    Collector collector_;
    JsonTokenizer tokenizer_;
    std::list<Item> items_;
    std::list<Item> pool_;
    std::string lastKey_;
    std::string error_;
    int line_ = 0;
    int column_ = 0;
};

} // namespace vork
