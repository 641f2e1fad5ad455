// Key tree operations and the XML form of a root: <registry> holding nested <key> elements with
// <value> elements; data as text (string types), a decimal number (REG_DWORD) or hexadecimal bytes.
#include "platform/registry/internal/tree.h"

#include <algorithm>
#include <charconv>

namespace platform::registry::detail {

namespace {

// Folds only a to z, so names that differ in the case of a non-ASCII letter stay distinct. Folding
// goes to upper case, which also sets the sort order: '_' (0x5F) sorts after every letter, because
// 'z' is compared as 'Z' (0x5A).
wchar_t foldAscii(wchar_t c)
{
    return (c >= L'a' && c <= L'z') ? wchar_t(c - L'a' + L'A') : c;
}

// A scalar value is any code point up to U+10FFFF outside the surrogate range U+D800 to U+DFFF.
// Surrogates are only halves of a UTF-16 pair and have no valid UTF-8 form.
bool isScalarValue(std::uint32_t c)
{
    return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}

// Picks the shortest form by range, then puts six bits into each continuation byte. U+20AC takes
// the three-byte branch: 0xE0 | 2, 0x80 | 0x02 and 0x80 | 0x2C give E2 82 AC. The range of c is
// not checked here, so that is up to the caller.
void appendUtf8(std::string& out, std::uint32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// Makes text fit inside a double-quoted attribute; an apostrophe needs no escape there.
// decodeAttribute reverses each of these forms.
void appendEscaped(std::string& out, std::wstring_view text)
{
    for (wchar_t wc : text) {
        auto c = std::uint32_t(wc);
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            // Control characters become decimal references, so a newline is written as &#10; and
            // each value element stays on one line of output.
            if (c < 0x20 || c == 0x7F) {
                out += "&#" + std::to_string(c) + ';';
            } else {
                appendUtf8(out, c);
            }
        }
    }
}

// The text of string-type data when it is exactly a UTF-16LE text with one terminating zero unit.
bool dataAsText(const std::vector<std::uint8_t>& data, std::wstring& text)
{
    // The shortest text is the terminator alone, two zero bytes, which gives an empty string. Data
    // with no bytes at all is refused, so that the writer can keep the two cases apart.
    if (data.size() < 2 || data.size() % 2 != 0)
        return false;
    std::size_t units = data.size() / 2;
    auto unit = [&](std::size_t i) { return std::uint32_t(data[2 * i] | (data[2 * i + 1] << 8)); };
    // The last unit must be the terminator, and a zero anywhere earlier is refused in the loop
    // below. The reader adds exactly one terminator back, so any other layout would not return to
    // the same bytes.
    if (unit(units - 1) != 0)
        return false;
    text.clear();
    for (std::size_t i = 0; i + 1 < units; ++i) {
        std::uint32_t c = unit(i);
        if (c == 0)
            return false;
        if (c >= 0xD800 && c <= 0xDBFF) {
            // The low half must come before the terminator at index units - 1, so a high surrogate
            // in the last text position has no partner and the data is not text.
            if (i + 2 >= units)
                return false;
            std::uint32_t low = unit(i + 1);
            if (low < 0xDC00 || low > 0xDFFF)
                return false;
            // Joins a pair into one code point: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600. The extra increment of i then skips the low half.
            c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            ++i;
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            return false;
        }
        // Each code point takes a single wchar_t, the form addValue expects when it splits the
        // text into units again.
        text += wchar_t(c);
    }
    return true;
}

void appendIndent(std::string& out, std::size_t depth)
{
    out.append(2 * depth, ' ');
}

// Picks the most readable form that still restores the exact bytes. The type number is always
// written on its own, because the reader does not derive it from the form of the data.
void writeValues(std::string& out, const Key& key, std::size_t depth)
{
    static const char digits[] = "0123456789abcdef";
    for (const Value& v : key.values) {
        appendIndent(out, depth);
        out += "<value name=\"";
        appendEscaped(out, v.name);
        out += "\" type=\"" + std::to_string(v.type) + '"';
        std::wstring text;
        // The bytes decide as well as the type: a string type whose data is not a clean terminated
        // text falls through to hex, so nothing is lost or repaired on the way out.
        if ((v.type == 1 || v.type == 2) && dataAsText(v.data, text)) {
            out += " text=\"";
            appendEscaped(out, text);
            // A dword needs exactly four bytes, lowest first: 10 27 00 00 is written as 10000.
            // With any other length the data goes out as hex.
            out += '"';
        } else if (v.type == 4 && v.data.size() == 4) {
            // The top byte is widened to unsigned before the shift, since shifting a byte of 0x80
            // or more by 24 as an int would reach the sign bit.
            std::uint32_t n
                = v.data[0] | (v.data[1] << 8) | (v.data[2] << 16) | (std::uint32_t(v.data[3]) << 24);
            out += " dword=\"" + std::to_string(n) + '"';
        } else {
            out += " hex=\"";
            // Two lower-case digits per byte, high half first. Empty data gives hex="", which the
            // reader turns back into empty data.
            for (std::uint8_t b : v.data) {
                out += digits[b >> 4];
                out += digits[b & 15];
            }
            out += '"';
        }
        out += "/>\n";
    }
}

// Writes the values before the sub-keys and recurses once per level, so call depth follows the
// depth of the tree.
void writeKey(std::string& out, const Key& key, std::size_t depth)
{
    appendIndent(out, depth);
    out += "<key name=\"";
    appendEscaped(out, key.name);
    out += "\">\n";
    writeValues(out, key, depth + 1);
    for (const auto& sub : key.subKeys)
        writeKey(out, *sub, depth + 1);
    appendIndent(out, depth);
    out += "</key>\n";
}

// A small reader for exactly the documents writeTree produces (plus comments and blank space).
class Reader
{
public:
    // Keeps only a view, so the text must outlive the reader. Position and error are never reset,
    // which makes a reader good for one read.
    explicit Reader(std::string_view text)
        : text_(text)
    {
    }

    // The line number is taken from where parsing stopped, so it points at or just after the
    // offending construct. On success *error is left untouched, and a null error pointer is
    // allowed.
    std::optional<Key> read(std::string* error)
    {
        std::optional<Key> result = parse();
        if (!result && error)
            *error = "line " + std::to_string(line()) + ": " + error_;
        return result;
    }

private:
    // One start, end or empty-element tag. nextTag only sets flags and appends attributes, so it
    // must be given a fresh Tag each time. Attribute values are held already decoded.
    struct Tag
    {
        std::string name;
        std::vector<std::pair<std::string, std::wstring>> attributes;
        bool closing = false;
        bool empty = false;
    };

    std::optional<Key> parse()
    {
        // Skips a UTF-8 byte order mark, which would otherwise count as stray text before the
        // first tag.
        if (text_.substr(0, 3) == "\xEF\xBB\xBF")
            pos_ = 3;
        skipMisc();
        // The declaration is passed over without looking inside; the encoding it names has no
        // effect, and attribute values are decoded as UTF-8 regardless.
        if (text_.substr(pos_, 5) == "<?xml") {
            std::size_t end = text_.find("?>", pos_);
            if (end == std::string_view::npos)
                return fail("unterminated XML declaration");
            pos_ = end + 2;
        }
        Tag tag;
        if (!nextTag(tag))
            return std::nullopt;
        // Only the element name is checked. The root attribute that writeTree adds is parsed but
        // not compared with anything.
        if (tag.closing || tag.name != "registry")
            return fail("the document element must be <registry>");
        Key root;
        if (!tag.empty && !readContent(root))
            return std::nullopt;
        skipMisc();
        if (pos_ != text_.size())
            return fail("text after the document element");
        return root;
    }

    // Reads values and sub-keys until the end tag of the document element.
    bool readContent(Key& root)
    {
        // Explicit stack instead of recursion: no file can exhaust the call stack.
        struct Frame
        {
            Key* key;
            std::string element;
        };
        // The bottom frame is the document element, so popping it on </registry> empties the stack
        // and ends the loop. The Key pointers stay good while siblings are added, because subKeys
        // holds its keys through unique_ptr and an insertion moves the pointers, not the keys.
        std::vector<Frame> stack { { &root, "registry" } };
        while (!stack.empty()) {
            Tag tag;
            if (!nextTag(tag))
                return false;
            Key& current = *stack.back().key;
            if (tag.closing) {
                // An end tag must match the innermost open element, so </registry> inside an open
                // key is an error rather than an early end.
                if (tag.name != stack.back().element)
                    return failed("mismatched end tag </" + tag.name + ">");
                stack.pop_back();
                continue;
            }
            if (tag.name == "value") {
                if (!tag.empty)
                    return failed("<value> must be an empty element");
                if (!addValue(current, tag))
                    return false;
            } else if (tag.name == "key") {
                const std::wstring* name = attribute(tag, "name");
                // Names hold 1 to 255 characters and no backslash.
                if (!name || name->empty() || name->size() > 255 || name->find(L'\\') != std::wstring::npos)
                    return failed("a key needs a valid name");
                // The stack includes the document element, so with 512 frames open one more key is
                // accepted, as level 512, and a key below that is refused. This also bounds the
                // recursion in writeKey for a tree as it was read.
                if (stack.size() > 512)
                    return failed("keys nested too deeply");
                // addSubKey does not look for duplicates, so the check has to come first. It
                // ignores ASCII case: "Run" and "RUN" under one parent collide.
                if (current.findSubKey(*name))
                    return failed("duplicate key");
                Key* sub = current.addSubKey(*name);
                // An empty element has no end tag to pop a frame, so a frame is pushed only for a
                // key that was left open.
                if (!tag.empty)
                    stack.push_back({ sub, "key" });
            } else {
                return failed("unexpected element <" + tag.name + ">");
            }
        }
        return true;
    }

    // Builds the value completely before adding it, so a failure leaves the key without a
    // half-filled entry. The name must be present but may be empty.
    bool addValue(Key& key, const Tag& tag)
    {
        const std::wstring* name = attribute(tag, "name");
        const std::wstring* type = attribute(tag, "type");
        if (!name || !type)
            return failed("a value needs a name and a type");
        if (key.findValue(*name))
            return failed("duplicate value");
        Value v;
        v.name = *name;
        if (!parseUnsigned(*type, v.type))
            return failed("bad value type");
        // The first form found wins, in the order text, dword, hex, and it need not agree with the
        // type number.
        if (const std::wstring* text = attribute(tag, "text")) {
            for (wchar_t wc : *text) {
                auto c = std::uint32_t(wc);
                // Reverses the joining in dataAsText: 0x1F600 less 0x10000 is 0xF600, which splits
                // into D83D and DE00. Lone surrogates cannot arrive here, since fromUtf8 refuses
                // them.
                if (c >= 0x10000) {
                    c -= 0x10000;
                    pushUnit(v.data, 0xD800 + (c >> 10));
                    pushUnit(v.data, 0xDC00 + (c & 0x3FF));
                } else {
                    pushUnit(v.data, c);
                }
            }
            // Restores the terminator the writer left out, so text="" becomes two zero bytes.
            pushUnit(v.data, 0);
        } else if (const std::wstring* dword = attribute(tag, "dword")) {
            std::uint32_t n = 0;
            if (!parseUnsigned(*dword, n))
                return failed("bad dword");
            // Lowest byte first, matching the order in which writeValues puts the number together.
            for (int i = 0; i < 4; ++i)
                v.data.push_back(std::uint8_t(n >> (8 * i)));
        } else if (const std::wstring* hex = attribute(tag, "hex")) {
            if (hex->size() % 2 != 0)
                return failed("bad hex data");
            for (std::size_t i = 0; i < hex->size(); i += 2) {
                int high = hexValue((*hex)[i]), low = hexValue((*hex)[i + 1]);
                if (high < 0 || low < 0)
                    return failed("bad hex data");
                v.data.push_back(std::uint8_t(high * 16 + low));
            }
        } else {
            return failed("a value needs text, dword or hex data");
        }
        key.values.push_back(std::move(v));
        return true;
    }

    // Stores one UTF-16 unit in little-endian order; the unit must fit in 16 bits.
    static void pushUnit(std::vector<std::uint8_t>& out, std::uint32_t unit)
    {
        out.push_back(std::uint8_t(unit & 0xFF));
        out.push_back(std::uint8_t(unit >> 8));
    }

    static int hexValue(wchar_t c)
    {
        if (c >= L'0' && c <= L'9')
            return c - L'0';
        if (c >= L'a' && c <= L'f')
            return c - L'a' + 10;
        if (c >= L'A' && c <= L'F')
            return c - L'A' + 10;
        return -1;
    }

    // Accepts plain decimal digits only, with no sign or spaces, and sets out only on success.
    static bool parseUnsigned(const std::wstring& text, std::uint32_t& out)
    {
        // Ten digits are enough for 4294967295 and cannot overflow the 64-bit sum, so the range
        // check can wait until after the loop, where 4294967296 is refused.
        if (text.empty() || text.size() > 10)
            return false;
        std::uint64_t n = 0;
        for (wchar_t c : text) {
            if (c < L'0' || c > L'9')
                return false;
            n = n * 10 + std::uint64_t(c - L'0');
        }
        if (n > 0xFFFFFFFFu)
            return false;
        out = std::uint32_t(n);
        return true;
    }

    // Null means the attribute is absent, which differs from present but empty. The pointer refers
    // into the tag and is valid only as long as the tag is.
    static const std::wstring* attribute(const Tag& tag, std::string_view name)
    {
        for (const auto& [n, v] : tag.attributes)
            if (n == name)
                return &v;
        return nullptr;
    }

    // Loops because blanks and comments may alternate in any number.
    void skipMisc()
    {
        for (;;) {
            while (pos_ < text_.size() && isSpace(text_[pos_]))
                ++pos_;
            if (text_.substr(pos_, 4) == "<!--") {
                std::size_t end = text_.find("-->", pos_ + 4);
                if (end == std::string_view::npos) {
                    pos_ = text_.size();
                    return;
                }
                pos_ = end + 3;
                continue;
            }
            return;
        }
    }

    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
    static bool isNameChar(char c)
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'
            || c == '-' || c == '.' || c == ':';
    }

    // Moves to the next tag and consumes it whole. Anything other than blanks and comments between
    // tags is an error, as data lives only in attributes.
    bool nextTag(Tag& tag)
    {
        skipMisc();
        if (pos_ >= text_.size())
            return failed("unexpected end of file");
        if (text_[pos_] != '<')
            return failed("unexpected text");
        ++pos_;
        if (pos_ < text_.size() && text_[pos_] == '/') {
            tag.closing = true;
            ++pos_;
        }
        std::size_t start = pos_;
        while (pos_ < text_.size() && isNameChar(text_[pos_]))
            ++pos_;
        if (pos_ == start)
            return failed("missing element name");
        tag.name.assign(text_.substr(start, pos_ - start));
        for (;;) {
            while (pos_ < text_.size() && isSpace(text_[pos_]))
                ++pos_;
            if (pos_ >= text_.size())
                return failed("unterminated tag");
            char c = text_[pos_];
            if (c == '>') {
                ++pos_;
                return true;
            }
            // In an end tag the slash is not accepted here and falls to the error below, so
            // </key/> is refused.
            if (c == '/' && !tag.closing && text_.substr(pos_, 2) == "/>") {
                pos_ += 2;
                tag.empty = true;
                return true;
            }
            if (tag.closing)
                return failed("attributes in an end tag");
            start = pos_;
            while (pos_ < text_.size() && isNameChar(text_[pos_]))
                ++pos_;
            if (pos_ == start)
                return failed("bad attribute");
            std::string name(text_.substr(start, pos_ - start));
            while (pos_ < text_.size() && isSpace(text_[pos_]))
                ++pos_;
            if (pos_ >= text_.size() || text_[pos_] != '=')
                return failed("attribute without value");
            ++pos_;
            while (pos_ < text_.size() && isSpace(text_[pos_]))
                ++pos_;
            if (pos_ >= text_.size() || (text_[pos_] != '"' && text_[pos_] != '\''))
                return failed("attribute value without quotes");
            char quote = text_[pos_++];
            // The value runs to the next quote of the same kind, so the other kind and '>' may
            // appear in it unescaped.
            std::size_t end = text_.find(quote, pos_);
            if (end == std::string_view::npos)
                return failed("unterminated attribute value");
            std::wstring value;
            // The position is still at the start of the value, so a decoding error is reported on
            // the line where the value begins.
            if (!decodeAttribute(text_.substr(pos_, end - pos_), value))
                return false;
            pos_ = end + 1;
            for (const auto& a : tag.attributes)
                if (a.first == name)
                    return failed("duplicate attribute");
            tag.attributes.emplace_back(std::move(name), std::move(value));
        }
    }

    // Expands references into UTF-8 first and converts the whole result once. A single pass means
    // expanded text is not scanned again: &amp;lt; yields the four characters &lt; and not '<'.
    bool decodeAttribute(std::string_view raw, std::wstring& out)
    {
        std::string plain;
        std::size_t i = 0;
        while (i < raw.size()) {
            char c = raw[i];
            if (c == '<')
                return failed("'<' in an attribute value");
            if (c != '&') {
                plain += c;
                ++i;
                continue;
            }
            // The length limit allows at most 11 characters between '&' and ';', so a stray
            // ampersand does not swallow text up to some distant semicolon.
            std::size_t semi = raw.find(';', i);
            if (semi == std::string_view::npos || semi - i > 12)
                return failed("bad character reference");
            std::string_view ref = raw.substr(i + 1, semi - i - 1);
            if (ref == "amp")
                plain += '&';
            else if (ref == "lt")
                plain += '<';
            else if (ref == "gt")
                plain += '>';
            else if (ref == "quot")
                plain += '"';
            else if (ref == "apos")
                plain += '\'';
            else if (ref.size() > 1 && ref[0] == '#') {
                std::uint32_t code = 0;
                bool hex = ref[1] == 'x';
                std::string_view digits = ref.substr(hex ? 2 : 1);
                auto [p, ec]
                    = std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
                // from_chars stops quietly at the first bad digit, so the end pointer must be
                // checked too: "12x" parses as 12 but leaves a character over. Numbers too large
                // for 32 bits come back through ec.
                if (ec != std::errc() || p != digits.data() + digits.size() || digits.empty() || code == 0
                    || !isScalarValue(code))
                    return failed("bad character reference");
                appendUtf8(plain, code);
            } else {
                return failed("unknown entity");
            }
            i = semi + 1;
        }
        if (!fromUtf8(plain, out))
            return failed("invalid UTF-8");
        // Zero references were refused above, but a raw zero byte in the input is valid UTF-8 and
        // is caught here. In text data it would look like an early terminator.
        if (out.find(L'\0') != std::wstring::npos)
            return failed("NUL character in an attribute value");
        return true;
    }

    // Counts newlines from the start on demand, which costs nothing during parsing because it runs
    // only for an error. Numbering starts at 1.
    std::size_t line() const
    {
        std::size_t n = 1;
        for (std::size_t i = 0; i < pos_ && i < text_.size(); ++i)
            if (text_[i] == '\n')
                ++n;
        return n;
    }

    // The first message is kept, so the most specific cause survives while callers unwind.
    // Returning false lets a caller report and leave in one statement.
    bool failed(std::string message)
    {
        if (error_.empty())
            error_ = std::move(message);
        return false;
    }
    // The same for parse, whose result is an optional instead of a bool.
    std::nullopt_t fail(std::string message)
    {
        failed(std::move(message));
        return std::nullopt;
    }

    std::string_view text_;
    // Never moves past text_.size(); the substr calls depend on that, since substr throws for a
    // start beyond the end.
    std::size_t pos_ = 0;
    std::string error_;
};

} // namespace

// Defines both the order of subKeys and name equality for keys and values. Names equal up to the
// shorter length are ordered by length: "ab" comes before "ABC", while "Ab" and "aB" compare as 0.
int compareNames(std::wstring_view a, std::wstring_view b)
{
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        wchar_t x = foldAscii(a[i]), y = foldAscii(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Binary search, which is right only while subKeys stays sorted by compareNames. Changing a key's
// name in place could break that order.
Key* Key::findSubKey(std::wstring_view name) const
{
    auto it = std::lower_bound(subKeys.begin(), subKeys.end(), name,
        [](const std::unique_ptr<Key>& k, std::wstring_view n) { return compareNames(k->name, n) < 0; });
    if (it != subKeys.end() && compareNames((*it)->name, name) == 0)
        return it->get();
    return nullptr;
}

// Inserts at the sorted position findSubKey relies on. The caller must already know the name is
// free, as an equal name would simply be inserted beside the existing one. The parent owns the new
// key, and the returned pointer lasts until that key is removed.
Key* Key::addSubKey(std::wstring_view name)
{
    auto it = std::lower_bound(subKeys.begin(), subKeys.end(), name,
        [](const std::unique_ptr<Key>& k, std::wstring_view n) { return compareNames(k->name, n) < 0; });
    auto key = std::make_unique<Key>();
    key->name.assign(name);
    return subKeys.insert(it, std::move(key))->get();
}

// Destroys the key with everything below it, so pointers into that subtree become invalid. Erasing
// keeps the remaining keys in order.
bool Key::removeSubKey(std::wstring_view name)
{
    for (auto it = subKeys.begin(); it != subKeys.end(); ++it) {
        if (compareNames((*it)->name, name) == 0) {
            subKeys.erase(it);
            return true;
        }
    }
    return false;
}

// Linear, because values are kept in the order they were added. Names match without regard to
// ASCII case.
Value* Key::findValue(std::wstring_view name)
{
    for (Value& v : values)
        if (compareNames(v.name, name) == 0)
            return &v;
    return nullptr;
}

std::string writeTree(const Key& root, std::string_view rootName)
{
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<registry root=\"";
    out += rootName;
    out += "\">\n";
    writeValues(out, root, 1);
    for (const auto& sub : root.subKeys)
        writeKey(out, *sub, 1);
    out += "</registry>\n";
    return out;
}

// Gives a complete tree or nothing; a tree that was partly built before an error is discarded.
std::optional<Key> readTree(std::string_view text, std::string* error)
{
    return Reader(text).read(error);
}

// Cannot fail: a unit that is not a scalar value, such as a lone surrogate, becomes U+FFFD.
std::string toUtf8(std::wstring_view text)
{
    std::string out;
    out.reserve(text.size());
    for (wchar_t c : text)
        appendUtf8(out, isScalarValue(std::uint32_t(c)) ? std::uint32_t(c) : 0xFFFD);
    return out;
}

// Strict decoding that stops at the first fault. On failure out holds the characters decoded so
// far, so use it only when the result is true.
bool fromUtf8(std::string_view bytes, std::wstring& out)
{
    out.clear();
    std::size_t i = 0;
    while (i < bytes.size()) {
        auto b = std::uint8_t(bytes[i]);
        std::uint32_t c;
        std::size_t extra;
        if (b < 0x80) {
            c = b;
            extra = 0;
        } else if (b >= 0xC2 && b <= 0xDF) {
            c = b & 0x1F;
            extra = 1;
        } else if (b >= 0xE0 && b <= 0xEF) {
            c = b & 0x0F;
            extra = 2;
        } else if (b >= 0xF0 && b <= 0xF4) {
            c = b & 0x07;
            extra = 3;
        } else {
            return false;
        }
        // Compares with the bytes that remain, so a sequence cut off at the end is refused before
        // the loop reads past it. The subtraction cannot wrap, as i is below the size.
        if (extra > bytes.size() - i - 1)
            return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            auto t = std::uint8_t(bytes[i + k]);
            if ((t & 0xC0) != 0x80)
                return false;
            // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            c = (c << 6) | (t & 0x3F);
        }
        // Reject overlong forms, surrogates and values beyond U+10FFFF.
        if ((extra == 2 && c < 0x800) || (extra == 3 && c < 0x10000) || !isScalarValue(c))
            return false;
        out += wchar_t(c);
        i += extra + 1;
    }
    return true;
}

} // namespace platform::registry::detail
