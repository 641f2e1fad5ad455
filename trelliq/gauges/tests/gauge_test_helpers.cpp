// Test helpers of the gauge model.
#include "gauge_test_helpers.h"

#include "trelliq/setup/unified_channel_model.h"

namespace gaugetest {

// Builds an empty page in a new setup and offers the steps by which tests fill it. Edits go
// through SetupUndoScope into the fixture's history, and emptying the page does so as well, so
// tests compare step counts with an earlier count instead of zero. Gauges take their place in the
// model through appendAndRenumber, while channels are owned here.
GaugePage::GaugePage()
    : setup_(SetupModel::createNew(2))
{
    setup_->setUndoHandler(&history_);
    if (setup_->hasChannelModel())
        setup_->channelModel().clear();
    SetupUndoScope macro(setup(), vork::String("Empty page"));
    model().gaugeList()->clear();
    // without a face new text gauges measure nothing: no toolkit needed (the drawing tests set one)
    page().setDefaultFont(FontChoice { vork::String(), 18, 0 });
}

GaugePage::~GaugePage()
{
    // Members are destroyed in reverse order, so the history goes before the setup. The setup must
    // let go of its pointer to it first, all the more as a test may still share the setup.
    channels_.clear();
    setup_->setUndoHandler(nullptr);
}

SetupChannel& GaugePage::output(const char* name)
{
    SetupItemPtr item = setup().addChannelUndoable(4, vork::String(name));
    // Held by pointer, so references returned earlier stay valid when the vector grows.
    channels_.push_back(std::make_unique<SetupChannel>(std::move(item), 1));
    return *channels_.back();
}

SetupItemPtr GaugePage::looseItem(std::uint16_t code, const char* name)
{
    SetupUndoScope macro(setup(), vork::String("Add item"));
    // Appended to the setup item itself and not to a page's gauge list.
    SetupItemPtr item = setup().setupItem()->appendChild(TID_GAUGE);
    item->insertValueT<std::uint16_t>(VID_GAUGE, code);
    item->insertUtf16(VID_NAME, vork::String(name));
    return item;
}

std::string GaugePage::lastUndoText()
{
    const int n = history_.commandCount();
    // The count serves as the row: with three steps, row 3 is the last.
    return n == 0 ? std::string() : U(history_.text(vork::ModelIndex(n, 0), vork::RoleDisplay));
}

SetupItemPtr GaugePage::addItem(std::uint16_t code, const char* name)
{
    SetupUndoScope macro(setup(), vork::String("Add item"));
    SetupItemPtr item = model().gaugeList()->insert(-1);
    item->insertValueT<std::uint16_t>(VID_GAUGE, code);
    item->insertUtf16(VID_NAME, vork::String(name));
    return item;
}

std::shared_ptr<GaugeGroup> GaugePage::group(const std::vector<std::shared_ptr<Gauge>>& members)
{
    SetupUndoScope macro(setup(), vork::String("Group Gauges"));
    SetupItemPtr item = page().createGroupNode(vork::String("Group"));
    auto group = std::make_shared<GaugeGroup>(model(), item);
    group->createAt({ 0, 0, 0, 0 });
    group->setExpanded(true);
    model().registerGroup(group);
    model().appendAndRenumber(group, root());
    for (const std::shared_ptr<Gauge>& member : members) {
        // A member leaves its present group before it joins the new one, in the order given.
        model().detachGauge(*member);
        model().appendGauge(member, *group);
    }
    // Stored once, after all members have moved.
    model().storeDepthOrder();
    return group;
}

std::vector<std::string> GaugePage::storedOrder()
{
    std::vector<std::string> out;
    // Reads the items, not the gauges, so it shows the order that was really stored.
    SetupGroupPtr list = model().gaugeList();
    for (int i = 0; i < list->size(); ++i)
        out.push_back(U(list->item(i)->name()));
    return out;
}

std::vector<std::string> memberNames(const GaugeGroup& group)
{
    std::vector<std::string> out;
    for (const auto& m : group.members())
        out.push_back(U(m->name()));
    return out;
}

} // namespace gaugetest
