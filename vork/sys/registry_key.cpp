// Registry keys over the platform registry: opening, creating, writing and reading values.
#include "vork/sys/registry_key.h"

#include "vork/base/exception.h"
#include "vork/base/format.h"

namespace reg = platform::registry;

namespace vork {

namespace {

// Wraps one registry key at a time and turns error codes into exceptions. The constructors, open()
// and create() obtain a handle below root_ and pass it to replaceKey, which closes the former one
// and records handle, access and path together. setValue and queryValue then work on that handle
// and use the path for their messages. The path helpers at the end build the joined paths, and
// three shared objects stand for predefined roots.
std::wstring wide(const String& text)
{
    return text.ToStdWstring();
}

} // namespace

RegistryValue::RegistryValue(const String& text)
    : type(reg::REG_SZ)
    , bytes(reg::stringData(wide(text)))
{
}

String RegistryValue::asString() const
{
    if (type != reg::REG_SZ)
        throw RegistryException(translate("Incorrect type for conversion"));
    return String(reg::textOfData(bytes));
}

RegistryKey::RegistryKey(const RegistryRoot& root)
    : root_(root.root)
{
    open(root.basePath, root.access);
}

RegistryKey::RegistryKey(const RegistryRoot& root, const String& subPath)
    : root_(root.root)
{
    open(joinRegistryPath(root.basePath, subPath), root.access);
}

// key_ starts as the root itself, which is borrowed: the destructor and replaceKey skip closing a
// key equal to root_. A handle from connectRegistry differs from it and is owned.
RegistryKey::RegistryKey(HKEY root, const String& machine)
    : root_(root)
    , key_(root)
    , access_(0x2001F)
{
    if (machine.empty() || root == HKEY {})
        return;
    HKEY remote {};
    const std::uint32_t error = reg::connectRegistry(machine.ToStdWstring(), root, &remote);
    if (error != reg::ERROR_SUCCESS)
        throw RegistryException(
            FormatArgs(translate("Failed to connect to the registry on machine: %1")).arg(machine).str(), error);
    key_ = remote;
}

RegistryKey::~RegistryKey()
{
    if (key_ != HKEY {} && key_ != root_)
        reg::closeKey(key_);
}

// Call it only after the new handle was obtained, so that a failed open or create leaves the old
// key in use. The test against key avoids closing a handle that is about to be stored again.
void RegistryKey::replaceKey(HKEY key, std::uint32_t access, const String& path)
{
    if (key_ != HKEY {} && key_ != root_ && key_ != key)
        reg::closeKey(key_);
    key_ = key;
    access_ = access;
    path_ = path;
}

// path counts from root_ and replaces the current path, whereas create() extends it.
void RegistryKey::open(const String& path, std::uint32_t access)
{
    HKEY opened {};
    if (std::uint32_t code = reg::openKey(root_, wide(path), access, &opened))
        throw RegistryException(
            FormatArgs(translate("Failed to open registry path: %1")).arg(path).str(), code);
    replaceKey(opened, access, path);
}

// Moves this object to the new key, so calls add up: from path "A", creating "B" and then "C" ends
// at "A\B\C".
void RegistryKey::create(const String& subPath, std::uint32_t access)
{
    String joined = joinRegistryPath(path_, subPath);
    HKEY created {};
    if (std::uint32_t code = reg::createKey(root_, wide(joined), access, &created))
        throw RegistryException(
            FormatArgs(translate("Failed to create registry path: %1")).arg(joined).str(), code);
    replaceKey(created, access, joined);
}

void RegistryKey::setValue(const String& name, const RegistryValue& value)
{
    if (std::uint32_t code
        = reg::setValue(key_, wide(name), value.type, value.bytes.data(), value.bytes.size())) {
        throw RegistryException(
            FormatArgs(translate("Failed to set value: %1\\%2")).arg(path_).arg(name).str(), code);
    }
}

RegistryValue RegistryKey::queryValue(const String& name, bool* found) const
{
    const std::wstring valueName = wide(name);
    std::uint32_t type = 0, size = 0;
    // Null data asks for the size alone. With found given, every error code is answered by *found
    // false and an empty value.
    if (std::uint32_t code = reg::queryValue(key_, valueName, &type, nullptr, &size)) {
        if (found) {
            *found = false;
            return {};
        }
        String message = name.empty()
            ? FormatArgs(translate("Failed to query value for key %1")).arg(path_).str()
            : FormatArgs(translate("Failed to query value: %1\\%2")).arg(path_).arg(name).str();
        throw RegistryException(message, code);
    }
    RegistryValue value;
    std::uint32_t code = 0;
    // The value may grow between the two calls: size the buffer again and retry.
    for (int attempt = 0; attempt < 8; ++attempt) {
        value.bytes.resize(size);
        // data() of an empty vector may be null, which would make this another size query; dummy
        // supplies a real address.
        std::uint8_t dummy = 0;
        code = reg::queryValue(key_, valueName, &type, size ? value.bytes.data() : &dummy, &size);
        if (code != reg::ERROR_MORE_DATA)
            break;
    }
    // Also reached when the value still did not fit after the eighth attempt.
    if (code) {
        if (!found)
            throw RegistryException(code);
        *found = false;
        return {};
    }
    // The value may have shrunk since the size query: with 20 bytes announced and 12 read, the
    // buffer is cut to 12.
    value.bytes.resize(size);
    value.type = type;
    if (found)
        *found = true;
    return value;
}

String normaliseRegistryPath(const String& path)
{
    std::wstring text = wide(path);
    for (wchar_t& c : text)
        if (c == L'/')
            c = L'\\';
    std::size_t start = text.find_first_not_of(L" \\/");
    text.erase(0, start == std::wstring::npos ? text.size() : start);
    std::wstring out;
    out.reserve(text.size());
    for (wchar_t c : text) {
        if (c == L'\\' && !out.empty() && out.back() == L'\\')
            continue;
        out += c;
    }
    // One removal is enough because runs were collapsed above.
    if (!out.empty() && out.back() == L'\\')
        out.pop_back();
    return String(out);
}

String joinRegistryPath(const String& base, const String& subPath)
{
    if (base.empty())
        return subPath;
    // An empty subPath leaves only a trailing separator, which normalising drops, so the result is
    // the base path.
    return normaliseRegistryPath(base + L"\\" + subPath);
}

// Every caller gets the same object, so open() or create() on it would move the key for all of
// them. The same holds for the two functions below.
RegistryKey& classesRootKey()
{
    static RegistryKey key(reg::HKEY_CLASSES_ROOT, String());
    return key;
}

RegistryKey& currentUserKey()
{
    static RegistryKey key(reg::HKEY_CURRENT_USER, String());
    return key;
}

RegistryKey& localMachineKey()
{
    static RegistryKey key(reg::HKEY_LOCAL_MACHINE, String());
    return key;
}

} // namespace vork
