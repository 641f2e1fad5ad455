/*
 * Picks free names for copied messages and nodes and checks object names. Both makers ask the
 * caller's callback whether a candidate is taken, count upwards and return the first free name, or
 * nullopt once their counter range is used up. Candidates share one length limit that cuts from
 * the front, so the number at the end survives. Names handed out are not remembered here, so two
 * calls without creating an object in between can give the same name.
 */
#include "plugins/j1939/j1939_names.h"

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace j1939 {

namespace {

constexpr std::size_t kMaxNameLength = 255;

std::string keepNameTail(std::string name)
{
    if (name.size() > kMaxNameLength)
        name.erase(0, name.size() - kMaxNameLength);
    return name;
}

bool readHexCounter(const std::string& digits, std::uint16_t& counter)
{
    if (digits.size() != 4)
        return false;
    // strtoul would also accept blanks, a sign or a 0x prefix, so each character is checked first.
    for (char c : digits)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    counter = static_cast<std::uint16_t>(std::strtoul(digits.c_str(), nullptr, 16));
    return true;
}

} // namespace

int CheckObjectName(const std::string& name)
{
    if (name.size() > 32)
        return 1;
    if (name.empty())
        return 2;
    const unsigned char first = static_cast<unsigned char>(name.front());
    if (!std::isalpha(first) && first != '_')
        return 3;
    return 0;
}

std::string ShortenNameSuffix(const std::string& suffix)
{
    std::string result;
    for (char c : suffix)
        if (c != '\'')
            result += c;
    // Capitals, digits and underscores stay: "EngineControl1" has 14 characters and becomes "EC1".
    if (result.size() > 10) {
        std::string capitals;
        for (char c : result)
            if (!std::islower(static_cast<unsigned char>(c)))
                capitals += c;
        result = capitals;
    }
    return result;
}

std::optional<std::string> MakeUniqueMessageName(
    const std::string& suffix, const std::string& base, const NameTaken& taken)
{
    std::string name = base;
    // The first increment wraps 0xFFFF to 0000; a base ending in "_0009" goes on with "_000a"
    // instead.
    std::uint16_t counter = 0xFFFF;
    if (name.size() >= 5 && name[name.size() - 5] == '_' && readHexCounter(name.substr(name.size() - 4), counter))
        name.erase(name.size() - 5);
    const std::string ending = ShortenNameSuffix(suffix);
    const bool endsWithSuffix
        = name.size() >= ending.size() && name.compare(name.size() - ending.size(), ending.size(), ending) == 0;
    if (!endsWithSuffix)
        name += "_" + ending;
    name = keepNameTail(name);
    if (!taken(name))
        return name;
    // 0x10000 attempts on a 16-bit counter try each value once, whatever the start.
    for (int attempt = 0; attempt < 0x10000; ++attempt) {
        ++counter;
        char digits[8];
        std::snprintf(digits, sizeof digits, "_%04x", static_cast<unsigned>(counter));
        const std::string candidate = keepNameTail(name + digits);
        if (!taken(candidate))
            return candidate;
    }
    return std::nullopt;
}

std::optional<std::string> MakeUniqueNodeName(
    const std::string& base, const NameTaken& taken, const std::string& copyWord)
{
    const std::string separator = "_" + copyWord + "_";
    std::string stem = base;
    unsigned long counter = 0;
    // "ECU_Copy_3" gives the stem "ECU" and first tries "ECU_Copy_4"; "ECU_Copy_x" has no number,
    // so it stays whole and gives "ECU_Copy_x_Copy_1".
    if (const auto at = base.find(separator); at != std::string::npos) {
        const std::string rest = base.substr(at + separator.size());
        char* end = nullptr;
        errno = 0;
        const unsigned long value = std::strtoul(rest.c_str(), &end, 0);
        if (end != rest.c_str() && errno == 0) {
            counter = value;
            stem = base.substr(0, at);
        }
    }
    // The mask keeps the number within 0 to 255, so 255 is followed by 0.
    for (int attempt = 0; attempt < 256; ++attempt) {
        ++counter;
        const std::string candidate = keepNameTail(stem + separator + std::to_string(counter & 0xFF));
        if (!taken(candidate))
            return candidate;
    }
    return std::nullopt;
}

} // namespace j1939
