/*
 * Walks a tree of script keys below HKEY_CLASSES_ROOT, either writing it or taking it away. Both
 * directions recurse with the parent's open handle, so sub-key names are relative to it. Both
 * expand placeholders in key names first, so unregistering needs the replacements used at
 * registration to find the same keys. The first failure travels up as an HRESULT through each
 * level, which closes its own handle on the way.
 */
#include "platform/com/registrar.h"

#include "platform/registry/registry.h"

namespace platform::com {

namespace reg = platform::registry;

namespace {

std::wstring replaced(std::wstring text, const RegistryReplacements& replacements)
{
    // Pairs apply in order, so a later pair also sees text that an earlier one put in.
    for (const auto& [placeholder, value] : replacements) {
        // An empty placeholder matches at every position, so the loop below would not end.
        if (placeholder.empty())
            continue;
        // The search resumes behind the inserted value: with "%M%" replaced by "[%M%]" at 0 it
        // goes on from 5 and does not find its own output.
        for (std::size_t at = text.find(placeholder); at != std::wstring::npos;
             at = text.find(placeholder, at + value.size()))
            text.replace(at, placeholder.size(), value);
    }
    return text;
}

HRESULT fromRegistry(std::uint32_t error)
{
    return error == reg::ERROR_SUCCESS ? S_OK : HRESULT_FROM_WIN32(error);
}

HRESULT removeTree(reg::HKEY parent, const std::wstring& name)
{
    const auto error = reg::deleteTree(parent, name);
    // A missing key counts as removed, so unregistering twice succeeds.
    if (error == reg::ERROR_FILE_NOT_FOUND)
        return S_OK;
    return fromRegistry(error);
}

HRESULT registerKey(reg::HKEY parent, const RegistryScriptKey& key, const RegistryReplacements& replacements)
{
    const std::wstring name = replaced(key.name, replacements);
    // Deletion has to come before createKey, which would otherwise open the old key with its stale
    // contents.
    if (key.flag == RegistryScriptKey::forceRemove) {
        if (HRESULT hr = removeTree(parent, name); FAILED(hr))
            return hr;
    }
    reg::HKEY handle {};
    if (HRESULT hr = fromRegistry(reg::createKey(parent, name, reg::KEY_ALL_ACCESS, &handle)); FAILED(hr))
        return hr;
    HRESULT hr = S_OK;
    if (key.defaultValue) {
        const auto data = reg::stringData(replaced(*key.defaultValue, replacements));
        hr = fromRegistry(reg::setValue(handle, L"", reg::REG_SZ, data.data(), data.size()));
    }
    for (const RegistryScriptValue& value : key.values) {
        if (FAILED(hr))
            break;
        if (value.isNumber) {
            const auto data = reg::dwordData(value.number);
            hr = fromRegistry(reg::setValue(handle, value.name, reg::REG_DWORD, data.data(), data.size()));
        } else {
            const auto data = reg::stringData(replaced(value.text, replacements));
            hr = fromRegistry(reg::setValue(handle, value.name, reg::REG_SZ, data.data(), data.size()));
        }
    }
    for (const RegistryScriptKey& sub : key.subkeys) {
        if (FAILED(hr))
            break;
        hr = registerKey(handle, sub, replacements);
    }
    reg::closeKey(handle);
    return hr;
}

HRESULT unregisterKey(
    reg::HKEY parent, const RegistryScriptKey& key, const RegistryReplacements& replacements)
{
    const std::wstring name = replaced(key.name, replacements);
    // Deleting the tree takes the sub-keys along, so only a kept key needs the walk below.
    if (key.flag != RegistryScriptKey::noRemove)
        return removeTree(parent, name);
    reg::HKEY handle {};
    const auto error = reg::openKey(parent, name, reg::KEY_ALL_ACCESS, &handle);
    if (error == reg::ERROR_FILE_NOT_FOUND)
        return S_OK;
    if (HRESULT hr = fromRegistry(error); FAILED(hr))
        return hr;
    HRESULT hr = S_OK;
    for (const RegistryScriptKey& sub : key.subkeys) {
        hr = unregisterKey(handle, sub, replacements);
        if (FAILED(hr))
            break;
    }
    reg::closeKey(handle);
    return hr;
}

} // namespace

HRESULT UpdateRegistryFromScript(
    const std::vector<RegistryScriptKey>& script, bool doRegister, const RegistryReplacements& replacements)
{
    for (const RegistryScriptKey& key : script) {
        const HRESULT hr = doRegister ? registerKey(reg::HKEY_CLASSES_ROOT, key, replacements)
                                      : unregisterKey(reg::HKEY_CLASSES_ROOT, key, replacements);
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

} // namespace platform::com
