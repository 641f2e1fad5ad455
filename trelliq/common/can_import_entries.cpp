#include "trelliq/common/can_import_entries.h"

#include "vork/base/string.h"

namespace {

CanImportEntries& entries()
{
    static CanImportEntries held;
    return held;
}

} // namespace

void setCanImportEntries(CanImportEntries next)
{
    entries() = std::move(next);
}

const CanImportEntries& canImportEntries()
{
    return entries();
}

bool importCanFile(const vork::String& path)
{
    // a copy: the page may replace the entries while it imports
    const auto entry = entries().importCanFile;
    if (!entry)
        return false;
    entry(path);
    return true;
}

bool importObdiiScanLog(const vork::String& path)
{
    const auto entry = entries().importObdiiScanFile;
    if (!entry)
        return false;
    entry(path);
    return true;
}
