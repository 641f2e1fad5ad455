// The forms of the placeholder names and the words a text wrote them with.
#include "zorov/core/placeholder_names.h"

namespace {

constexpr std::string_view kDummySuffix = "__XXX";
constexpr std::string_view kAccessPrefix = "DUMMY_NODE_";
constexpr std::string_view kIndependentSuffix = "__INDEPENDENT_SIG_MSG";

// Compares ASCII ranges directly, so the result does not depend on the locale and characters
// outside ASCII never count as letters.
bool isUpper(char c)
{
    return c >= 'A' && c <= 'Z';
}

bool isLower(char c)
{
    return c >= 'a' && c <= 'z';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isHexDigit(char c)
{
    return isDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// A letter, then letters and digits; with upperOnly, no lower-case letter anywhere.
bool isWord(std::string_view text, bool upperOnly)
{
    if (text.empty())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool letter = isUpper(c) || (!upperOnly && isLower(c));
        if (!letter && (i == 0 || !isDigit(c)))
            return false;
    }
    return true;
}

bool allHexDigits(std::string_view text)
{
    if (text.empty())
        return false;
    for (char c : text) {
        if (!isHexDigit(c))
            return false;
    }
    return true;
}

// The word of "<word><suffix>", or empty.
std::string_view wordBefore(std::string_view name, std::string_view suffix, bool upperOnly)
{
    // The `<=` demands at least one character before the suffix. "Zeta__XXX" has 9 characters and
    // the suffix 5, which leaves "Zeta". An underscore within the word fails isWord, so "A_B__XXX"
    // yields nothing. The result is a view into name and lives no longer than its text.
    if (name.size() <= suffix.size() || name.substr(name.size() - suffix.size()) != suffix)
        return {};
    const std::string_view word = name.substr(0, name.size() - suffix.size());
    return isWord(word, upperOnly) ? word : std::string_view();
}

std::string upper(std::string_view word)
{
    std::string result(word);
    for (char& c : result) {
        if (isLower(c))
            c = static_cast<char>(c - 'a' + 'A');
    }
    return result;
}

// "ZETA" as a dummy node spells it: "Zeta".
std::string capitalised(std::string_view word)
{
    // Starts at the second character because a word begins with a letter that stays as it is.
    // Digits pass unchanged: "ZETA2" becomes "Zeta2".
    std::string result(word);
    for (std::size_t i = 1; i < result.size(); ++i) {
        if (isUpper(result[i]))
            result[i] = static_cast<char>(result[i] - 'A' + 'a');
    }
    return result;
}

} // namespace

std::string_view DummyNodeWord(std::string_view name)
{
    return wordBefore(name, kDummySuffix, false);
}

std::optional<DummyAccessParts> SplitDummyAccess(std::string_view text, std::string_view known)
{
    if (text.substr(0, kAccessPrefix.size()) != kAccessPrefix)
        return std::nullopt;
    const std::string_view rest = text.substr(kAccessPrefix.size());
    // The order of the tests matters: substr(known.size()) throws when rest is shorter than known,
    // and the prefix comparison before it rules that out. An empty known fails isWord and falls
    // through to the general rule. With known "ZETA2", "DUMMY_NODE_ZETA28003" splits into "ZETA2"
    // and "8003".
    if (isWord(known, true) && rest.substr(0, known.size()) == known && allHexDigits(rest.substr(known.size())))
        return DummyAccessParts { rest.substr(0, known.size()), rest.substr(known.size()) };
    std::size_t end = 0;
    // Takes as many upper-case letters as it can: "ZETA8003" gives "ZETA" and "8003", but
    // "ZETAA003" gives "ZETAA" and "003". When letters run to the end, no digits are left and
    // allHexDigits refuses the empty rest.
    while (end < rest.size() && isUpper(rest[end]))
        ++end;
    if (end == 0 || !allHexDigits(rest.substr(end)))
        return std::nullopt;
    return DummyAccessParts { rest.substr(0, end), rest.substr(end) };
}

std::string_view IndependentSignalsWord(std::string_view name)
{
    return wordBefore(name, kIndependentSuffix, true);
}

std::string DummyNodeName(std::string_view word)
{
    return std::string(word) + std::string(kDummySuffix);
}

std::string DummyAccessPrefix(std::string_view word)
{
    return std::string(kAccessPrefix) + std::string(word);
}

std::string IndependentSignalsName(std::string_view word)
{
    return std::string(word) + std::string(kIndependentSuffix);
}

std::string PlaceholderWords::NodeWord() const
{
    // A text's own node word is returned untouched, whatever its case. The other two forms hold
    // upper-case words, so they are brought into the node's spelling first.
    if (!node.empty())
        return node;
    if (!access.empty())
        return capitalised(access);
    if (!message.empty())
        return capitalised(message);
    return std::string(kOwnPlaceholderWord);
}

std::string PlaceholderWords::AccessWord() const
{
    if (!access.empty())
        return access;
    // The node word comes before the message word and needs upper(), since SplitDummyAccess and
    // IndependentSignalsWord accept no lower-case letters in a word.
    if (!node.empty())
        return upper(node);
    if (!message.empty())
        return message;
    return upper(kOwnPlaceholderWord);
}

std::string PlaceholderWords::MessageWord() const
{
    if (!message.empty())
        return message;
    if (!node.empty())
        return upper(node);
    if (!access.empty())
        return access;
    return upper(kOwnPlaceholderWord);
}

void PlaceholderWords::KeepFrom(const PlaceholderWords& earlier)
{
    // Each form is filled on its own, so the result can mix words of both objects. A form missing
    // in both stays empty and is settled later by the fallbacks of NodeWord, AccessWord and
    // MessageWord.
    if (node.empty())
        node = earlier.node;
    if (access.empty())
        access = earlier.access;
    if (message.empty())
        message = earlier.message;
}
