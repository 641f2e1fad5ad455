// The signal mapping dialog: the signals about to be mapped, the messages the nodes already send, the
// receiver mode and the name pattern of the new messages.
#pragma once

#include "editor/fastlist/fast_list.h"
#include "editor/sigmap/sig_map_command.h"
#include "editor/sigmap/sig_map_lines.h"

#include <wx/dialog.h>

#include <memory>
#include <vector>

class wxCheckBox;
class wxChoice;

namespace editor {

class VFastListCtrl;
class VSgbDatabase;

class VSgbSignalMappingDialog : public wxDialog
{
public:
    VSgbSignalMappingDialog(wxWindow* parent, VSigMapSettings& settings, VSgbDatabase& database);

    VFastListCtrl& SignalList() { return *mSignalList; }
    VFastListCtrl& MessageList() { return *mMessageList; }
    wxChoice& ReceiverMode() { return *mReceiverMode; }
    wxChoice& NamePattern() { return *mNamePattern; }
    /// Shows every signal, or with the box checked only those in no message yet, in the current order.
    void SetFilter(bool onlyUnmapped);
    /// Stores the chosen receiver mode and pattern into the options.
    void StoreChoices();

private:
    VSigMapSettings& mSettings;
    VFastListModel mSignals;
    VFastListModel mMessages;
    std::vector<std::unique_ptr<VSigMapSignalLine>> mSignalLines;
    std::vector<std::unique_ptr<VSigMapMessageLine>> mMessageLines;
    VFastListCtrl* mSignalList;
    VFastListCtrl* mMessageList;
    wxCheckBox* mFilter;
    wxChoice* mReceiverMode;
    wxChoice* mNamePattern;
};

/// The dialog as the mapping command's hook.
VSigMapDialog SignalMappingDialogFor(wxWindow* parent, VSgbDatabase& database);

} // namespace editor
