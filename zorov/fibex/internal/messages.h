// Problems collected while a FIBEX file is scanned or imported, rendered as one text.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class VFibexImportMessages
{
public:
    enum Category : int { kGeneral = 0, kSignalMapping = 1, kPduLength = 2 };

    /// Appends a general message; null is ignored.
    void AddError(const char* text);
    /// General messages without limit; the first five names of categories 1 and 2; others ignored.
    void Add(int category, const char* text);
    bool IsEmpty() const;
    std::string GetText() const;

private:
    std::array<std::vector<std::string>, 3> mTexts;
    std::array<std::uint32_t, 3> mCounts {};
};
