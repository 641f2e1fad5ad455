// Fuzz target: clipboard bytes read as gauge copy data and pasted onto a page of a new setup, at
// the top level and after a gauge inside a group, then the paste undone. The readers refuse what is
// not copy data; pasting may refuse with the library's exceptions; anything else is a fault.
#include <cstdint>
#include <memory>

#include "trelliq/document/setup_model.h"
#include "trelliq/gauges/gauge_copy_data.h"
#include "trelliq/gauges/gauge_group.h"
#include "trelliq/gauges/gauge_model.h"
#include "trelliq/setup/screen.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "vork/undo/command_history.h"

namespace {

struct FatalStopped
{
};

/// A page holding a group of one gauge item, so that a paste can also go inside a group.
vork::ModelIndex prepareTarget(SetupModel& setup, GaugeModel& model)
{
    SetupUndoScope macro(setup, vork::String("target"));
    SetupItemPtr groupItem = model.page().createGroupNode(vork::String("G"));
    auto group = std::make_shared<GaugeGroup>(model, groupItem);
    group->createAt({ 10, 10, 0, 0 });
    model.registerGroup(group);
    model.appendAndRenumber(group, model.root());
    SetupItemPtr member = model.gaugeList()->insert(-1);
    member->insertValueT<std::uint16_t>(VID_GAUGE, 21);
    member->insertUtf16(VID_NAME, vork::String("M"));
    std::shared_ptr<Gauge> gauge = model.loadGauge(*member, member->index());
    if (!gauge)
        return vork::ModelIndex();
    model.detachGauge(*gauge);
    model.appendGauge(gauge, *group);
    model.storeDepthOrder();
    return model.indexOf(gauge.get());
}

/// One setup for many inputs (making a setup is slow); made again when an undo left it changed.
struct Page
{
    Page()
        : setup(SetupModel::createNew(2))
    {
        setup->setUndoHandler(&history);
        model = &setup->screen().page(1)->gaugeModel();
        inside = prepareTarget(*setup, *model);
        items = model->gaugeList()->size();
    }
    ~Page() { setup->setUndoHandler(nullptr); }

    std::shared_ptr<SetupModel> setup;
    vork::CommandHistory history;
    GaugeModel* model = nullptr;
    vork::ModelIndex inside;
    int items = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool installed = [] {
        SetupModel::setFatalStop([] { throw FatalStopped {}; });
        return true;
    }();
    (void)installed;
    static std::unique_ptr<Page> page;
    try {
        if (!page)
            page = std::make_unique<Page>();
        for (const vork::ModelIndex& target : { vork::ModelIndex(), page->inside }) {
            GaugeCopyData copy(*page->model);
            if (!copy.loadBytes(data, size))
                break;
            const int steps = page->history.commandCount();
            try {
                copy.paste(target);
            } catch (const vork::Exception&) {
                // refused by the store or the gauges
            }
            if (page->history.commandCount() > steps)
                page->history.undo();
            page->history.clear();
        }
        if (page->model->gaugeList()->size() != page->items)
            page.reset();
    } catch (const vork::Exception&) {
        page.reset();
    } catch (const FatalStopped&) {
        __builtin_trap(); // a runaway notification from pasted bytes is a fault
    }
    return 0;
}
