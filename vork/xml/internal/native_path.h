// File-system paths of the library's path texts: UTF-8, either separator accepted.
#pragma once

#include <filesystem>
#include <string>

#include "vork/base/string.h"

namespace vork::xmlpath {

inline std::filesystem::path native(const String& path)
{
    std::string bytes = toUtf8(path);
    for (char& c : bytes) {
        if (c == '\\')
            c = '/';
    }
    return std::filesystem::path(bytes);
}

} // namespace vork::xmlpath
