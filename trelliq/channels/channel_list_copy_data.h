// ChannelListCopyData: a list of channels of the open setup in drag and drop, as the program's own
// XML channel list or through the name-list formats (channels then found by name).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <wx/dataobj.h>

#include "trelliq/channels/name_list_clipboard.h"
#include "vork/signals/guarded.h"

class Channel;
class Setup;

/// The registered name of the own format.
inline constexpr const wchar_t* kChannelListFormatName = L"{701A77D5-9905-4626-9EF5-C30B40226F0C}";

/// The own format: UTF-8 XML, a "channel_list" element holding one "channel" element per channel
/// with the attributes "name", "unified" ("1" unified channel, found by name; "0" setup channel,
/// found by "tid" and name) and "tid". Formats: the own format first, then the name list's.
class ChannelListCopyData : public wxDataObject
{
public:
    /// The setup is not owned and must outlive the object.
    explicit ChannelListCopyData(Setup& setup);
    ~ChannelListCopyData() override;

    /// Whether a drag offers the own format or the name-list format (plain text alone is not enough).
    static bool isSupported(const vork::gui::wx::DragDropEvent& event);

    std::vector<vork::GuardedPtr<Channel>>& channels() { return channels_; }
    const std::vector<vork::GuardedPtr<Channel>>& channels() const { return channels_; }
    const NameListClipboardData& nameList() const { return *nameList_; }

    wxDataFormat GetPreferredFormat(Direction dir = Get) const override;
    size_t GetFormatCount(Direction dir = Get) const override;
    void GetAllFormats(wxDataFormat* formats, Direction dir = Get) const override;
    size_t GetDataSize(const wxDataFormat& format) const override;
    bool GetDataHere(const wxDataFormat& format, void* buffer) const override;
    /// Own format: appends the channels the document names; bytes that are not well-formed XML answer
    /// false and add nothing. Name-list formats: one entry per name (empty where no channel has it);
    /// false, with the list unchanged, when the name list refuses the data.
    bool SetData(const wxDataFormat& format, size_t length, const void* buffer) override;

private:
    const std::string& text() const;
    bool readChannelList(const std::string& bytes);

    Setup& setup_;
    std::vector<vork::GuardedPtr<Channel>> channels_;
    wxDataFormat format_;
    mutable std::string text_;
    std::unique_ptr<NameListClipboardData> nameList_;
};
