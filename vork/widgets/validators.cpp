// Number validators over regular expressions and the core string parsers.
#include "vork/widgets/validators.h"

#include <wx/regex.h>

namespace vork::gui::wx {

Validator::~Validator() = default;

void Validator::fixup(String&) const { }

PatternPair::PatternPair() = default;
PatternPair::~PatternPair() = default;

// Has to run before acceptable or intermediate, which use the expressions without a null check;
// the validators call it in their constructors. A later call replaces both expressions.
void PatternPair::set(const char* acceptable, const char* intermediate)
{
    acceptable_ = std::make_unique<wxRegEx>(acceptable);
    intermediate_ = std::make_unique<wxRegEx>(intermediate);
}

bool PatternPair::acceptable(const String& text) const
{
    // Matches also succeeds on a part of the text, so the patterns carry ^ and $ to cover all of
    // it.
    return acceptable_->Matches(text);
}

bool PatternPair::intermediate(const String& text) const
{
    return intermediate_->Matches(text);
}

namespace {

// Intermediate patterns admit only characters that can be part of a number of the base.
constexpr const char* hexAcceptable = "^(0[xX])?[0-9a-fA-F]+$";
// Differs from the acceptable pattern only in allowing no digits after the prefix, so "0x" is
// Intermediate and "0x1" Acceptable.
constexpr const char* hexIntermediate = "^(0[xX])?[0-9a-fA-F]*$";

bool hasSpace(const String& text)
{
    return text.find(L' ') != String::npos;
}

} // namespace

IntValidator::IntValidator(int base)
    : base_(base)
{
    if (base == 16)
        patterns_.set(hexAcceptable, hexIntermediate);
    else
        patterns_.set("^[-+]?[0-9]+$", "^([-+]|[0-9])*$");
}

Validator::State IntValidator::validate(String& text, int&) const
{
    if (hasSpace(text))
        return Invalid;
    if (text.empty())
        return Intermediate;
    if (minimum < 0 && text == "-")
        return Intermediate;
    if (!patterns_.intermediate(text))
        return Invalid;
    if (!patterns_.acceptable(text))
        return Intermediate;
    bool ok = true;
    int value = text.toInt(&ok, base_);
    if (!ok)
        return Invalid;
    if (value < 0 && minimum >= 0)
        return Invalid;
    if (value >= minimum && value <= maximum)
        return Acceptable;
    // Out of range is judged by whether more digits could help, since they only move a value away
    // from zero. With a range of 10 to 99, 5 is Intermediate and 100 Invalid; with -50 to -10, -5
    // is Intermediate and -60 Invalid.
    if (value >= 0)
        return value <= maximum ? Intermediate : Invalid;
    return value >= minimum ? Intermediate : Invalid;
}

UIntValidator::UIntValidator(int base)
{
    setBase(base);
}

UIntValidator::UIntValidator(unsigned maximum_, int base, unsigned minDigits_)
    : maximum(maximum_)
    , minDigits(minDigits_)
{
    setBase(base);
}

void UIntValidator::setBase(int base)
{
    // The base and the patterns change together, because validate checks the text with the one and
    // parses it with the other.
    base_ = base;
    if (base == 16)
        patterns_.set(hexAcceptable, hexIntermediate);
    else
        patterns_.set("^[0-9]+$", "^[0-9]*$");
}

Validator::State UIntValidator::validate(String& text, int&) const
{
    if (hasSpace(text))
        return Invalid;
    if (text.empty())
        return emptyAcceptable ? Acceptable : Intermediate;
    if (!patterns_.intermediate(text))
        return Invalid;
    if (!patterns_.acceptable(text))
        return Intermediate;
    bool ok = true;
    unsigned value = text.toUInt(&ok, base_);
    if (!ok)
        return Invalid;
    // More digits can raise a value that is too small, unless it is already above the maximum.
    if (value < minimum)
        return value <= maximum ? Intermediate : Invalid;
    if (value > maximum)
        return Invalid;
    // A value in range may still be too short: with minDigits 4, "12" is Intermediate until fixup
    // makes it "0012".
    return text.length() < minDigits ? Intermediate : Acceptable;
}

void UIntValidator::fixup(String& text) const
{
    if (text.length() < minDigits)
        text.pad(int(minDigits), L'0');
}

DoubleValidator::DoubleValidator()
{
    // A number may have a fraction or an exponent but not both: "1.5" and "1e-5" are Acceptable,
    // "1." and "1e" Intermediate, "1.5e3" Invalid.
    patterns_.set("^[-+]?(([0-9]+[eE]-?[0-9]+)|([0-9]*(\\.[0-9]+)?))$", "^[-+]?[0-9]*(([eE]-?)|\\.)?[0-9]*$");
}

Validator::State DoubleValidator::validate(String& text, int&) const
{
    if (hasSpace(text))
        return Invalid;
    if (text.empty())
        return emptyAcceptable ? Acceptable : Intermediate;
    if (minimum < 0 && text == "-")
        return Intermediate;
    if (!patterns_.intermediate(text))
        return Invalid;
    State state = patterns_.acceptable(text) ? Acceptable : Intermediate;
    // a sign or a point alone is no number yet
    if (text == "-" || text == "+" || text == ".")
        state = Intermediate;
    if (!rangeEnabled)
        return state;
    bool ok = true;
    double value = text.toDouble(&ok);
    // A text that does not parse keeps the verdict of the patterns, as there is no value to
    // compare with the range.
    if (!ok)
        return state;
    if (value < 0 && minimum >= 0)
        return Invalid;
    // Returns the pattern's verdict, not Acceptable: "1." within 0 to 10 stays Intermediate.
    if (value >= minimum && value <= maximum)
        return state;
    if (value >= 0)
        return value <= maximum ? Intermediate : Invalid;
    return value >= minimum ? Intermediate : Invalid;
}

} // namespace vork::gui::wx
