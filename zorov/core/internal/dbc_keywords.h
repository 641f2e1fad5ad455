// The DBC keyword vocabulary in table order.
#pragma once

#include <string_view>

namespace zorov_core {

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
