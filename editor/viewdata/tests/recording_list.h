// An explorer list for tests: records what the views ask of it.
#pragma once

#include "editor/viewdata/explorer_list.h"
#include "editor/viewdata/view_data_root.h"

#include <memory>
#include <string>
#include <vector>

namespace editor::testing {

class RecordingList : public VSgbExplorerList
{
public:
    const VSgbViewDataRoot* GetListOwner() const override { return owner.get(); }
    void SetListOwner(std::unique_ptr<VSgbViewDataRoot> view) override
    {
        owner = std::move(view);
        calls.push_back("owner");
    }
    void DeleteAllItemsAndColumns() override { calls.push_back("clear"); }
    void SetRedraw(bool redraw) override { calls.push_back(redraw ? "redraw on" : "redraw off"); }
    void PrepareRefill() override { calls.push_back("prepare"); }
    void Invalidate() override { calls.push_back("invalidate"); }
    bool ShowsCaption() const override { return showsCaption; }
    bool SetListCaption(const std::string& text) override
    {
        caption = text;
        return hasFrame;
    }
    void SetWindowTitle(const std::string& text) override { title = text; }

    int FillObjectList(VSgbDatabaseDocument&, VSgbViewNetwork&, const VSgbUpdateHint* hint) override { return Record("network", hint); }
    int FillObjectList(VSgbDatabaseDocument&, VSgbViewNetworkNode&, const VSgbUpdateHint* hint) override { return Record("network node", hint); }
    int FillObjectList(VSgbDatabaseDocument&, VSgbViewControlUnit&, const VSgbUpdateHint* hint) override { return Record("ecu", hint); }
    int FillObjectList(VSgbDatabaseDocument&, VSgbViewControlUnitEnvVar&, const VSgbUpdateHint* hint) override { return Record("ecu variable", hint); }
    int FillObjectList(VSgbDatabaseDocument&, VSgbViewControlUnitNode&, const VSgbUpdateHint* hint) override { return Record("ecu node", hint); }
    int FillObjectList(VSgbDatabaseDocument&, VSgbViewSignal&, const VSgbUpdateHint* hint) override { return Record("signal", hint); }
    int FillObjectList(VSgbDatabaseDocument&, VSgbViewSignalSubsignal&, const VSgbUpdateHint* hint) override { return Record("subsignal", hint); }
    int FillObjectList(VSgbDatabaseDocument&, VSgbViewAttrDef&, const VSgbUpdateHint* hint) override { return Record("attribute definition", hint); }

    std::unique_ptr<VSgbViewDataRoot> owner;
    std::vector<std::string> calls;
    std::string caption;
    std::string title;
    bool showsCaption = true;
    bool hasFrame = true;

private:
    int Record(const char* kind, const VSgbUpdateHint* hint)
    {
        calls.push_back(std::string("fill ") + kind + (hint ? " with hint" : ""));
        return 0;
    }
};

} // namespace editor::testing
