#include "editor/strings/res_string.h"

#include "editor/shell/assertion.h"
#include "editor/strings/language.h"
#include "editor/strings/string_table.h"

#include <charconv>
#include <ostream>

namespace editor {

namespace {

constexpr char kSourcePath[] = "utilities\\SgbStringUtil";
// A loaded text holds at most this many characters.
constexpr std::size_t kMaxTextLength = 255;

} // namespace

VResString::VResString(unsigned id, bool exactSize)
{
    Load(id, exactSize);
}

VResString::VResString(unsigned id, const char* first)
{
    Load(id);
    ArgText(first);
}

VResString::VResString(unsigned id, const std::string& first)
{
    Load(id);
    Arg(first);
}

VResString::VResString(unsigned id, int first)
{
    Load(id);
    ArgInt(first);
}

VResString::VResString(unsigned id, unsigned int first)
{
    Load(id);
    ArgUInt(first);
}

VResString::VResString(unsigned id, unsigned long first)
{
    Load(id);
    ArgUInt(first);
}

VResString::VResString(unsigned id, double first)
{
    Load(id);
    ArgDouble(first);
}

void VResString::Load(unsigned id, bool /*exactSize*/)
{
    mArgCount = 0;
    const StringTable* module = GetResourceModule();
    if (!module)
        AssertFailed("hResourceModule", kSourcePath, 194);
    const std::string* text = module->Find(id);
    mText = PlaceholderText(text ? text->substr(0, kMaxTextLength) : std::string());
}

VResString& VResString::Arg(const std::string& text)
{
    return ArgText(text.c_str());
}

VResString& VResString::ArgText(const char* text)
{
    ++mArgCount;
    if (!mText.Fill(mArgCount, text ? text : ""))
        AssertFailed("patternPos", kSourcePath, 247);
    return *this;
}

VResString& VResString::ArgInt(int value)
{
    return ArgText(std::to_string(value).c_str());
}

VResString& VResString::ArgUInt(unsigned int value)
{
    return ArgText(std::to_string(value).c_str());
}

VResString& VResString::ArgUInt(unsigned long value)
{
    return ArgText(std::to_string(value).c_str());
}

VResString& VResString::ArgDouble(double value)
{
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    return ArgText(std::string(buffer, result.ptr).c_str());
}

std::ostream& operator<<(std::ostream& stream, const VResString& text)
{
    return stream << text.str();
}

} // namespace editor
