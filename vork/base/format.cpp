// Translation hook and placeholder substitution.
#include "vork/base/format.h"
#include "vork/base/refused_value.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <mutex>
#include <string_view>

namespace vork {
namespace {

// Translates texts through one replaceable hook and fills numbered placeholders with arguments.
// FormatArgs only collects rendered arguments in call order; str() hands them to
// formatPlaceholders, which scans the format, ranks the numbers found and then copies literals and
// arguments into the result. The hook and its mutex are shared by the whole process, whereas
// formatting works on local data and takes no lock.
struct TranslatorState
{
    std::recursive_mutex mutex;
    TranslationHook hook;
};

// The local static is built on first use, so translate also works while other files' globals are
// still being initialised.
TranslatorState& translatorState()
{
    static TranslatorState state;
    return state;
}

// The range is half-open: end is the index just past the last digit or the closing brace.
struct Placeholder
{
    std::size_t start;
    std::size_t end;
    std::int32_t number;
};

bool isDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

// Walks the text once and returns the placeholders in text order, which the substitution relies
// on. "%{12abc}" yields number 12 and covers all eight characters, as anything between the digits
// and the brace is skipped.
std::vector<Placeholder> scanPlaceholders(std::wstring_view text)
{
    std::vector<Placeholder> found;
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        if (text[i] != L'%') {
            ++i;
            continue;
        }
        // This test must come before the digit test, otherwise "%%1" would be read as a percent
        // sign followed by placeholder 1.
        if (i + 1 < n && text[i + 1] == L'%') {
            i += 2; // a literal percent sign
            continue;
        }
        std::size_t j = i + 1;
        const bool brace = j < n && text[j] == L'{';
        if (brace)
            ++j;
        if (j >= n || !isDigit(text[j])) {
            // Only the percent sign is passed over, so in "%{%1" the scan still finds %1.
            ++i;
            continue;
        }
        // Unsigned arithmetic wraps on overflow instead of being undefined; the cast below can
        // then give a negative number, as 4294967295 becomes -1.
        std::uint32_t number = 0;
        while (j < n && isDigit(text[j])) {
            number = number * 10u + static_cast<std::uint32_t>(text[j] - L'0');
            ++j;
        }
        // Without a closing brace the placeholder extends to the end of the text.
        if (brace) {
            while (j < n && text[j] != L'}')
                ++j;
            if (j < n)
                ++j;
        }
        found.push_back({ i, j, static_cast<std::int32_t>(number) });
        i = j;
    }
    return found;
}

// Gives the smallest number above each missing argument position that position, in turn.
void renumber(std::vector<Placeholder>& found, std::size_t argCount)
{
    // The second condition keeps the cast to int32 in range. With two arguments, "%3 %7 %3" goes
    // from 3 7 3 to 0 7 0 in the first round and to 0 1 0 in the second.
    for (std::size_t i = 0; i < argCount && i <= static_cast<std::size_t>(INT32_MAX); ++i) {
        const auto want = static_cast<std::int32_t>(i);
        if (std::any_of(found.begin(), found.end(), [&](const Placeholder& p) { return p.number == want; }))
            continue;
        std::int32_t next = std::numeric_limits<std::int32_t>::max();
        bool any = false;
        for (const Placeholder& p : found) {
            // The comparison with next includes equality so that a placeholder numbered INT32_MAX
            // is also found.
            if (p.number > want && p.number <= next) {
                next = p.number;
                any = true;
            }
        }
        // No number lies above this position, so later positions have nothing to take either.
        if (!any)
            break;
        // Repeats of a number move together and so receive the same argument.
        for (Placeholder& p : found) {
            if (p.number == next)
                p.number = want;
        }
    }
}

// Appends literal text, each "%%" written as one percent sign.
void appendLiteral(std::wstring& out, std::wstring_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        out.push_back(text[i]);
        if (text[i] == L'%' && i + 1 < text.size() && text[i + 1] == L'%')
            ++i;
    }
}

} // namespace

String translate(const String& text)
{
    TranslatorState& state = translatorState();
    // The lock is held while the hook runs, so another thread cannot replace it during the call;
    // it is recursive because the hook may call translate again.
    std::lock_guard lock(state.mutex);
    if (state.hook)
        return state.hook(text);
    return text;
}

// Without a hook, "abc" and Width give: "abc" is not a value for Width: it keeps its value. The
// two fixed phrases are translated separately, while text and field are inserted as they are.
String refusedValueText(const String& text, const String& field)
{
    return String("\"") + text + String("\" ") + translate("is not a value for") + String(" ") + field + String(": ")
        + translate("it keeps its value.");
}

namespace {
std::uint64_t refusals = 0;
}

std::uint64_t refusedValueCount()
{
    return refusals;
}

void noteRefusedValue()
{
    ++refusals;
}

void setTranslationHook(TranslationHook hook)
{
    TranslatorState& state = translatorState();
    std::lock_guard lock(state.mutex);
    state.hook = std::move(hook);
}

String formatPlaceholders(const String& format, const std::vector<String>& args)
{
    // The view points into format's own buffer and is used only while format is alive.
    const std::wstring_view text(format.wc_str(), format.length());
    std::vector<Placeholder> found = scanPlaceholders(text);
    renumber(found, args.size());

    // This is a reservation, not a limit: an argument used by several placeholders can make the
    // result longer.
    std::size_t total = text.size();
    for (const String& a : args)
        total += a.length();
    std::wstring out;
    out.reserve(total);

    std::size_t literalStart = 0;
    for (const Placeholder& p : found) {
        // A wrapped, negative number ends the substitution; the rest of the text is then copied as
        // literal.
        if (p.number < 0)
            break;
        // literalStart does not move here, so the next literal copy includes the placeholder. With
        // one argument, "%5 %9" fills %5 and keeps "%9".
        if (static_cast<std::size_t>(p.number) >= args.size())
            continue; // stays in the text as written
        appendLiteral(out, text.substr(literalStart, p.start - literalStart));
        const String& a = args[static_cast<std::size_t>(p.number)];
        // The argument is appended unscanned, so a "%1" or "%%" inside it comes out unchanged.
        out.append(a.wc_str(), a.length());
        literalStart = p.end;
    }
    appendLiteral(out, text.substr(literalStart));
    return String(out);
}

FormatArgs::FormatArgs(const String& format)
    : format_(format)
{
}

FormatArgs::FormatArgs(const char* format)
    : format_(format)
{
}

FormatArgs::FormatArgs(const wchar_t* format)
    : format_(format)
{
}

// Padding is applied to the finished text, after any base conversion: argInt(7, 3, 10, L'0')
// stores "007". Width 0 means no padding. Returning the object itself lets calls be chained.
FormatArgs& FormatArgs::add(String rendered, int width, wchar_t fill)
{
    if (width != 0)
        rendered.pad(width, fill);
    args_.push_back(std::move(rendered));
    return *this;
}

FormatArgs& FormatArgs::arg(const String& value)
{
    args_.push_back(value);
    return *this;
}

FormatArgs& FormatArgs::argRef(const String& value)
{
    return arg(value);
}

FormatArgs& FormatArgs::argText(const char* ansi)
{
    return add(String(ansi), 0, L' ');
}

FormatArgs& FormatArgs::argWide(const wchar_t* text)
{
    return add(String(text), 0, L' ');
}

FormatArgs& FormatArgs::argInt(int value, int width, int base, wchar_t fill)
{
    return add(String::number(value, base), width, fill);
}

FormatArgs& FormatArgs::argNumber(unsigned int value, int width, int base, wchar_t fill)
{
    return add(String::number(value, base), width, fill);
}

FormatArgs& FormatArgs::argNumber(unsigned short value, int width, int base, wchar_t fill)
{
    return add(String::number(value, base), width, fill);
}

FormatArgs& FormatArgs::argNumber(long value, int width, int base, wchar_t fill)
{
    return add(String::number(value, base), width, fill);
}

FormatArgs& FormatArgs::argNumber(unsigned long value, int width, int base, wchar_t fill)
{
    return add(String::number(value, base), width, fill);
}

FormatArgs& FormatArgs::argNumber(long long value, int width, int base, wchar_t fill)
{
    return add(String::number(value, base), width, fill);
}

FormatArgs& FormatArgs::argNumber(unsigned long long value, int width, int base, wchar_t fill)
{
    return add(String::number(value, base), width, fill);
}

FormatArgs& FormatArgs::argReal(double value)
{
    return add(String::number(value, 'g', -1), 0, L' ');
}

FormatArgs& FormatArgs::argReal(double value, char format, int precision)
{
    return add(String::number(value, format, precision), 0, L' ');
}

FormatArgs& FormatArgs::argBool(bool value)
{
    return add(String(value ? "true" : "false"), 0, L' ');
}

// Leaves the format and the arguments untouched, so it can be called again, also after more
// arguments were added.
String FormatArgs::str() const
{
    return formatPlaceholders(format_, args_);
}

} // namespace vork
