// Math channel definitions kept in a native log: one TID_MATHS item of the log item per definition.
#include "trelliq/logdata/stf_file.h"

#include <algorithm>

#include "setupvocab/vocabulary.h"
#include "vork/files/paths.h"

namespace zdm::stf {

namespace {

/// "quantity:unit" split at the first colon; without one the whole text is the unit.
UnitReference unitFromText(const vork::String& text)
{
    UnitReference unit;
    const int colon = text.Find(':');
    if (colon == wxNOT_FOUND) {
        unit.key = text;
    } else {
        unit.quantityId = text.Left(static_cast<std::size_t>(colon));
        unit.key = text.Mid(static_cast<std::size_t>(colon) + 1);
    }
    return unit;
}

} // namespace

void File::loadMathDefinitions()
{
    mathLibrary.clearChannels();
    markMathInfoOutOfDate();
    if (logItem == nullptr)
        return;
    const std::uint64_t written = path.empty() ? 0 : vork::fileWriteTime(path);
    const std::uint32_t count = CBX_getItemCount(logItem, TID_MATHS);
    for (std::uint32_t i = 0; i < count; ++i) {
        StoreItem* item = CBX_getItem(logItem, TID_MATHS, i);
        if (item == nullptr || CBX_valueHandle(item, VID_LONG_VARSTR) == nullptr)
            continue;
        LogChannelInfoPtr info = LogChannelInfo::create();
        info->cacheTime = written;
        info->position = static_cast<std::int32_t>(i);
        info->setFlag(LogChannelInfo::FlagMath, true);
        info->name = readText(item, VID_NAME);
        info->setBaseUnits(unitFromText(readText(item, VID_UNITS)));
        info->script = readText(item, VID_LONG_VARSTR);
        readGuid(item, info->guid);
        info->bookmark = CBX_createBookmark(item);
        info->setFlag(LogChannelInfo::FlagAutoRange, readFixedOr<std::uint8_t>(item, VID_AUTO, 1) != 0);
        const double low = readFixedOr<double>(item, VID_LOW, 0.0);
        const double high = readFixedOr<double>(item, VID_HIGH, 0.0);
        info->displayMinimum = std::min(low, high);
        info->displayMaximum = std::max(low, high);
        mathLibrary.addChannel(info);
    }
    markMathInfoOutOfDate();
}

void File::addMathDefinition(const LogChannelInfoPtr& info)
{
    if (!info || !mathLibrary.addChannel(info))
        return;
    markMathInfoOutOfDate();
    sessionOrNewLog();
    if (logItem == nullptr)
        return;
    if (CBX_appendItems(logItem, TID_MATHS, 1) != 0)
        return;
    const std::uint32_t count = CBX_getItemCount(logItem, TID_MATHS);
    if (StoreItem* item = count == 0 ? nullptr : CBX_getItem(logItem, TID_MATHS, count - 1))
        info->bookmark = CBX_createBookmark(item);
}

void File::storeMathDefinitions()
{
    if (!session_)
        return;
    for (std::size_t i = 0; i < mathLibrary.channelCount(); ++i) {
        const LogChannelInfoPtr info = mathLibrary.channelAt(i);
        StoreItem* item = info && info->bookmark >= 0 ? CBX_getBookmark(session(), info->bookmark) : nullptr;
        if (item == nullptr)
            continue;
        writeText(item, VID_NAME, info->name);
        writeText(item, VID_UNITS, info->units().text());
        writeText(item, VID_LONG_VARSTR, info->script);
        writeGuid(item, info->guid);
        writeFixed<std::uint8_t>(item, VID_AUTO, info->hasFlag(LogChannelInfo::FlagAutoRange) ? 1 : 0);
        writeFixed<double>(item, VID_LOW, info->displayMinimum);
        writeFixed<double>(item, VID_HIGH, info->displayMaximum);
    }
}

} // namespace zdm::stf
