// AddChannelDialog: makes a new alarm (kind 8) or warning text channel (kind 9) at once and edits it
// in an alarm editor; OK keeps the channel and every edit as one undo step "Add Channel %0", Cancel
// takes the whole creation back. The dialog's own Undo never undoes the creation itself.
#pragma once

#include <memory>

#include "trelliq/setup/channel.h"
#include "vork/gui/dialog.h"

class AlarmEditor;
class Setup;

class AddChannelDialog : public vork::gui::wx::Dialog
{
public:
    static constexpr int alarmKind = 8;
    static constexpr int warningTextKind = 9;

    /// Shows the dialog modally: the new channel when accepted, else empty. Throws vork::Exception
    /// "Channel type not supported" for another kind (before anything is made) and "Could not
    /// create channel".
    static vork::GuardedPtr<Channel> run(wxWindow* parent, const std::shared_ptr<Setup>& setup, int kind);
    static bool supportsKind(int kind) { return kind == alarmKind || kind == warningTextKind; }

    /// Makes the channel (one undo step) and the editor; throws as run does.
    AddChannelDialog(wxWindow* parent, std::shared_ptr<Setup> setup, int kind);
    ~AddChannelDialog() override;

    const vork::GuardedPtr<Channel>& channel() const { return channel_; }
    AlarmEditor* editor() const { return editor_; }
    int savedUndoIndex() const { return savedUndo_; }

    /// Joins the creation and the edits into one step, then accepts.
    void runGuarded(wxCommandEvent& event) override;
    /// Takes the creation and the edits back (they cannot be redone), then cancels.
    void rejectGuarded(wxCommandEvent& event) override;
    /// One step back, never past the creation of the channel.
    void undo();
    void redo();

private:
    void onShortcut(wxCommandEvent& event);

    std::shared_ptr<Setup> setup_;
    vork::GuardedPtr<Channel> channel_;
    int savedUndo_ = -1;
    AlarmEditor* editor_ = nullptr;
};

/// Lets the channel selection dialog's Add button of alarm lists open the dialog with kind 8.
void installAddChannelRunner();
