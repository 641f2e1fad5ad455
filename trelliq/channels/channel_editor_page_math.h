// ChannelEditorPageMath: the page of channels computed on the display by a short expression over
// inputs $1 ... $N. Every change of the text is checked at once; a text that passes is stored as the
// text and its token list, and each input row's channel as a TID_CHANNEL child of the channel (and,
// for the display, as a reference per input occurrence). Older sensors that hold only tokens are
// read and brought to this layout when shown.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "trelliq/channels/channel_editor_page.h"
#include "trelliq/mathbase/display_script.h"

class ChannelPicker;
class SetupChannel;
class wxGridBagSizer;
namespace vork {
class Settings;
}
namespace vork::gui::wx {
class SplitterLayout;
class StandardItemGrid;
class TextEdit;
} // namespace vork::gui::wx

/// The record a check fills: the tokens, the text and its range and input names.
struct DisplayScript
{
    zdm::CalbrinMath::DisplayScriptTokens tokens;
    vork::String text;
    std::uint8_t autoRange = 1;
    double minimum = 0.0;
    double maximum = 65535.0;
    std::vector<vork::String> inputNames;
};

/// The tokens of an older sensor's TID_GROUP children (inputs numbered by occurrence); false when it
/// has no child.
bool readLegacyDisplayTokens(SetupItem& sensor, zdm::CalbrinMath::DisplayScriptTokens& tokens);

class ChannelEditorPageMath : public ChannelEditorPage
{
public:
    /// The splitter positions are kept in the settings (the application's store when null).
    explicit ChannelEditorPageMath(wxWindow* container, vork::Settings* settings = nullptr);
    ~ChannelEditorPageMath() override;

    /// Makes a live channel's sensor a maths sensor first.
    void setChannel(const vork::GuardedPtr<Channel>& channel) override;
    /// Loads the text (changed only when it differs), checks it and rebuilds the input rows.
    void refresh() override;

    /// Checks the code field's text into the record and the check list; false when it does not
    /// parse or the builder reported errors (nothing is then written).
    bool checkScript(DisplayScript& script);
    /// Writes the text and tokens in one undo step "Changed Maths Script", then the input rows.
    void applyScript(const DisplayScript& script);
    void refreshInputs();
    /// Writes the rows' channels ("Changed Maths Channel Input").
    void applyInputs();
    vork::String loadScriptText();

    vork::gui::wx::TextEdit* codeEdit() const { return code_; }
    /// The check list's texts in order.
    std::vector<vork::String> checkMessages() const;
    vork::gui::wx::StandardItemGrid* checkList() const { return checkList_; }
    /// The picker of an input (0-based), or null.
    ChannelPicker* inputPicker(std::size_t index) const;
    vork::gui::wx::Label* inputLabel(std::size_t index) const;
    std::size_t inputRowCount() const { return rows_.size(); }
    const std::map<std::uint16_t, std::uint8_t>& occurrenceInputs() const { return occurrences_; }
    const std::set<std::uint8_t>& usedInputs() const { return used_; }
    std::int64_t maxInputIndex() const { return maxInput_; }
    vork::gui::wx::SplitterLayout* mainSplitter() const { return mainSplitter_; }
    vork::gui::wx::SplitterLayout* editorSplitter() const { return editorSplitter_; }
    vork::gui::wx::SplitterLayout* inputsSplitter() const { return inputsSplitter_; }

private:
    void onTextChanged();
    vork::Settings& settings() const;
    SetupChannel* storedChannel() const;
    void destroyRow(std::size_t index);

    vork::gui::wx::SplitterLayout* mainSplitter_ = nullptr;
    vork::gui::wx::SplitterLayout* editorSplitter_ = nullptr;
    vork::gui::wx::SplitterLayout* inputsSplitter_ = nullptr;
    vork::gui::wx::TextEdit* code_ = nullptr;
    vork::gui::wx::StandardItemGrid* checkList_ = nullptr;
    wxGridBagSizer* inputsSizer_ = nullptr;
    std::vector<std::pair<vork::gui::wx::Label*, ChannelPicker*>> rows_;
    std::int64_t maxInput_ = 0;
    std::map<std::uint16_t, std::uint8_t> occurrences_;
    std::set<std::uint8_t> used_;
    vork::Settings* settings_;
};
