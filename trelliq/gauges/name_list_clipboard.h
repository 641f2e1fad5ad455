// NameListClipboardData: the list of names that the channel editors put on the clipboard; here its
// archive form (the clipboard formats come with the channel editors).
#pragma once

#include <vector>

#include "vork/base/string.h"

namespace vork {
class Archive;
}

class NameListClipboardData
{
public:
    /// A 32-bit version, written as 0, then the names as a sequence of texts. A record of a later
    /// version is read without names (they stay empty).
    void serialize(vork::Archive& archive);

    std::vector<vork::String> names;
};
