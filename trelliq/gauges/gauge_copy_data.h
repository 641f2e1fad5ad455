// GaugeCopyData: copied gauges as the clipboard carries them: their setup items with everything
// below them in a private store session under one TID_COPY_DATA item, the whole session saved to
// memory under the format "GaugeCopyData-4927AC75E668". Paste reads the bytes back and hands the
// copied groups to the page model. The clipboard calls are defined with the toolkit
// (trelliq_gauges_clipboard); the rest needs none.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "trelliq/setup/calbrin_session.h"
#include "vork/model/model_selection.h"

class GaugeModel;
class SetupItem;
class wxDataObject;
class wxCustomDataObject;

/// Old UUID texts to new ones: the same old text always gets the same new text.
class UuidRemap
{
public:
    /// Gives the item a new VID_UUID_STR (32 upper-case hexadecimal digits) when it has one.
    void renew(ValueInterface& item);

private:
    std::map<std::string, std::string> map_;
};

/// Lives for one copy or one paste command. GUI thread only.
class GaugeCopyData
{
public:
    /// The clipboard format's registered name.
    static constexpr const char* formatName = "GaugeCopyData-4927AC75E668";

    /// A fresh session with one TID_COPY_DATA item; vork::Exception "Could not add TID_COPY_DATA: "
    /// and the store's error text when it cannot be made.
    explicit GaugeCopyData(GaugeModel& owner);
    ~GaugeCopyData();
    GaugeCopyData(const GaugeCopyData&) = delete;
    GaugeCopyData& operator=(const GaugeCopyData&) = delete;

    /// Grouping scopes; only the outermost adds a TID_GROUP.
    void beginGroup();
    /// vork::InternalException "GaugeCopyData::endGroup called more times than
    /// GaugeCopyData::beginGroup" without an open scope.
    void endGroup();
    /// Copies the gauge's item with its subtree into the current group; the items of one group
    /// must be consecutive siblings.
    void addCurrentItem(SetupItem& item);
    /// New UUIDs for the copied gauges and their group references.
    void regenerateCalbrinUuids();

    /// The session's file image.
    std::vector<std::uint8_t> saveBytes();
    /// Reads a file image; on failure the error goes to the application message log (level 1) and
    /// the answer is false: "Calbrin could not deserialize data object" for bytes the store does not
    /// read, "Calbrin data does not appear to be valid copy data" without TID_COPY_DATA.
    bool loadBytes(const void* bytes, std::size_t size);

    /// Inserts the copied gauges after the target gauge in its group, or at the top level for the
    /// invalid index, inside "Paste Gauge(s)"; the selection of the new gauges.
    /// vork::InternalException "GaugeCopyData::paste called for item without a TID_COPY_DATA root"
    /// without copy data.
    vork::ModelSelection paste(const vork::ModelIndex& target);

    // --- the clipboard (trelliq_gauges_clipboard)
    void copyToClipboard();
    /// A custom data object of the format holding saveBytes; the caller owns it.
    wxCustomDataObject* makeDataObject();
    bool readFromClipboard();
    bool loadFromDataObject(wxDataObject& data);
    static bool hasClipboardData();

    Calbrin5::LegacySession& session() { return session_; }
    GaugeModel& owner() const { return *owner_; }

private:
    bool findCopyDataRoot();
    void collectPasteSelection(vork::ModelSelection& selection);

    GaugeModel* owner_;
    Calbrin5::LegacySession session_;
    std::int32_t depth_ = 0;
    std::int32_t nextIndex_ = -1;
};
