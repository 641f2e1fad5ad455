// Registration scripts: the keys and values a server writes below HKEY_CLASSES_ROOT when it registers
// and removes when it unregisters, in the manner of a registrar script with NoRemove and ForceRemove.
#pragma once

#include "platform/com/types.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform::com {

struct RegistryScriptValue
{
    std::wstring name;
    bool isNumber = false; ///< a 32-bit number value, else a string value
    std::wstring text;
    std::uint32_t number = 0;
};

struct RegistryScriptKey
{
    enum Flag {
        normal, ///< written at registration, deleted with everything below it at unregistration
        noRemove, ///< never deleted; its sub-keys are processed
        forceRemove, ///< deleted with everything below it before it is written again
    };
    std::wstring name; ///< one key name, or several joined by '\'
    Flag flag = normal;
    std::optional<std::wstring> defaultValue;
    std::vector<RegistryScriptValue> values;
    std::vector<RegistryScriptKey> subkeys;
};

/// Pairs of a placeholder such as L"%MODULE%" and its replacement, applied to every name and text.
using RegistryReplacements = std::vector<std::pair<std::wstring, std::wstring>>;

/// Applies a script below HKEY_CLASSES_ROOT: writes it (doRegister) or removes what it writes. Returns
/// S_OK or the HRESULT of the first registry call that failed; keys written before it stay.
HRESULT UpdateRegistryFromScript(
    const std::vector<RegistryScriptKey>& script, bool doRegister, const RegistryReplacements& replacements);

} // namespace platform::com
