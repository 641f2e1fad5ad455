// The placeholder names of DBC texts: the dummy node "<Word>__XXX", the access-type word
// "DUMMY_NODE_<WORD><code>" of an environment variable and the message "<WORD>__INDEPENDENT_SIG_MSG"
// that holds signals of no message. Each tool writes them with a word of its own; they are known by
// their form. A word is an ASCII letter followed by ASCII letters and digits: in any case in the dummy
// node, in upper case in the other two.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Declarations below are the shared library's interface.
#pragma GCC visibility push(default)

/// The project's own word, which a database that was read from no text writes.
inline constexpr std::string_view kOwnPlaceholderWord = "Korvid";

/// The word of a dummy node name ("Zeta" of "Zeta__XXX"); empty when the name has another form.
std::string_view DummyNodeWord(std::string_view name);
inline bool IsDummyNodeName(std::string_view name)
{
    return !DummyNodeWord(name).empty();
}

/// The two parts of an access-type word: its word and the hexadecimal digits of its code.
struct DummyAccessParts
{
    std::string_view word;
    std::string_view digits;
};

/// Splits "DUMMY_NODE_<WORD><code>" (the code one or more hexadecimal digits of either case); nothing
/// for a text of another form. Where the text goes on with `known` (an upper-case word the caller
/// met already) and digits follow, that is the word; otherwise the word ends before the first
/// character that is no upper-case letter (so a word of another text that ends in a digit, or a code
/// that starts with a letter, needs `known`).
std::optional<DummyAccessParts> SplitDummyAccess(std::string_view text, std::string_view known);

/// The word of a message name "ZETA__INDEPENDENT_SIG_MSG"; empty for a name of another form.
std::string_view IndependentSignalsWord(std::string_view name);

/// The identifier of the message of signals without a message.
inline constexpr std::uint32_t kIndependentSignalsId = 0xC0000000u;
/// That message: its identifier and a name of its form.
inline bool IsIndependentSignalsMessage(std::uint32_t id, std::string_view name)
{
    return id == kIndependentSignalsId && !IndependentSignalsWord(name).empty();
}

/// The three names made of a word.
std::string DummyNodeName(std::string_view word);
std::string DummyAccessPrefix(std::string_view word); ///< "DUMMY_NODE_" and the word
std::string IndependentSignalsName(std::string_view word);

/// The words a text spelled its placeholders with, each as spelled; empty for a form the text did
/// not use.
struct PlaceholderWords
{
    std::string node; ///< of the dummy node
    std::string access; ///< of the access-type words
    std::string message; ///< of the message of signals without a message

    /// The word each form is written with: the text's own for that form, else that of another form
    /// of the text in this form's case ("ZETA" gives the dummy node "Zeta"), else the project's own.
    std::string NodeWord() const;
    std::string AccessWord() const;
    std::string MessageWord() const;

    /// Keeps the words of this object and takes those of `earlier` for the forms this one lacks.
    void KeepFrom(const PlaceholderWords& earlier);

    friend bool operator==(const PlaceholderWords&, const PlaceholderWords&) = default;
};

#pragma GCC visibility pop
