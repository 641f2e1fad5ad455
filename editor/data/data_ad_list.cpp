#include "editor/data/data_ad_list.h"

#include "editor/shell/output.h"
#include "editor/strings/res_string.h"

#include <cstdint>
#include <cstdio>

namespace editor {

int MakeFreeCopyName(
    const std::string& source, std::string& newName, const std::function<bool(const std::string&)>& taken)
{
    const std::string infix = VResString(33192).c_str();
    std::uint32_t n = 1;
    for (;;) {
        std::string candidate = source + infix + std::to_string(static_cast<std::int32_t>(n));
        if (candidate.size() >= 256)
            candidate.erase(0, candidate.size() - 255);
        newName = candidate;
        if (!taken(newName))
            return 0;
        if (++n == 0)
            break;
    }
    char trace[256];
    std::snprintf(trace, sizeof trace, VResString(33158).c_str(), 279,
        "VValidationResult::RuntimeError_CanNotCreateNewName", "Data\\SigbaseDataAdList", __LINE__);
    OutputDebugText(trace);
    return 279;
}

} // namespace editor
