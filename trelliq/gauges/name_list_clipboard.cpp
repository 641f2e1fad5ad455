// The archive form of the name-list clipboard record.
#include "trelliq/gauges/name_list_clipboard.h"

#include <cstdint>

#include "vork/stream/archive.h"

void NameListClipboardData::serialize(vork::Archive& archive)
{
    std::uint32_t version = 0;
    archive.exchange(version);
    if (archive.isLoading() && version > 0) {
        names.clear();
        return;
    }
    archive.exchangeSequence(names);
}
