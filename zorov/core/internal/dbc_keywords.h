// The DBC keyword vocabulary in table order.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace zorov_core {

/// The 8 or 4 bytes at p as one word.
inline std::uint64_t textWord8(const char* p)
{
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

inline std::uint32_t textWord4(const char* p)
{
    std::uint32_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

/// Whether two texts are equal; those of 4 to 16 bytes compare in two words each (overlapping for
/// lengths under 8 and 16), without a call.
inline bool sameText(std::string_view a, std::string_view b)
{
    const std::size_t n = a.size();
    if (n != b.size())
        return false;
    const char* p = a.data();
    const char* q = b.data();
    if (n >= 8 && n <= 16)
        return textWord8(p) == textWord8(q) && textWord8(p + n - 8) == textWord8(q + n - 8);
    if (n >= 4 && n < 8)
        return textWord4(p) == textWord4(q) && textWord4(p + n - 4) == textWord4(q + n - 4);
    return n == 0 || std::memcmp(p, q, n) == 0;
}

enum Keyword : int {
    kwBO,
    kwSG,
    kwBU,
    kwBS,
    kwVERSION,
    kwEV,
    kwINT,
    kwHEX,
    kwFLOAT,
    kwSTRING,
    kwENUM,
    kwNS,
    kwNS_DESC,
    kwCM,
    kwBA_DEF,
    kwBA,
    kwVAL,
    kwCAT_DEF,
    kwCAT,
    kwFILTER,
    kwBA_DEF_DEF,
    kwEV_DATA,
    kwENVVAR_DATA,
    kwSGTYPE,
    kwSGTYPE_VAL,
    kwBA_DEF_SGTYPE,
    kwBA_SGTYPE,
    kwSIG_TYPE_REF,
    kwVAL_TABLE,
    kwSIG_GROUP,
    kwSIG_VALTYPE,
    kwSIGTYPE_VALTYPE,
    kwBO_TX_BU,
    kwBA_DEF_REL,
    kwBA_REL,
    kwBA_DEF_DEF_REL,
    kwBU_SG_REL,
    kwBU_EV_REL,
    kwBU_BO_REL,
    kwSG_MUL_VAL,
    kwCount
};

inline constexpr std::string_view kKeywords[kwCount] = { "BO_", "SG_", "BU_", "BS_", "VERSION", "EV_", "INT",
    "HEX", "FLOAT", "STRING", "ENUM", "NS_", "NS_DESC_", "CM_", "BA_DEF_", "BA_", "VAL_", "CAT_DEF_", "CAT_",
    "FILTER", "BA_DEF_DEF_", "EV_DATA_", "ENVVAR_DATA_", "SGTYPE_", "SGTYPE_VAL_", "BA_DEF_SGTYPE_",
    "BA_SGTYPE_", "SIG_TYPE_REF_", "VAL_TABLE_", "SIG_GROUP_", "SIG_VALTYPE_", "SIGTYPE_VALTYPE_",
    "BO_TX_BU_", "BA_DEF_REL_", "BA_REL_", "BA_DEF_DEF_REL_", "BU_SG_REL_", "BU_EV_REL_", "BU_BO_REL_",
    "SG_MUL_VAL_" };

/// The keyword the text spells, or -1.
int findKeyword(std::string_view text);

} // namespace zorov_core
