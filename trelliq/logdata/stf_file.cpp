#include "trelliq/logdata/stf_file.h"

#include <algorithm>
#include <cstring>

#include "setupvocab/vocabulary.h"

namespace zdm::stf {

SessionRef::SessionRef(StoreSession* session)
{
    reset(session);
}

SessionRef::~SessionRef()
{
    reset();
}

void SessionRef::reset(StoreSession* session)
{
    if (session != nullptr)
        CBX_addRefCount(session);
    if (session_ != nullptr)
        CBX_remRefCount(session_);
    session_ = session;
}

File::File()
    : metadata(new LogMetadata)
{
    metadata->applyTemplate();
    metadata->setValue("notes/main/dates/created", vork::DateTime::formatLocalNow());
}

File::~File() = default;

MathInfoPtr File::mathInfo()
{
    if (mathInfoOutOfDate) {
        MathInfoPtr info(new MathInfo());
        for (const OutputPtr& output : outputs)
            info->channelDefinitions.push_back(output->info()->cloneDeep());
        for (std::size_t i = 0; i < mathLibrary.channelCount(); ++i)
            info->channelDefinitions.push_back(mathLibrary.channelAt(i)->cloneDeep());
        cachedMathInfo = info;
        mathInfoOutOfDate = false;
    }
    return cachedMathInfo;
}

TimeSource* File::findTimeSourceByPath(const ItemPath& itemPath) const
{
    for (const TimeSourcePtr& time : timeSources)
        if (time->path() == itemPath)
            return time.get();
    return nullptr;
}

Source* File::findSourceByPath(const ItemPath& itemPath) const
{
    for (const SourcePtr& source : sources)
        if (source->path == itemPath)
            return source.get();
    return nullptr;
}

Output* File::findOutputByIndex(int index) const
{
    for (const OutputPtr& output : outputs)
        if (static_cast<std::uint16_t>(output->info()->position) == static_cast<std::uint16_t>(index))
            return output.get();
    return nullptr;
}

Channel* File::channelForItem(StoreItem* item) const
{
    if (item == nullptr)
        return nullptr;
    std::int32_t index = 0;
    if (CBX_getTid(item, &index) == TID_OUTPUT)
        return findOutputByIndex(index);
    return findSourceByPath(pathOf(item));
}

Channel* File::inputOfItem(StoreItem* item) const
{
    StoreItem* target = item != nullptr ? CBX_getReference(item, 1) : nullptr;
    return target != nullptr ? channelForItem(target) : nullptr;
}

Channel* File::findChannelByInfo(const LogChannelInfo* info) const
{
    for (const OutputPtr& output : outputs)
        if (output->info().get() == info)
            return output.get();
    for (const SourcePtr& source : sources)
        if (source->info().get() == info)
            return source.get();
    return nullptr;
}

void File::createInputReference(StoreItem* item, Channel* channel) const
{
    if (item == nullptr || channel == nullptr)
        return;
    if (StoreItem* target = channel->item(session()))
        CBX_createReference(item, 1, VID_NAME, target);
}

void File::deleteItemOf(LogChannelInfo& info)
{
    if (!session_ || info.bookmark < 0)
        return;
    StoreItem* item = CBX_getBookmark(session(), info.bookmark);
    if (item == nullptr)
        return;
    CBX_removeBookmark(session(), info.bookmark);
    info.bookmark = -1;
    if (CBX_getParent(item) != nullptr)
        CBX_deleteItem(item);
}

void File::removeMathChannel(const LogChannelInfoPtr& info)
{
    markMathInfoOutOfDate();
    if (!info || !mathLibrary.containsChannel(info.get()))
        return;
    deleteItemOf(*info);
    mathLibrary.removeChannel(info.get());
}

void File::removeOutput(const LogChannelInfo* info)
{
    markMathInfoOutOfDate();
    const auto found = std::find_if(
        outputs.begin(), outputs.end(), [&](const OutputPtr& output) { return output->info().get() == info; });
    if (found == outputs.end())
        return;
    const OutputPtr removed = *found;
    if (Channel* input = removed->input(); input != nullptr && input->info()) {
        LogChannelInfo& inputInfo = *input->info();
        for (std::size_t i = inputInfo.children().size(); i-- > 0;)
            if (inputInfo.children()[i]->guid == info->guid)
                inputInfo.removeChildAt(i);
    }
    outputs.erase(found);
    for (const OutputPtr& output : outputs) {
        if (output->info()->parent().get() == info)
            output->info()->setParent(nullptr);
        if (output->input() == removed.get())
            output->setInput(nullptr);
    }
    deleteItemOf(*removed->info());
}

void File::removeSource(const LogChannelInfo* info)
{
    markMathInfoOutOfDate();
    const auto found = std::find_if(
        sources.begin(), sources.end(), [&](const SourcePtr& source) { return source->info().get() == info; });
    if (found == sources.end())
        return;
    const SourcePtr removed = *found;
    for (const OutputPtr& output : outputs) {
        if (output->info()->parent().get() == info)
            output->info()->setParent(nullptr);
        if (output->input() == removed.get() || output->dataSource() == removed.get())
            output->setInput(output->input() == removed.get() ? nullptr : output->input());
    }
    sources.erase(found);
    if (session_ && removed->dataBookmark() != -1)
        if (StoreItem* data = CBX_getBookmark(session(), removed->dataBookmark()))
            CBX_deleteItem(data);
    removed->unbind();
    if (session_)
        if (StoreItem* item = removed->item(session()); item != nullptr && CBX_getParent(item) != nullptr)
            CBX_deleteItem(item);
    deleteItemOf(*removed->info());
}

bool File::isLogDataItem(StoreItem* item)
{
    if (item == nullptr || CBX_getTid(item, nullptr) != TID_DATA)
        return false;
    StoreItem* parent = CBX_getParent(item);
    StoreItem* grandparent = parent != nullptr ? CBX_getParent(parent) : nullptr;
    return grandparent != nullptr && CBX_getTid(grandparent, nullptr) == TID_ROOT;
}

void File::copyItemTree(StoreItem* from, StoreItem* to)
{
    if (!isLogDataItem(from)) {
        std::vector<std::uint16_t> vids(CBX_getValueList(from, nullptr, 0));
        vids.resize(CBX_getValueList(from, vids.data(), static_cast<std::uint32_t>(vids.size())));
        for (std::uint16_t vid : vids) {
            if (vid == VID_DATA_SIZE)
                continue;
            if (vid != VID_DATA) {
                CBX_copyValue(vid, from, to);
                continue;
            }
            const auto size = readFixed<std::uint32_t>(from, VID_DATA_SIZE);
            if (!size)
                continue;
            std::vector<std::uint8_t> bytes(std::min<std::uint32_t>(*size, CBX_getValueSize(from, VID_DATA)));
            if (CBX_getValue(from, VID_DATA, bytes.data(), static_cast<std::uint32_t>(bytes.size())) != bytes.size())
                continue;
            StoreDataDescriptor descriptor {};
            descriptor.flags = 8;
            descriptor.size = bytes.size();
            descriptor.data = bytes.data();
            CBX_insertData(to, &descriptor, 0);
        }
    }
    std::vector<std::uint16_t> types(CBX_getTypeList(from, nullptr, 0));
    types.resize(CBX_getTypeList(from, types.data(), static_cast<std::uint32_t>(types.size())));
    for (std::uint16_t tid : types) {
        const std::uint32_t count = CBX_getItemCount(from, tid);
        const std::uint32_t first = CBX_getItemCount(to, tid);
        CBX_appendItems(to, tid, count);
        for (std::uint32_t i = 0; i < count; ++i)
            copyItemTree(CBX_getItem(from, tid, i), CBX_getItem(to, tid, first + i));
    }
}

} // namespace zdm::stf
