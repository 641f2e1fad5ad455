/*
 * Carries channels of a setup through drag and drop in two forms: an XML document of its own and
 * the formats of a name list object it owns. Calls for any other format than the own one are
 * handed to the name list. Outgoing XML is built on demand from the channel list and kept, so the
 * size call and the copy after it see the same bytes. Incoming data becomes channels again by a
 * lookup in the setup's channel model; the own format adds to the list, a name list replaces it.
 */
#include "trelliq/channels/channel_list_copy_data.h"

#include <cstring>
#include <sstream>

#include "trelliq/setup/setup.h"
#include "trelliq/setup/setup_channel.h"
#include "trelliq/setup/unified_channel_model.h"
#include "vork/gui/drag_drop.h"
#include "vork/xml/archive_xml.h"

ChannelListCopyData::ChannelListCopyData(Setup& setup)
    : setup_(setup), format_(wxString(kChannelListFormatName)), nameList_(std::make_unique<NameListClipboardData>())
{
}

ChannelListCopyData::~ChannelListCopyData() = default;

bool ChannelListCopyData::isSupported(const vork::gui::wx::DragDropEvent& event)
{
    return event.hasFormat(kChannelListFormatName) || NameListClipboardData::isSupported(event);
}

wxDataFormat ChannelListCopyData::GetPreferredFormat(Direction) const
{
    return format_;
}

size_t ChannelListCopyData::GetFormatCount(Direction dir) const
{
    return nameList_->GetFormatCount(dir) + 1;
}

void ChannelListCopyData::GetAllFormats(wxDataFormat* formats, Direction dir) const
{
    // The caller's array needs GetFormatCount() entries: with two name-list formats that is three,
    // slot 0 being the own one.
    formats[0] = format_;
    nameList_->GetAllFormats(formats + 1, dir);
}

const std::string& ChannelListCopyData::text() const
{
    // A text once built is returned as it stands, so channels() has to be filled before the first
    // request; SetData clears it.
    if (!text_.empty())
        return text_;
    // The inner block ends the archive's life before the stream is read, so anything it writes on
    // destruction is in the text.
    std::ostringstream stream;
    {
        vork::ArchiveXml archive(&stream, vork::ArchiveMode(0));
        archive.beginGroup(L"channel_list");
        for (const vork::GuardedPtr<Channel>& entry : channels_) {
            Channel* channel = entry.get();
            if (!channel)
                continue;
            archive.beginGroup(L"channel");
            vork::String name = channel->getName();
            archive.exchangeElement(L"name", name);
            if (SetupChannel* setupChannel = channel->asSetupChannel()) {
                std::uint16_t tid = setupChannel->item() ? setupChannel->item()->tid() : 0;
                archive.exchangeElement(L"tid", tid);
                vork::String unified = L"0";
                archive.exchangeElement(L"unified", unified);
            } else {
                vork::String unified = L"1";
                archive.exchangeElement(L"unified", unified);
            }
            archive.endGroup();
        }
        archive.endGroup();
    }
    text_ = stream.str();
    return text_;
}

size_t ChannelListCopyData::GetDataSize(const wxDataFormat& format) const
{
    if (format == format_)
        return text().size();
    return nameList_->GetDataSize(format);
}

bool ChannelListCopyData::GetDataHere(const wxDataFormat& format, void* buffer) const
{
    if (format == format_) {
        const std::string& bytes = text();
        if (bytes.empty())
            return false;
        std::memcpy(buffer, bytes.data(), bytes.size());
        return true;
    }
    return nameList_->GetDataHere(format, buffer);
}

bool ChannelListCopyData::readChannelList(const std::string& bytes)
{
    if (bytes.empty())
        return true; // an empty document: nothing to read
    // Collected apart from channels_, so an exception halfway through the document adds nothing.
    std::vector<vork::GuardedPtr<Channel>> found;
    try {
        vork::ArchiveXml archive(vork::ArchiveLoad);
        if (!archive.fromString(vork::String::fromUtf8(bytes.data(), bytes.size())).ok)
            return false;
        if (!archive.beginGroup(L"channel_list"))
            return true;
        UnifiedChannelModel& model = setup_.channelModel();
        // endGroup stands in the loop's step so that it also runs after a continue: each child is
        // left before the next is entered.
        for (bool more = archive.enterFirstChild(); more; archive.endGroup(), more = archive.nextChild()) {
            if (archive.currentName() != vork::String(L"channel"))
                continue;
            vork::String name;
            bool unified = false;
            std::uint16_t tid = 0;
            archive.exchangeElement(L"name", name);
            archive.exchangeElement(L"unified", unified);
            archive.exchangeElement(L"tid", tid);
            Channel* channel = nullptr;
            if (unified)
                channel = model.findByName(name);
            else
                channel = model.findByNameAndType(name, tid);
            // A channel this setup does not have is dropped: three elements, one of them unknown,
            // give two entries.
            if (channel)
                found.emplace_back(channel);
        }
        archive.endGroup();
    } catch (const std::exception&) {
        return false; // damaged data: nothing is taken
    }
    channels_.insert(channels_.end(), found.begin(), found.end());
    return true;
}

bool ChannelListCopyData::SetData(const wxDataFormat& format, size_t length, const void* buffer)
{
    text_.clear();
    if (format == format_) {
        // A null buffer counts as zero bytes, which readChannelList accepts.
        const std::string bytes(static_cast<const char*>(buffer), buffer ? length : 0);
        if (!readChannelList(bytes))
            return false;
        text_ = bytes;
        return true;
    }
    if (!nameList_->SetData(format, length, buffer))
        return false;
    // Reached only once the name list took the data. text_ is empty here, so the next request for
    // the own format writes XML from the new list.
    channels_.clear();
    UnifiedChannelModel& model = setup_.channelModel();
    for (const vork::String& name : nameList_->names())
        channels_.emplace_back(static_cast<Channel*>(model.findByName(name)));
    return true;
}
