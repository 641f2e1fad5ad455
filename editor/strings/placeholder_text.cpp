#include "editor/strings/placeholder_text.h"

#include <algorithm>

namespace editor {

std::string PlaceholderText::Placeholder(unsigned number)
{
    return "<VarArg" + std::to_string(number) + ">";
}

void PlaceholderText::AppendTemplate(std::string_view text)
{
    mText += text;
}

void PlaceholderText::AppendFilled(std::string_view text)
{
    mFilled.emplace_back(mText.size(), mText.size() + text.size());
    mText += text;
}

void PlaceholderText::Append(const PlaceholderText& other)
{
    const std::size_t offset = mText.size();
    for (const auto& range : other.mFilled)
        mFilled.emplace_back(range.first + offset, range.second + offset);
    mText += other.mText;
}

bool PlaceholderText::Fill(std::string_view placeholder, std::string_view value)
{
    if (placeholder.empty())
        return false;
    std::size_t pos = 0;
    for (;;) {
        pos = mText.find(placeholder, pos);
        if (pos == std::string::npos)
            return false;
        const std::size_t end = pos + placeholder.size();
        // A filled value (even an empty one) inside the match means the match is not the template's.
        const auto clash = std::find_if(mFilled.begin(), mFilled.end(),
            [&](const auto& range) { return range.first < end && range.second > pos; });
        if (clash == mFilled.end())
            break;
        pos = std::max(pos + 1, clash->second);
    }
    const std::size_t end = pos + placeholder.size();
    mText.replace(pos, placeholder.size(), value);
    const std::ptrdiff_t shift
        = static_cast<std::ptrdiff_t>(value.size()) - static_cast<std::ptrdiff_t>(placeholder.size());
    auto insertAt = mFilled.end();
    for (auto it = mFilled.begin(); it != mFilled.end(); ++it) {
        if (it->first >= end) {
            if (insertAt == mFilled.end())
                insertAt = it;
            it->first = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(it->first) + shift);
            it->second = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(it->second) + shift);
        }
    }
    mFilled.emplace(insertAt, pos, pos + value.size());
    return true;
}

} // namespace editor
