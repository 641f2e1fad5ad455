// Arbitrary bytes given to the name list and the channel list in each of their formats.
// Damaged data must be refused cleanly; what is taken must be offered again without fault.
#include <cstdint>
#include <memory>
#include <vector>

#include "trelliq/channels/channel_list_copy_data.h"
#include "trelliq/document/setup_model.h"
#include "trelliq/setup/unified_channel_model.h"

namespace {

SetupModel& document()
{
    static const std::shared_ptr<SetupModel> setup = [] {
        std::shared_ptr<SetupModel> s = SetupModel::createNew(8);
        s->channelModel().addChannelNamed(7, vork::String(L"RPM"));
        return s;
    }();
    return *setup;
}

void offerAll(wxDataObject& data)
{
    std::vector<wxDataFormat> formats(data.GetFormatCount(wxDataObject::Get));
    data.GetAllFormats(formats.data(), wxDataObject::Get);
    for (const wxDataFormat& format : formats) {
        std::vector<char> buffer(data.GetDataSize(format) + 1);
        data.GetDataHere(format, buffer.data());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks the format, the rest is the data.
    ChannelListCopyData channels(document());
    std::vector<wxDataFormat> formats(channels.GetFormatCount(wxDataObject::Set));
    channels.GetAllFormats(formats.data(), wxDataObject::Set);
    const wxDataFormat& format = formats[data[0] % formats.size()];
    channels.SetData(format, size - 1, data + 1);
    offerAll(channels);

    NameListClipboardData names;
    names.SetData(format, size - 1, data + 1);
    offerAll(names);
    return 0;
}
