// INI profile files: a line list per section, so that writing keeps comments and unknown lines.
#include "platform/ini/ini.h"

#include "platform/codepage/codepage.h"
#include "platform/files/atomic_save.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::ini {
namespace {

// Line ends are not in the set: fromBytes takes them off before it trims.
constexpr std::string_view blanks = " \t";

// The result is a view into the caller's text, so it lasts no longer than that text does.
std::string_view trim(std::string_view s)
{
    auto first = s.find_first_not_of(blanks);
    // Text of blanks alone must leave here, since substr throws when its start is npos.
    if (first == std::string_view::npos)
        return {};
    auto last = s.find_last_not_of(blanks);
    return s.substr(first, last - first + 1);
}

// Folds only A to Z, whatever the locale: "Main" equals "MAIN", but bytes above 0x7F must match
// exactly, so names that differ in the case of an accented letter are two names.
bool equalNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z')
            x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

// A value in matching quotes loses them, as the profile calls do.
std::string unquote(std::string_view v)
{
    // The length test keeps a lone quote from matching itself. One pair goes at most: "a" in
    // double quotes becomes a, and a value in two pairs keeps the inner one.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return std::string(v.substr(1, v.size() - 2));
    return std::string(v);
}

std::string utf8FromUnits(std::u16string_view units)
{
    return codepage::fromWide(codepage::utf8, codepage::fromUtf16(units));
}

// File bytes as UTF-8 text and the encoding they came in.
std::string decode(std::string_view bytes, IniFile::Encoding& encoding)
{
    // substr cuts its count to what is there, so a file shorter than the mark compares unequal and
    // falls through to the next test.
    auto starts = [&](std::string_view mark) { return bytes.substr(0, mark.size()) == mark; };
    if (starts("\xEF\xBB\xBF")) {
        encoding = IniFile::Encoding::utf8;
        return codepage::fromWide(codepage::utf8, codepage::toWide(codepage::utf8, bytes.substr(3)));
    }
    if (starts("\xFF\xFE") || starts("\xFE\xFF")) {
        bool little = bytes[0] == '\xFF';
        encoding = little ? IniFile::Encoding::utf16le : IniFile::Encoding::utf16be;
        std::u16string units;
        units.reserve(bytes.size() / 2);
        // Starts behind the two mark bytes. The bound i + 1 leaves out an odd last byte, which has
        // no partner. In a little-endian file the bytes 41 00 give lo = 0x41 and hi = 0, the
        // letter A; big-endian takes the two the other way round.
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
            // Without the cast to unsigned char a byte such as 0xE9 could widen to a negative
            // number and set the high bits of the unit.
            auto lo = static_cast<unsigned char>(bytes[little ? i : i + 1]);
            auto hi = static_cast<unsigned char>(bytes[little ? i + 1 : i]);
            units.push_back(static_cast<char16_t>(lo | (hi << 8)));
        }
        return utf8FromUnits(units);
    }
    // An empty file comes here too, and ansi is also the default of a new IniFile, so both are
    // written without a mark.
    encoding = IniFile::Encoding::ansi;
    return codepage::fromWide(codepage::utf8, codepage::toWide(codepage::ansi, bytes));
}

// Undoes decode: it puts back the mark that decode took off, so the saved file is recognised as
// the same encoding at the next read.
std::string encode(const std::string& text, IniFile::Encoding encoding)
{
    switch (encoding) {
    case IniFile::Encoding::ansi:
        return codepage::fromWide(codepage::ansi, codepage::toWide(codepage::utf8, text));
    case IniFile::Encoding::utf8:
        return "\xEF\xBB\xBF" + text;
    case IniFile::Encoding::utf16le:
    case IniFile::Encoding::utf16be: {
        bool little = encoding == IniFile::Encoding::utf16le;
        std::u16string units = codepage::toUtf16(codepage::toWide(codepage::utf8, text));
        std::string out = little ? std::string("\xFF\xFE") : std::string("\xFE\xFF");
        out.reserve(2 + units.size() * 2);
        for (char16_t u : units) {
            char lo = static_cast<char>(u & 0xFF);
            char hi = static_cast<char>(u >> 8);
            out.push_back(little ? lo : hi);
            out.push_back(little ? hi : lo);
        }
        return out;
    }
    }
    return text;
}

// The bytes of a regular file; nothing for a missing file or anything else (FIFOs never block).
std::optional<std::string> readRegularFile(const std::filesystem::path& path)
{
    // O_NONBLOCK lets the open of a FIFO without a writer return at once, and O_NOCTTY keeps a
    // terminal from becoming the controlling one. The type is then checked on the open descriptor,
    // so the file that was tested is the file that is read.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::string bytes;
    char buffer[16384];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return bytes;
}

} // namespace

IniFile IniFile::fromFile(const std::filesystem::path& path)
{
    auto bytes = readRegularFile(path);
    return bytes ? fromBytes(*bytes) : IniFile();
}

IniFile IniFile::fromBytes(std::string_view bytes)
{
    IniFile file;
    std::string text = decode(bytes, file.encoding_);
    // Lines before the first header need a place, so the list starts with a section that has no
    // header. This also means sections_.back() below is valid from the first line on.
    file.sections_.push_back(Section{});
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        std::string_view raw(text.data() + pos, end - pos);
        if (!raw.empty() && raw.back() == '\r')
            raw.remove_suffix(1);
        // For a last line without an end this goes one past the size, which stops the loop. Text
        // that ends in a line feed gives no extra empty line.
        pos = end + 1;

        std::string_view t = trim(raw);
        if (!t.empty() && t.front() == '[') {
            auto close = t.find(']');
            Section s;
            // In "[ Main ] x" the bracket closes at index 7, so six characters from index 1 are
            // trimmed to "Main"; the rest stays only in the line's text. Without a closing
            // bracket, all that follows the opening one is the name.
            s.name = std::string(trim(t.substr(1, close == std::string_view::npos ? t.size() - 1 : close - 1)));
            s.header = true;
            // The header is the first line of its own section, so toBytes writes it like any other
            // line. With isKey false, key lookups pass over it.
            s.lines.push_back(Line{std::string(raw), {}, {}, false});
            file.sections_.push_back(std::move(s));
            continue;
        }
        Line line{std::string(raw), {}, {}, false};
        auto eq = t.find('=');
        // The first '=' splits the line: "a = b=c" has the key "a" and the value "b=c". Comments,
        // lines without '=' and lines that begin with it are kept as plain text.
        if (!t.empty() && t.front() != ';' && eq != std::string_view::npos && eq > 0) {
            line.key = std::string(trim(t.substr(0, eq)));
            // Trimmed before the quotes go, so blanks inside the quotes remain part of the value.
            line.value = unquote(trim(t.substr(eq + 1)));
            line.isKey = !line.key.empty();
        }
        file.sections_.back().lines.push_back(std::move(line));
    }
    return file;
}

IniFile::Section* IniFile::findSection(std::string_view name)
{
    // The header test keeps an empty name from matching the lines before the first section. The
    // pointer returned is into sections_, so adding or removing a section makes it invalid.
    for (auto& s : sections_)
        if (s.header && equalNoCase(s.name, name))
            return &s;
    return nullptr;
}

const IniFile::Section* IniFile::findSection(std::string_view name) const
{
    return const_cast<IniFile*>(this)->findSection(name);
}

std::optional<std::string> IniFile::value(std::string_view section, std::string_view key) const
{
    // Goes on through later sections of the same name, so a key absent from the first one is still
    // found in a second.
    for (const auto& s : sections_) {
        if (!s.header || !equalNoCase(s.name, section))
            continue;
        for (const auto& line : s.lines)
            if (line.isKey && equalNoCase(line.key, key))
                return line.value;
    }
    return std::nullopt;
}

std::vector<std::string> IniFile::sectionNames() const
{
    std::vector<std::string> names;
    for (const auto& s : sections_) {
        if (!s.header)
            continue;
        // The first spelling stands: [Main] followed by [MAIN] gives "Main" alone.
        bool seen = std::any_of(names.begin(), names.end(), [&](const std::string& n) { return equalNoCase(n, s.name); });
        if (!seen)
            names.push_back(s.name);
    }
    return names;
}

// Joins the keys of all sections with this name and, unlike sectionNames, keeps duplicates.
std::vector<std::string> IniFile::keyNames(std::string_view section) const
{
    std::vector<std::string> names;
    for (const auto& s : sections_) {
        if (!s.header || !equalNoCase(s.name, section))
            continue;
        for (const auto& line : s.lines)
            if (line.isKey)
                names.push_back(line.key);
    }
    return names;
}

void IniFile::setValue(std::string_view section, std::string_view key, std::string_view value)
{
    Section* s = findSection(section);
    if (!s) {
        // An IniFile that was not parsed has no sections at all; this gives it the same headerless
        // first section that fromBytes makes.
        if (sections_.empty())
            sections_.push_back(Section{});
        Section fresh;
        fresh.name = std::string(section);
        fresh.header = true;
        fresh.lines.push_back(Line{"[" + fresh.name + "]", {}, {}, false});
        sections_.push_back(std::move(fresh));
        // Taken only after push_back, which may move the sections to new storage.
        s = &sections_.back();
    }
    std::string text = std::string(key) + "=" + std::string(value);
    for (auto& line : s->lines) {
        if (line.isKey && equalNoCase(line.key, key)) {
            // The whole line is rebuilt, so blanks around the '=' and quotes go: with the value 2,
            // "a = 1" becomes "a=2". A later line with the same key stays, but value stops at this
            // one.
            line = Line{text, line.key, std::string(value), true};
            return;
        }
    }
    // After the section's last non-blank line, so a blank separator line stays last.
    auto it = s->lines.end();
    // For the lines [A], x=1 and a blank one, the new key goes between x=1 and the blank. The
    // header line is never blank, so the walk stops below it at the latest.
    while (it != s->lines.begin() && trim((it - 1)->text).empty())
        --it;
    s->lines.insert(it, Line{text, std::string(key), std::string(value), true});
}

bool IniFile::removeKey(std::string_view section, std::string_view key)
{
    Section* s = findSection(section);
    if (!s)
        return false;
    auto it = std::find_if(s->lines.begin(), s->lines.end(),
                           [&](const Line& l) { return l.isKey && equalNoCase(l.key, key); });
    if (it == s->lines.end())
        return false;
    s->lines.erase(it);
    return true;
}

bool IniFile::removeSection(std::string_view section)
{
    auto before = sections_.size();
    // Takes out every section of the name, not just the first; the header test spares the lines
    // before the first section.
    sections_.erase(std::remove_if(sections_.begin(), sections_.end(),
                                   [&](const Section& s) { return s.header && equalNoCase(s.name, section); }),
                    sections_.end());
    return sections_.size() != before;
}

std::string IniFile::toBytes() const
{
    std::string text;
    for (const auto& s : sections_)
        for (const auto& line : s.lines) {
            text += line.text;
            // Lines are held without their ends, so each gets CR LF here, including those that
            // came with a bare LF and a last line that had no end.
            text += "\r\n";
        }
    return encode(text, encoding_);
}

void IniFile::save(const std::filesystem::path& path) const
{
    files::saveFileAtomically(path, toBytes());
}

std::string readString(const std::filesystem::path& path, std::string_view section, std::string_view key,
                       std::string_view defaultValue)
{
    auto v = IniFile::fromFile(path).value(section, key);
    // A key that is present with an empty value gives the empty string, not the default.
    return v ? *v : std::string(defaultValue);
}

int parseProfileInt(std::string_view text)
{
    text = trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    unsigned base = 10;
    // Something must follow the prefix: "0x" alone is read as decimal and gives 0. "0x1F" is 1 *
    // 16 + 15 = 31, and since the sign was taken off first, "-0x10" is -16.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    // Wraps like the 32-bit original rather than failing on long digit runs.
    std::uint32_t value = 0;
    // Stops at the first character that is no digit of the base, so "12abc" gives 12 and "abc"
    // gives 0.
    for (char c : text) {
        unsigned digit;
        if (c >= '0' && c <= '9')
            digit = static_cast<unsigned>(c - '0');
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = static_cast<unsigned>(c - 'a' + 10);
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = static_cast<unsigned>(c - 'A' + 10);
        else
            break;
        // Unsigned arithmetic keeps the low 32 bits: "4294967297" ends as 1.
        value = value * base + digit;
    }
    // Negated while still unsigned, where wrapping is defined; "-2147483648" then comes out as the
    // lowest int.
    if (negative)
        value = 0u - value;
    return static_cast<int>(value);
}

int readInt(const std::filesystem::path& path, std::string_view section, std::string_view key, int defaultValue)
{
    auto v = IniFile::fromFile(path).value(section, key);
    return v ? parseProfileInt(*v) : defaultValue;
}

std::vector<std::string> sectionNames(const std::filesystem::path& path)
{
    return IniFile::fromFile(path).sectionNames();
}

bool writeString(const std::filesystem::path& path, std::string_view section, const std::string* key,
                 const std::string* value)
{
    IniFile file = IniFile::fromFile(path);
    // What the removals return is not used: the file is saved, and true returned on success, even
    // when there was nothing to remove.
    if (!key)
        file.removeSection(section);
    else if (!value)
        file.removeKey(section, *key);
    else
        file.setValue(section, *key, *value);
    // The form that returns an error code turns a failed save into false, where IniFile::save
    // throws.
    std::error_code ec = files::trySaveFileAtomically(path, file.toBytes());
    return !ec;
}

} // namespace platform::ini
