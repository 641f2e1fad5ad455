#include "provider/row_helpers.h"

#include <cmath>
#include <limits>

namespace provider {

namespace {

struct Kind
{
    std::int32_t objectType;
    const char* name;
};

constexpr Kind kinds[] = {
    { 2, "Network" },
    { 6, "Node" },
    { 8, "Message" },
    { 10, "Signal" },
    { 20, "EnvVar" },
    { 32, "SignalType" },
    { 7, "Node - Mapped Rx Signal" },
    { 35, "Node - Tx Msg" },
    { 21, "ControlUnit - EnvVar" },
};

} // namespace

std::int32_t ObjectTypeFromLibraryKind(std::uint32_t kind)
{
    return kind < std::size(kinds) ? kinds[kind].objectType : 2;
}

std::string LibraryKindName(std::uint32_t kind)
{
    return kind < std::size(kinds) ? kinds[kind].name : "Unknown type";
}

void SplitEnumValues(const std::string& text, std::vector<std::string>& list)
{
    list.clear();
    if (text.empty()) {
        list.emplace_back();
        return;
    }
    std::size_t current = 0;
    for (;;) {
        const std::size_t lf = text.find('\n', current);
        if (lf == std::string::npos) {
            list.push_back(text.substr(current));
            return;
        }
        // The name ends one character before the LF, which drops the CR of a CR LF pair. An LF right
        // at the start of a name leaves nothing to drop; the name is then empty.
        list.push_back(lf > current ? text.substr(current, lf - current - 1) : std::string());
        current = lf + 1;
    }
}

std::size_t PositionInList(const std::vector<std::string>& list, const std::string& text)
{
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i] == text)
            return i;
    }
    return list.size();
}

double Limited(double value)
{
    constexpr double top = std::numeric_limits<double>::max();
    if (value < -top)
        return -top;
    if (value > top)
        return top;
    return value;
}

} // namespace provider
