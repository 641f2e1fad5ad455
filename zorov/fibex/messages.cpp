// The import message log.
#include "zorov/fibex/internal/messages.h"

void VFibexImportMessages::AddError(const char* text)
{
    if (text)
        mTexts[kGeneral].emplace_back(text);
}

void VFibexImportMessages::Add(int category, const char* text)
{
    if (category == kGeneral) {
        AddError(text);
        return;
    }
    if (category != kSignalMapping && category != kPduLength)
        return;
    if (mCounts[category] >= 5)
        return;
    ++mCounts[category];
    mTexts[category].emplace_back(text ? text : "");
}

bool VFibexImportMessages::IsEmpty() const
{
    return mTexts[0].empty() && mTexts[1].empty() && mTexts[2].empty();
}

namespace {
std::string joined(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += name + ", ";
    text.resize(text.size() - 2);
    return text;
}
} // namespace

std::string VFibexImportMessages::GetText() const
{
    std::string text;
    for (const std::string& message : mTexts[kGeneral])
        text += message + "\n";
    if (!mTexts[kSignalMapping].empty())
        text += "Some of the signals (" + joined(mTexts[kSignalMapping])
            + ",...) have incorrect mapping and may not be read!\n";
    if (!mTexts[kPduLength].empty())
        text += "Some of the PDUs (" + joined(mTexts[kPduLength])
            + ",...) have incorrect length and may not be read!";
    return text;
}
