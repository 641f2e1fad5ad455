// Second logs made from an open one: the logger setup without samples, and a new file holding some
// channels over a time window.
#include "trelliq/logdata/stf_file.h"

#include <algorithm>
#include <set>

#include "setupvocab/vocabulary.h"

namespace zdm::stf {

namespace {

bool isRunning(const std::atomic<bool>* running)
{
    return running == nullptr || running->load();
}

void deleteDataValues(StoreItem* dataItem)
{
    // The size goes last: the store refuses to drop it while the data is there.
    CBX_deleteValue(dataItem, VID_DATA);
    CBX_deleteValue(dataItem, VID_DATA_SIZE);
}

} // namespace

bool File::extractSetup(File& target)
{
    if (!canAccess("extract_setup"))
        return false;
    sessionOrNewLog();
    writeBack();
    target.enciphered = enciphered;
    target.replaceSession();
    if (!target.session() || !session())
        return false;
    copyItemTree(CBX_getRoot(session()), CBX_getRoot(target.session()));
    if (!target.passesVersionGate()) {
        target.close();
        return false;
    }
    const bool loaded = target.loadLog();
    target.logItem = findLogItem(CBX_getRoot(target.session()));
    if (target.logItem != nullptr) {
        CBX_deleteValue(target.logItem, VID_RUNTIME);
        CBX_deleteItems(target.logItem, TID_DATA);
    }
    target.runTime = 0;
    target.hasData = 0;
    target.refreshMetadata();
    target.moveToMemory();
    return loaded;
}

bool File::exportData(const LogExtractRequest& request, const LogProgressCallback& progress,
    const std::atomic<bool>* running)
{
    sessionOrNewLog();
    auto copy = std::make_unique<File>();
    copy->modelCode = modelCode;
    copy->sessionOrEmpty();
    if (!session() || !copy->session())
        return false;

    progress.report(0.1);
    if (!isRunning(running))
        return false;

    writeBack();
    if (CBX_copyContents(CBX_getRoot(session()), CBX_getRoot(copy->session())) != 0) {
        lastError = vork::String(CBX_lastErrorString(copy->session()));
        return false;
    }
    copy->loadAndBind();
    if (copy->logItem == nullptr) {
        lastError = copy->lastError;
        return false;
    }

    const std::set<vork::String> kept(request.channels.begin(), request.channels.end());
    for (std::size_t i = copy->outputs.size(); i-- > 0;) {
        const LogChannelInfoPtr info = copy->outputs[i]->info();
        if (!kept.count(info->name))
            copy->removeOutput(info.get());
        if (!isRunning(running))
            return false;
    }
    for (std::size_t i = copy->mathLibrary.channelCount(); i-- > 0;) {
        const LogChannelInfoPtr info = copy->mathLibrary.channelAt(i);
        if (!kept.count(info->name))
            copy->removeMathChannel(info);
        if (!isRunning(running))
            return false;
    }

    // Only sources that still feed a kept channel stay; the window snaps to the longest period.
    progress.report(0.2);
    std::int64_t step = 0;
    for (std::size_t i = copy->sources.size(); i-- > 0;) {
        if (!isRunning(running))
            return false;
        const LogChannelInfoPtr info = copy->sources[i]->info();
        if (!info->children().empty())
            step = std::max<std::int64_t>(step, static_cast<std::int32_t>(info->timeBase().period));
        else
            copy->removeSource(info.get());
    }
    // No kept fixed-rate source (or none at all): steps of a millisecond, never a division by zero.
    if (step <= 0)
        step = 1000;

    progress.report(0.3);
    const std::int64_t logEnd = static_cast<std::int64_t>(copy->runTime) * 1000;
    std::int64_t start = request.startTime;
    if (start % step > 0)
        start -= start % step;
    std::int64_t end = request.endTime;
    if (end % step > 0)
        end += step - end % step;
    const std::int64_t lo = std::max<std::int64_t>(start, 0);
    const std::int64_t hi = std::min(end, logEnd);
    // A window that misses the log would write a log of run time 0, which no one can open again.
    if (hi - lo < 1000) {
        lastError = vork::translate("The range to export holds no part of the log");
        return false;
    }

    const std::size_t count = copy->sources.size();
    for (std::size_t i = count; i-- > 0;) {
        if (!isRunning(running))
            return false;
        Source& source = *copy->sources[i];
        const std::int64_t period = static_cast<std::int32_t>(source.info()->timeBase().period);
        const std::uint32_t sampleBytes = source.sampleSize();
        const std::int64_t samples
            = sampleBytes == 0 ? 0 : static_cast<std::int64_t>(source.dataSize() / sampleBytes);
        if (period > 0 && samples > 0) {
            const std::int64_t first = start < 1 ? 0 : lo / period;
            const std::int64_t last = hi == logEnd ? samples - 1 : hi / period;
            // A window before the log's start (negative end) keeps nothing, not a negative index.
            const std::int64_t a = std::max<std::int64_t>(std::min(first, last), 0);
            const std::int64_t b = std::min(std::max(first, last), samples - 1);
            const std::int32_t mark = source.dataBookmark();
            StoreItem* dataItem = mark >= 0 ? CBX_getBookmark(copy->session(), mark) : nullptr;
            if (a < samples && b >= a) {
                std::vector<std::uint8_t> bytes;
                source.readRaw(bytes, static_cast<std::uint64_t>(a), static_cast<std::uint64_t>(b - a + 1),
                    copy->session());
                source.unbind();
                source.info()->setSampleCount(0);
                if (dataItem != nullptr) {
                    deleteDataValues(dataItem);
                    StoreDataDescriptor descriptor {};
                    descriptor.flags = 8;
                    descriptor.size = bytes.size();
                    descriptor.data = bytes.data();
                    CBX_insertData(dataItem, &descriptor, 0);
                    source.bindData(dataItem);
                }
            } else {
                if (dataItem != nullptr)
                    deleteDataValues(dataItem);
                source.unbind();
                source.info()->setSampleCount(0);
            }
        }
        // The sources go from the last down; the share done still grows from 0.4 to 0.8 (a single
        // source ends at 0.8 at once).
        progress.report(count > 1 ? 0.4 + 0.4 * double(count - 1 - i) / double(count - 1) : 0.8);
    }

    if (start >= 1 || hi != logEnd) {
        const std::uint32_t markers = CBX_getItemCount(copy->logItem, TID_LAPMARK);
        for (std::uint32_t i = markers; i-- > 0;) {
            if (!isRunning(running))
                return false;
            StoreItem* marker = CBX_getItem(copy->logItem, TID_LAPMARK, i);
            const auto at = readFixed<std::int32_t>(marker, VID_RUNTIME);
            const std::int64_t time = at ? static_cast<std::int64_t>(*at) * 1000 : 0;
            if (!at || time < lo || time > hi)
                CBX_deleteItem(marker);
            else if (start > 0)
                writeFixed<std::int32_t>(marker, VID_RUNTIME, static_cast<std::int32_t>((time - lo) / 1000));
        }
    }

    progress.report(0.9);
    if (!isRunning(running))
        return false;
    copy->runTime = static_cast<std::int32_t>((hi - lo) / 1000);
    copy->notesText = request.notes;
    copy->setMetadataXml(request.metadata);
    if (!isRunning(running))
        return false;

    if (CBX_fileType(session()) == 21)
        copy->enciphered = 1;
    const bool saved = copy->saveAsAndKeepPath(request.outputPath);
    if (!saved)
        lastError = copy->lastError;
    progress.report(1.0);
    return saved;
}

} // namespace zdm::stf
