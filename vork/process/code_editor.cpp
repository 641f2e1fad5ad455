#include "vork/process/code_editor.h"

#include "platform/error_text/error_text.h"
#include "platform/process/process.h"
#include "platform/registry/registry.h"
#include "vork/base/exception.h"
#include "vork/base/text_replace.h"

#include <sys/stat.h>

#include <cstdlib>
#include <list>
#include <system_error>

namespace vork {

namespace reg = platform::registry;

namespace {

/// Closes a key when it goes.
struct KeyHolder
{
    reg::HKEY key {};
    bool open = false;
    ~KeyHolder()
    {
        if (open)
            reg::closeKey(key);
    }
};

bool exists(const String& path)
{
    struct stat st;
    return !path.empty() && ::stat(toUtf8(path).c_str(), &st) == 0;
}

} // namespace

String expandEnvironmentText(const String& text)
{
    String out;
    std::size_t from = 0;
    while (from < text.size()) {
        const std::size_t open = text.find(L'%', from);
        if (open == String::npos)
            break;
        const std::size_t close = text.find(L'%', open + 1);
        if (close == String::npos)
            break;
        out += text.mid(from, open - from);
        const String name = text.mid(open + 1, close - open - 1);
        const char* value = name.empty() ? nullptr : std::getenv(toUtf8(name).c_str());
        if (value) {
            out += String::FromUTF8(value);
            from = close + 1;
        } else {
            out += text.mid(open, close - open); // "%NAME" stays; the closing % may open the next
            from = close;
        }
    }
    out += text.mid(from);
    return out;
}

String findCodeEditor()
{
    try {
        String keyPath = codeEditorKey;
        keyPath.Replace(L"/", L"\\");
        KeyHolder holder;
        if (reg::openKey(reg::HKEY_CLASSES_ROOT, keyPath.ToStdWstring(), reg::KEY_READ, &holder.key) != 0)
            return String();
        holder.open = true;
        std::uint32_t type = reg::REG_NONE;
        std::vector<std::uint8_t> data;
        if (reg::queryValue(holder.key, L"", &type, &data) != 0)
            return String();
        const String value(reg::textOfData(data));
        std::list<String> parts;
        splitString(parts, value, L'"', false);
        if (parts.empty())
            return String();
        String program = parts.front();
        if (type == reg::REG_EXPAND_SZ) {
            const String expanded = expandEnvironmentText(program);
            if (expanded.size() + 1 < 260) // the expansion is used when it fits its buffer
                program = expanded;
        }
        replaceAll(program, L"\\\\", L"\\");
        return program;
    } catch (const std::exception&) {
        return String();
    }
}

bool openInCodeEditor(const String& target)
{
    const String program = findCodeEditor();
    if (program.empty() || !exists(program))
        return false;
    try {
        platform::process::spawnDetached({ toUtf8(program), "-g", toUtf8(target) });
    } catch (const std::system_error& e) {
        throw WinApiException(String(L"CreateProcess"), platform::error_text::fromErrno(e.code().value()));
    }
    return true;
}

} // namespace vork
