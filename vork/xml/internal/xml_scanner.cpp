// The XML reader's state machine: one step per character, no look-ahead, no recursion.
#include "vork/xml/internal/xml_scanner.h"

#include <climits>
#include <cstdint>
#include <utility>
#include <vector>

namespace vork::xmlscan {

bool isWhitespace(wchar_t c)
{
    return c == L'\t' || c == L'\n' || c == L'\r' || c == L' ';
}

// Nothing above 0xFFFD passes, so a name cannot contain supplementary characters. The gaps at 0xD7
// and 0xF7 leave out the multiplication and division signs.
bool isNameStartChar(wchar_t c)
{
    const auto u = static_cast<std::uint32_t>(c);
    if (u < 0x80)
        return u == ':' || u == '_' || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
    return (u >= 0xC0 && u <= 0xD6) || (u >= 0xD8 && u <= 0xF6) || (u >= 0xF8 && u <= 0x2FF)
        || (u >= 0x370 && u <= 0x37D) || (u >= 0x37F && u <= 0x1FFF) || (u >= 0x200C && u <= 0x200F)
        || (u >= 0x2070 && u <= 0x218F) || (u >= 0x2C00 && u <= 0x2FEF) || (u >= 0x3001 && u <= 0xD7FF)
        || (u >= 0xF900 && u <= 0xFDCF) || (u >= 0xFDF0 && u <= 0xFFFD);
}

// Adds the characters allowed only after the first one. The scanner extends a name for as long as
// this holds, and the first character that fails acts as its delimiter.
bool isNameChar(wchar_t c)
{
    const auto u = static_cast<std::uint32_t>(c);
    return isNameStartChar(c) || u == '-' || u == '.' || (u >= '0' && u <= '9') || u == 0xB7
        || (u >= 0x300 && u <= 0x36F) || u == 0x203F || u == 0x2040;
}

namespace {

// What the scanner is in the middle of when the next character arrives. A new state needs a case
// in step() and, if input must not end in it, a line in isTagState().
enum class State {
    Prolog,
    MarkupStart,
    ElementName,
    InStartTag,
    AttributeName,
    AfterAttributeName,
    BeforeAttributeValue,
    AttributeValueStart,
    AttributeValue,
    EmptyElementEnd,
    EndTagStart,
    EndTagName,
    AfterEndTagName,
    Content,
    Text,
    BangStart,
    Declaration,
    CDataKeyword,
    CDataStart,
    CData,
    CommentOpen,
    CommentStart,
    Comment,
    CommentHyphen1,
    CommentHyphen2,
    PiStart,
    PiTarget,
    PiBetween,
    PiName,
    PiAfterName,
    PiBeforeValue,
    PiValueStart,
    PiValue,
    PiEnd,
};

// States inside a start or end tag: input that stops there is incomplete.
bool isTagState(State s)
{
    switch (s) {
    case State::MarkupStart:
    case State::ElementName:
    case State::InStartTag:
    case State::AttributeName:
    case State::AfterAttributeName:
    case State::BeforeAttributeValue:
    case State::AttributeValueStart:
    case State::AttributeValue:
    case State::EmptyElementEnd:
    case State::EndTagStart:
    case State::EndTagName:
    case State::AfterEndTagName:
        return true;
    default:
        return false;
    }
}

int clampToInt(std::int64_t v)
{
    return v > INT_MAX ? INT_MAX : static_cast<int>(v);
}

// Runs one scan. step() moves between the states and reports finished pieces to the sink as slices
// of the input, undecoded. text_ is a view and sink_ a reference, so what they refer to must
// outlive the object. run() resets only pos_, so a second scan needs a new Scanner.
class Scanner
{
public:
    Scanner(std::wstring_view text, Sink& sink) : text_(text), sink_(sink) {}

    Result run()
    {
        if (text_.empty())
            return {};
        for (pos_ = 0; pos_ < text_.size(); ++pos_) {
            const wchar_t c = text_[pos_];
            // Line and column advance only after the step succeeds, so inside step() and failure()
            // they give the current character, counted from zero.
            if (!step(c))
                return failure();
            if (c == L'\n') {
                ++line_;
                column_ = 0;
            } else if (c != L'\r') {
                // A carriage return takes no column, so both common line endings count alike. A
                // character beyond 0xFFFF counts as two, its length in UTF-16.
                column_ += static_cast<std::uint32_t>(c) > 0xFFFF ? 2 : 1;
            }
        }
        // Running out of input is an error while an element is open or a tag is unfinished; the
        // position is then just after the last character. White space alone leaves the state at
        // Prolog and succeeds.
        if (!open_.empty() || isTagState(state_))
            return {false, clampToInt(line_), clampToInt(column_)};
        return {true, 0, 0};
    }

private:
    Result failure() const
    {
        if (failAtMark_)
            return {false, clampToInt(markLine_), clampToInt(markColumn_)};
        return {false, clampToInt(line_), clampToInt(column_)};
    }

    // Excludes the current character, so the slice has to be taken while pos_ is still on the
    // delimiter.
    std::wstring_view fromMark() const { return text_.substr(mark_, pos_ - mark_); }

    // There is only one mark, overwritten by the next name, value or text. What is needed longer
    // must be kept elsewhere, as open_ does for element names.
    void setMark()
    {
        mark_ = pos_;
        markLine_ = line_;
        markColumn_ = column_;
    }

    // Called at the first character after the name, so the sink sees the element before its
    // attributes.
    void startElement()
    {
        open_.emplace_back(mark_, pos_ - mark_);
        sink_.startElement(fromMark());
    }

    // The stack needs no check here: EmptyElementEnd is reached only after startElement() has
    // pushed the element.
    void endEmptyElement()
    {
        open_.pop_back();
        sink_.endElement();
    }

    // An end tag must close the innermost open element, by name.
    bool endNamedElement()
    {
        // The empty test must come first, because back() on an empty vector is undefined. If
        // element a meets an end tag b, the mismatch is found at the character after b, but the
        // mark makes the report point to b.
        if (open_.empty() || text_.substr(open_.back().first, open_.back().second) != fromMark()) {
            failAtMark_ = true;
            return false;
        }
        open_.pop_back();
        sink_.endElement();
        return true;
    }

    // The resume state is where the scan returns after a comment, CDATA section, declaration or
    // processing instruction. Tags ignore it and go on in Content.
    void beginMarkup(State resume)
    {
        resume_ = resume;
        state_ = State::MarkupStart;
    }

    // Handles one character; false means it does not fit the state and ends the scan. A character
    // is not offered twice, so a delimiter must both finish the old piece and select the next
    // state.
    bool step(wchar_t c)
    {
        switch (state_) {
        // Only white space and markup may precede the first element. A comment returns here
        // through resume_, so it does not open the way for text.
        case State::Prolog:
            if (c == L'<')
                beginMarkup(State::Prolog);
            else if (!isWhitespace(c))
                return false;
            return true;

        case State::MarkupStart:
            if (c == L'/') {
                state_ = State::EndTagStart;
            } else if (isNameStartChar(c)) {
                // Tested before the name is read, so the sink is never nested deeper than
                // maxDepth.
                if (open_.size() >= maxDepth)
                    return false;
                setMark();
                state_ = State::ElementName;
            } else if (c == L'?') {
                state_ = State::PiStart;
            } else if (c == L'!') {
                state_ = State::BangStart;
            } else {
                return false;
            }
            return true;

        case State::ElementName:
            if (isNameChar(c))
                return true;
            if (isWhitespace(c)) {
                startElement();
                state_ = State::InStartTag;
            } else if (c == L'/') {
                startElement();
                state_ = State::EmptyElementEnd;
            } else if (c == L'>') {
                startElement();
                state_ = State::Content;
            } else {
                return false;
            }
            return true;

        case State::InStartTag:
            if (isNameChar(c)) {
                setMark();
                state_ = State::AttributeName;
            } else if (c == L'/') {
                state_ = State::EmptyElementEnd;
            } else if (c == L'>') {
                state_ = State::Content;
            } else if (!isWhitespace(c)) {
                return false;
            }
            return true;

        case State::AttributeName:
            if (isNameChar(c))
                return true;
            if (c == L'=') {
                sink_.attributeName(fromMark());
                state_ = State::BeforeAttributeValue;
            } else if (isWhitespace(c)) {
                sink_.attributeName(fromMark());
                state_ = State::AfterAttributeName;
            } else {
                return false;
            }
            return true;

        case State::AfterAttributeName:
            if (c == L'=')
                state_ = State::BeforeAttributeValue;
            else if (!isWhitespace(c))
                return false;
            return true;

        case State::BeforeAttributeValue:
            if (c == L'"' || c == L'\'') {
                quote_ = c;
                state_ = State::AttributeValueStart;
            } else if (!isWhitespace(c)) {
                return false;
            }
            return true;

        // Kept apart from AttributeValue so that a quote closing at once gives an empty value, and
        // otherwise the mark lands on the first character of the value.
        case State::AttributeValueStart:
            if (c == quote_) {
                sink_.attributeValue({});
                state_ = State::InStartTag;
            } else if (c == L'<') {
                return false;
            } else {
                setMark();
                state_ = State::AttributeValue;
            }
            return true;

        case State::AttributeValue:
            if (c == quote_) {
                sink_.attributeValue(fromMark());
                state_ = State::InStartTag;
            } else if (c == L'<') {
                return false;
            }
            return true;

        case State::EmptyElementEnd:
            if (c != L'>')
                return false;
            endEmptyElement();
            state_ = State::Content;
            return true;

        case State::EndTagStart:
            if (!isNameStartChar(c))
                return false;
            setMark();
            state_ = State::EndTagName;
            return true;

        case State::EndTagName:
            if (isNameChar(c))
                return true;
            if (c == L'>') {
                if (!endNamedElement())
                    return false;
                state_ = State::Content;
            } else if (isWhitespace(c)) {
                // The name is compared and the element closed as soon as the name ends, even if
                // white space follows; AfterEndTagName only waits for '>'.
                if (!endNamedElement())
                    return false;
                state_ = State::AfterEndTagName;
            } else {
                return false;
            }
            return true;

        case State::AfterEndTagName:
            if (c == L'>')
                state_ = State::Content;
            else if (!isWhitespace(c))
                return false;
            return true;

        case State::Content:
            if (c == L'<') {
                beginMarkup(State::Content);
            } else {
                setMark();
                // The mark is set even on white space, which may turn out to be the start of a
                // real text.
                textHasContent_ = !isWhitespace(c);
                state_ = State::Text;
            }
            return true;

        case State::Text:
            if (c == L'<') {
                // A run of pure white space is dropped; if another character occurs, the whole run
                // is passed, blanks at both ends included. A comment in the middle of a text
                // splits it into two calls.
                if (textHasContent_)
                    sink_.text(fromMark());
                beginMarkup(State::Content);
            } else if (!textHasContent_ && !isWhitespace(c)) {
                textHasContent_ = true;
            }
            return true;

        case State::BangStart:
            if (c == L'-') {
                state_ = State::CommentOpen;
            } else if (c == L'[') {
                bufferLength_ = 0;
                state_ = State::CDataKeyword;
            } else if (isNameStartChar(c)) {
                setMark();
                state_ = State::Declaration;
            } else {
                return false;
            }
            return true;

        case State::Declaration:
            if (c == L'>')
                state_ = resume_;
            return true;

        case State::CDataKeyword: {
            static constexpr char keyword[] = "CDATA[";
            buffer_[bufferLength_++] = narrowed(c);
            if (bufferLength_ == 6) {
                if (std::string_view(buffer_, 6) != keyword)
                    return false;
                bufferLength_ = 0;
                state_ = State::CDataStart;
            }
            return true;
        }

        // The first character may already belong to the terminator: ]]> directly after the opening
        // gives an empty section.
        case State::CDataStart:
            contentStart_ = pos_;
            terminator_ = pos_;
            bufferLength_ = 0;
            if (c == L']')
                buffer_[bufferLength_++] = ']';
            state_ = State::CData;
            return true;

        // The buffer holds the latest characters of an unbroken run of ']' and '>', and
        // terminator_ is the position of the first one held. Any other character empties it.
        case State::CData:
            if (c != L']' && c != L'>') {
                bufferLength_ = 0;
                return true;
            }
            if (bufferLength_ == 0)
                terminator_ = pos_;
            buffer_[bufferLength_++] = static_cast<char>(c);
            // The window slides by one. For x]]]> it starts at index 1 and, when '>' arrives,
            // drops the first bracket and moves to index 2, so the content is x].
            if (bufferLength_ > 3) {
                buffer_[0] = buffer_[1];
                buffer_[1] = buffer_[2];
                buffer_[2] = buffer_[3];
                bufferLength_ = 3;
                ++terminator_;
            }
            if (std::string_view(buffer_, bufferLength_) == "]]>") {
                sink_.cdata(text_.substr(contentStart_, terminator_ - contentStart_));
                state_ = resume_;
            }
            return true;

        case State::CommentOpen:
            if (c != L'-')
                return false;
            state_ = State::CommentStart;
            return true;

        case State::CommentStart:
            contentStart_ = pos_;
            // A hyphen here may already begin the terminator. Taken as plain content, it would
            // keep an empty comment from ending.
            if (c == L'-') {
                terminator_ = pos_;
                state_ = State::CommentHyphen1;
            } else {
                state_ = State::Comment;
            }
            return true;

        case State::Comment:
            if (c == L'-') {
                terminator_ = pos_;
                state_ = State::CommentHyphen1;
            }
            return true;

        case State::CommentHyphen1:
            state_ = c == L'-' ? State::CommentHyphen2 : State::Comment;
            return true;

        case State::CommentHyphen2:
            // Two hyphens must be followed by '>', so a comment can neither contain them nor end
            // in three.
            if (c != L'>')
                return false;
            sink_.comment(text_.substr(contentStart_, terminator_ - contentStart_));
            state_ = resume_;
            return true;

        // The target name is checked but not reported. After it only pairs of name and quoted
        // value are accepted, read like attributes but passed to separate sink calls.
        case State::PiStart:
            if (!isNameStartChar(c))
                return false;
            state_ = State::PiTarget;
            return true;

        case State::PiTarget:
            if (isNameChar(c))
                return true;
            if (isWhitespace(c))
                state_ = State::PiBetween;
            else if (c == L'?')
                state_ = State::PiEnd;
            else
                return false;
            return true;

        case State::PiBetween:
            if (isNameChar(c)) {
                setMark();
                state_ = State::PiName;
            } else if (c == L'?') {
                state_ = State::PiEnd;
            } else if (!isWhitespace(c)) {
                return false;
            }
            return true;

        case State::PiName:
            if (isNameChar(c))
                return true;
            if (c == L'=') {
                sink_.pseudoAttributeName(fromMark());
                state_ = State::PiBeforeValue;
            } else if (isWhitespace(c)) {
                sink_.pseudoAttributeName(fromMark());
                state_ = State::PiAfterName;
            } else {
                return false;
            }
            return true;

        case State::PiAfterName:
            if (c == L'=')
                state_ = State::PiBeforeValue;
            else if (!isWhitespace(c))
                return false;
            return true;

        case State::PiBeforeValue:
            if (c == L'"' || c == L'\'') {
                quote_ = c;
                state_ = State::PiValueStart;
            } else if (!isWhitespace(c)) {
                return false;
            }
            return true;

        case State::PiValueStart:
            if (c == quote_) {
                sink_.pseudoAttributeValue({});
                state_ = State::PiBetween;
            } else if (c == L'<') {
                return false;
            } else {
                setMark();
                state_ = State::PiValue;
            }
            return true;

        case State::PiValue:
            if (c == quote_) {
                sink_.pseudoAttributeValue(fromMark());
                state_ = State::PiBetween;
            } else if (c == L'<') {
                return false;
            }
            return true;

        case State::PiEnd:
            if (c == L'>')
                state_ = resume_;
            return true;
        }
        return false;
    }

    // A plain cast could make a foreign character look like a keyword letter: U+0143 cut to eight
    // bits is 'C'. The '?' does not occur in the keyword, so the comparison fails.
    static char narrowed(wchar_t c) { return static_cast<std::uint32_t>(c) < 0x80 ? static_cast<char>(c) : '?'; }

    std::wstring_view text_;
    Sink& sink_;
    State state_ = State::Prolog;
    State resume_ = State::Prolog;
    std::size_t pos_ = 0;
    std::size_t mark_ = 0;
    std::size_t contentStart_ = 0;
    std::size_t terminator_ = 0;
    std::int64_t line_ = 0;
    std::int64_t column_ = 0;
    std::int64_t markLine_ = 0;
    std::int64_t markColumn_ = 0;
    bool failAtMark_ = false;
    bool textHasContent_ = false;
    wchar_t quote_ = L'"';
    // Serves both the CDATA keyword, six characters, and the terminator window, four at most.
    char buffer_[8] = {};
    std::size_t bufferLength_ = 0;
    // Offset and length in text_ of the name of each open element, innermost last.
    std::vector<std::pair<std::size_t, std::size_t>> open_;
};

} // namespace

// The slices given to the sink point into text and are valid only as long as its characters are.
// When the scan fails, the sink has already received the pieces reported before that point.
Result scan(std::wstring_view text, Sink& sink)
{
    return Scanner(text, sink).run();
}

} // namespace vork::xmlscan
