// An explorer list for tests: records what the views ask of it.
#pragma once

#include "editor/viewdata/explorer_list.h"
#include "editor/viewdata/view_data_root.h"

#include <memory>
#include <string>
#include <vector>

namespace editor::testing {

// Stands in for the explorer's windows, so a test can check what a view asks of its list without
// any window. Setting the owner, clearing, redrawing, preparing, invalidating and filling append a
// short text to calls, which shows both which requests came and in what order. Captions and window
// titles are kept as plain strings outside that log. The FillObjectList overloads all end in
// Record with a kind text of their own, so the log also tells which view class was dispatched.
// RecordingHost makes one such list per opened window and owns it.
class RecordingList : public VSgbExplorerList
{
public:
    // Lends the view without giving it away: null until an owner was set, and dangling once
    // another owner replaces it.
    const VSgbViewDataRoot* GetListOwner() const override { return owner.get(); }
    void SetListOwner(std::unique_ptr<VSgbViewDataRoot> view) override
    {
        // The move destroys the view set before, so a reference to the earlier owner must not be
        // used after this call.
        owner = std::move(view);
        calls.push_back("owner");
    }
    void DeleteAllItemsAndColumns() override { calls.push_back("clear"); }
    // The flag goes into the text, so a test can tell switching redraw off from switching it on
    // again.
    void SetRedraw(bool redraw) override { calls.push_back(redraw ? "redraw on" : "redraw off"); }
    void PrepareRefill() override { calls.push_back("prepare"); }
    void Invalidate() override { calls.push_back("invalidate"); }
    bool ShowsCaption() const override { return showsCaption; }
    bool SetListCaption(const std::string& text) override
    {
        // The caption is stored even when hasFrame is false; that flag changes just the answer, so
        // a test can play a list without a frame and still read the text.
        caption = text;
        return hasFrame;
    }
    void SetWindowTitle(const std::string& text) override { title = text; }

    // The document and the view are ignored here: overload resolution on the view's type has
    // already chosen the kind text. A new view class needs an overload with a distinct text, or
    // tests cannot tell its fills apart.
    int FillObjectList(VSgbDatabaseDocument&, VSgbViewNetwork&, const VSgbUpdateHint* hint) override { return Record("network", hint); }
    int FillObjectList(VSgbDatabaseDocument&, VSgbViewNetworkNode&, const VSgbUpdateHint* hint) override { return Record("network node", hint); }
    int FillObjectList(VSgbDatabaseDocument&, VSgbViewControlUnit&, const VSgbUpdateHint* hint) override { return Record("ecu", hint); }
    int FillObjectList(VSgbDatabaseDocument&, VSgbViewControlUnitEnvVar&, const VSgbUpdateHint* hint) override { return Record("ecu variable", hint); }
    int FillObjectList(VSgbDatabaseDocument&, VSgbViewControlUnitNode&, const VSgbUpdateHint* hint) override { return Record("ecu node", hint); }
    int FillObjectList(VSgbDatabaseDocument&, VSgbViewSignal&, const VSgbUpdateHint* hint) override { return Record("signal", hint); }
    int FillObjectList(VSgbDatabaseDocument&, VSgbViewSignalSubsignal&, const VSgbUpdateHint* hint) override { return Record("subsignal", hint); }
    int FillObjectList(VSgbDatabaseDocument&, VSgbViewMessage&, const VSgbUpdateHint* hint) override { return Record("message", hint); }
    int FillObjectList(VSgbDatabaseDocument&, VSgbViewNode&, const VSgbUpdateHint* hint) override { return Record("node", hint); }
    int FillObjectList(VSgbDatabaseDocument&, VSgbViewMessageSignal&, const VSgbUpdateHint* hint) override { return Record("message signal", hint); }
    int FillObjectList(VSgbDatabaseDocument&, VSgbViewNodes&, const VSgbUpdateHint* hint) override { return Record("nodes", hint); }
    int FillObjectList(VSgbDatabaseDocument&, VSgbViewMessages&, const VSgbUpdateHint* hint) override { return Record("messages", hint); }
    int FillObjectList(VSgbDatabaseDocument&, VSgbViewAttrDefs&, const VSgbUpdateHint* hint) override { return Record("attribute definitions", hint); }
    int FillObjectList(VSgbDatabaseDocument&, VSgbViewNodeTxMessages&, const VSgbUpdateHint* hint) override { return Record("node tx messages", hint); }
    int FillObjectList(VSgbDatabaseDocument&, VSgbViewNodeTxMsg&, const VSgbUpdateHint* hint) override { return Record("node tx message", hint); }
    int FillObjectList(VSgbDatabaseDocument&, VSgbViewAttrDef&, const VSgbUpdateHint* hint) override { return Record("attribute definition", hint); }
    int FillObjectList(VSgbDatabaseDocument&, VSgbViewValueTables&, const VSgbUpdateHint* hint) override { return Record("value tables", hint); }
    int FillObjectList(VSgbDatabaseDocument&, VSgbViewValueTable&, const VSgbUpdateHint* hint) override { return Record("value table", hint); }
    int FillObjectList(VSgbDatabaseDocument&, VSgbViewValueDescription&, const VSgbUpdateHint* hint) override { return Record("value description", hint); }
    int FillObjectList(VSgbDatabaseDocument&, VSgbViewEnvVar&, const VSgbUpdateHint* hint) override { return Record("variable", hint); }
    int FillObjectList(VSgbDatabaseDocument&, VSgbViewEnvVars&, const VSgbUpdateHint* hint) override { return Record("variables", hint); }
    int FillObjectList(VSgbDatabaseDocument&, VSgbViewNodeGroup&, const VSgbUpdateHint* hint) override { return Record("node group", hint); }
    int FillObjectList(VSgbDatabaseDocument&, VSgbViewNodeGroups&, const VSgbUpdateHint* hint) override { return Record("node groups", hint); }
    int FillObjectList(VSgbDatabaseDocument&, VSgbViewNodeGroupNode&, const VSgbUpdateHint* hint) override { return Record("node group member", hint); }
    int FillObjectList(VSgbDatabaseDocument&, VSgbViewNetworkNodeGroup&, const VSgbUpdateHint* hint) override { return Record("network node group", hint); }
    int FillObjectList(VSgbDatabaseDocument&, VSgbViewSignalGroup&, const VSgbUpdateHint* hint) override { return Record("signal group", hint); }
    int FillObjectList(VSgbDatabaseDocument&, VSgbViewMessageSignalGroup&, const VSgbUpdateHint* hint) override { return Record("message signal group", hint); }
    int FillObjectList(VSgbDatabaseDocument&, VSgbViewSignalGroupSignalGroup&, const VSgbUpdateHint* hint) override { return Record("nested signal group", hint); }
    int FillObjectList(VSgbDatabaseDocument&, VSgbViewVehicles&, const VSgbUpdateHint* hint) override { return Record("vehicles", hint); }
    int FillObjectList(VSgbDatabaseDocument&, VSgbViewVehicle&, const VSgbUpdateHint* hint) override { return Record("vehicle", hint); }
    int FillObjectList(VSgbDatabaseDocument&, VSgbViewVehicleControlUnit&, const VSgbUpdateHint* hint) override { return Record("vehicle ecu", hint); }
    int FillObjectList(VSgbDatabaseDocument&, VSgbViewVehicleNetwork&, const VSgbUpdateHint* hint) override { return Record("vehicle network", hint); }
    int FillObjectList(VSgbDatabaseDocument&, VSgbViewVehicleControlUnits&, const VSgbUpdateHint* hint) override { return Record("vehicle ecus", hint); }
    int FillObjectList(VSgbDatabaseDocument&, VSgbViewVehicleNetworks&, const VSgbUpdateHint* hint) override { return Record("vehicle networks", hint); }

    // Destroyed together with the list, so nothing taken from GetListOwner outlives it.
    std::unique_ptr<VSgbViewDataRoot> owner;
    // In order of arrival, so front() is the first request and std::count tells how often one
    // came.
    std::vector<std::string> calls;
    std::string caption;
    std::string title;
    // The defaults play a framed list that shows its caption. Both are public so that a test can
    // change them before it hands the list to a view.
    bool showsCaption = true;
    bool hasFrame = true;

private:
    // A signal fill gives "fill signal", or "fill signal with hint" when the hint is not null. The
    // hint's content is not recorded. The result is 0 for every kind, as no rows are made.
    int Record(const char* kind, const VSgbUpdateHint* hint)
    {
        calls.push_back(std::string("fill ") + kind + (hint ? " with hint" : ""));
        return 0;
    }
};

/// A host whose list windows are recording lists.
class RecordingHost : public VSgbExplorerHost
{
public:
    // The returned pointer stays owned by lists, so the caller must not delete it. With opens set
    // to false the result is null and no list is added, which plays a host that opens no window.
    VSgbExplorerList* OpenListFrame(VSgbDatabaseDocument&, VSgbViewDataRoot&) override
    {
        if (!opens)
            return nullptr;
        // Lists are held by pointer so that growth of the vector moves the pointers and not the
        // lists; addresses returned for earlier windows stay valid.
        lists.push_back(std::make_unique<RecordingList>());
        return lists.back().get();
    }
    bool opens = true;
    // One entry per opened window, the newest at the back.
    std::vector<std::unique_ptr<RecordingList>> lists;
};

} // namespace editor::testing
