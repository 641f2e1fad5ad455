// OutputMgr: binding outputs to gauges and to each other, persistence, release and the update pass.
#include "displaysim/output_mgr.h"

#include "displaysim/colour_gradient.h"
#include "displaysim/event_mgr.h"
#include "displaysim/gauge.h"
#include "displaysim/output.h"
#include "displaysim/screen_mgr.h"
#include "displaysim/setup_reader.h"
#include "displaysim/singletons.h"
#include "displaysim/store.h"
#include "displaysim/system_clock.h"

#include "trelliq/setup/vocabulary.h"

#include <algorithm>
#include <new>
#include <string>

namespace displaysim {

namespace {

constexpr std::uint8_t kEventInputRate = 7;

OutputMgr::TestFactory testFactory = nullptr;

} // namespace

OutputMgr::OutputMgr()
    : clock_(std::make_unique<SystemClock>())
{
    fw().eventMgr = nullptr;
    fw().clock = clock_.get();
}

OutputMgr::~OutputMgr()
{
    // Outputs are unlinked first, so that no destructor reaches an output already gone.
    for (auto& output : outputs_)
        output->releaseInputs();
    for (auto& output : pending_)
        output->releaseInputs();
    outputs_.clear();
    pending_.clear();
    fw().eventMgr = nullptr;
    if (fw().clock == clock_.get())
        fw().clock = nullptr;
}

Output* OutputMgr::find(std::uint16_t referenceIndex) const
{
    for (const auto& output : outputs_)
        if (output->referenceIndex() == referenceIndex)
            return output.get();
    return nullptr;
}

bool OutputMgr::inRegistry(const Output* output) const
{
    return std::any_of(outputs_.begin(), outputs_.end(), [output](const auto& o) { return o.get() == output; });
}

bool OutputMgr::underConstruction(const Output* output) const
{
    return std::find(buildingOutputs_.begin(), buildingOutputs_.end(), output) != buildingOutputs_.end();
}

bool OutputMgr::enter(Output* output)
{
    if (inRegistry(output))
        return true;
    const auto it
        = std::find_if(pending_.begin(), pending_.end(), [output](const auto& o) { return o.get() == output; });
    if (it == pending_.end())
        return false;
    try {
        outputs_.push_back(std::move(*it));
    } catch (const std::bad_alloc&) {
        return false;
    }
    pending_.erase(it);
    return true;
}

void OutputMgr::discard(Output* output)
{
    const auto it
        = std::find_if(pending_.begin(), pending_.end(), [output](const auto& o) { return o.get() == output; });
    if (it == pending_.end())
        return;
    (*it)->releaseInputs();
    pending_.erase(it);
}

void OutputMgr::destroy(Output* output)
{
    for (std::size_t i = 0; i < outputs_.size(); ++i) {
        if (outputs_[i].get() != output)
            continue;
        std::unique_ptr<Output> gone = std::move(outputs_[i]);
        outputs_[i] = std::move(outputs_.back());
        outputs_.pop_back();
        return;
    }
}

void OutputMgr::grantSlot(Output* output)
{
    output->setPersistent(true, nextPersistent_);
    nextPersistent_ += kPersistentSlotSize;
}

Output* OutputMgr::outputForGauge(
    Gauge* gauge, const char* name, std::uint16_t referenceIndex, std::uint8_t rate, std::uint16_t role)
{
    if (!gauge)
        return nullptr;
    if (Output* output = find(referenceIndex)) {
        output->addReader(gauge, rate, role);
        if (gauge->screen() == 0 && !output->persistent()) {
            grantSlot(output);
            output->start();
        }
        return output;
    }
    return build(Bind::Gauge, gauge, nullptr, name, referenceIndex, rate, role);
}

Output* OutputMgr::inputForOutput(
    Output* owner, const char* name, std::uint16_t referenceIndex, std::uint8_t rate, std::uint16_t role)
{
    if (!owner)
        return nullptr;
    if (Output* input = find(referenceIndex)) {
        input->addDependent(owner, rate, role);
        if (owner->persistent() && !input->persistent()) {
            grantSlot(input);
            input->start();
        }
        return input;
    }
    return build(Bind::Input, nullptr, owner, name, referenceIndex, rate, role);
}

Output* OutputMgr::build(Bind bind, Gauge* gauge, Output* owner, const char* name, std::uint16_t referenceIndex,
    std::uint8_t rate, std::uint16_t role)
{
    // A record that refers to itself, directly or through its inputs, or nests too deep, gives none.
    if (buildingIndices_.size() >= kMaxNesting
        || std::find(buildingIndices_.begin(), buildingIndices_.end(), referenceIndex) != buildingIndices_.end())
        return nullptr;

    SetupReader reader;
    if (!reader.checkHeader() || !reader.findOutput(referenceIndex))
        return nullptr;
    TagValue value;
    bool typed = false;
    while (reader.next(value))
        if (value.tag == VID_OUTPUT_TYPE) {
            typed = true;
            break;
        }
    if (!typed)
        return nullptr;
    const auto code = static_cast<std::int16_t>(value.u16());
    Output* output = bind == Bind::Event ? createEventOutput(code, name, referenceIndex)
                                         : createOutput(code, name, referenceIndex);
    if (!output || underConstruction(output))
        return nullptr;
    if (inRegistry(output)) {
        // The one event manager, asked for by a second record: it is used, not built again.
        if (bind == Bind::Gauge)
            return outputForGauge(gauge, name, output->referenceIndex(), rate, role);
        if (bind == Bind::Input)
            return inputForOutput(owner, name, output->referenceIndex(), rate, role);
        return output;
    }

    output->setPersistent(false, framLayout().persistentLimit);
    if ((bind == Bind::Gauge && gauge->screen() == 0) || (bind == Bind::Input && owner->persistent()))
        grantSlot(output);

    buildingIndices_.push_back(referenceIndex);
    buildingOutputs_.push_back(output);
    const std::uint8_t inputRate = bind == Bind::Event ? kEventInputRate : rate;
    reader.rewind();
    while (reader.next(value)) {
        if (value.tag != VID_STR_REF) {
            output->loadValue(value.tag, value.data());
            continue;
        }
        const std::string inputName = value.text();
        if (!reader.next(value) || value.tag != VID_REF_INDEX)
            continue;
        const std::uint16_t inputIndex = value.u16();
        if (!reader.next(value) || value.tag != VID_RID)
            continue;
        const std::uint16_t inputRole = value.u16();
        if (Output* input = inputForOutput(output, inputName.c_str(), inputIndex, inputRate, inputRole))
            output->addInput(input, inputRole);
    }
    buildingIndices_.pop_back();
    buildingOutputs_.pop_back();

    if (bind == Bind::Gauge)
        output->addReader(gauge, rate, role);
    else if (bind == Bind::Input)
        output->addDependent(owner, rate, role);
    if (!enter(output)) {
        discard(output);
        return nullptr;
    }
    output->start();
    return output;
}

void OutputMgr::eventOutput(const char* name, std::int32_t referenceIndex, std::uint16_t type,
    std::uint16_t button, std::uint16_t kind, std::uint16_t screen)
{
    EventMgr* events = fw().eventMgr;
    if (!events || referenceIndex < 0 || referenceIndex > 0xFFFF)
        return;
    const auto index = static_cast<std::uint16_t>(referenceIndex);
    EventOutput* found = nullptr;
    for (const auto& output : outputs_) {
        if (output->referenceIndex() != index)
            continue;
        found = output->asEventOutput();
        if (!found)
            return;
        break;
    }
    if (!found) {
        Output* built = build(Bind::Event, nullptr, nullptr, name, index, kEventInputRate, 0);
        found = built ? built->asEventOutput() : nullptr;
        if (!found)
            return;
    }
    events->addEvent(found, button, type, kind, screen);
    found->addUser();
}

bool OutputMgr::detachGauge(Gauge* gauge, Output* output)
{
    if (!output || !inRegistry(output))
        return false;
    if (output->removeReader(gauge) != 0)
        return false;
    const std::vector<InputSlot> inputs = output->inputs();
    for (std::size_t i = inputs.size(); i-- > 0;)
        releaseInput(output, inputs[i].input);
    output->releaseInputs();
    destroy(output);
    return true;
}

bool OutputMgr::releaseInput(Output* owner, Output* input)
{
    if (!owner || !input)
        return false;
    owner->removeInput(input);
    if (input->removeDependent(owner) != 0)
        return false;
    const std::vector<InputSlot> inputs = input->inputs();
    for (std::size_t i = inputs.size(); i-- > 0;)
        releaseInput(input, inputs[i].input);
    input->releaseInputs();
    destroy(input);
    return true;
}

void OutputMgr::releaseOutput(Output* output)
{
    if (!output || !inRegistry(output))
        return;
    if (output->releaseUser() != 0)
        return;
    const std::vector<InputSlot> inputs = output->inputs();
    for (std::size_t i = inputs.size(); i-- > 0;)
        releaseInput(output, inputs[i].input);
    output->releaseInputs();
    destroy(output);
}

void OutputMgr::update()
{
    for (std::size_t i = 0; i < outputs_.size(); ++i)
        outputs_[i]->preUpdate();
    for (std::size_t i = 0; i < outputs_.size(); ++i) {
        outputs_[i]->update();
        ScreenMgr* screens = fw().screenMgr.get();
        if (screens && screens->screenChanged) {
            screens->screenChanged = false;
            return;
        }
    }
}

void OutputMgr::startEvents()
{
    if (EventMgr* events = fw().eventMgr)
        events->start();
}

void OutputMgr::leaveScreenEvents(std::uint16_t screen)
{
    if (EventMgr* events = fw().eventMgr)
        events->removeScreenEvents(screen);
}

Output* OutputMgr::createOutput(std::int16_t code, const char* name, std::uint16_t referenceIndex)
{
    try {
        switch (code) {
        case OutputEventMgr: {
            if (EventMgr* existing = fw().eventMgr)
                return existing;
            auto events = std::make_unique<EventMgr>(name, referenceIndex);
            EventMgr* created = events.get();
            pending_.push_back(std::move(events));
            fw().eventMgr = created;
            return created;
        }
        case OutputColourGradient: {
            auto output = std::make_unique<ColourGradientOutput>(name, referenceIndex);
            Output* created = output.get();
            pending_.push_back(std::move(output));
            return created;
        }
        default: {
            // The other output classes come with their own families.
            if (!testFactory)
                return nullptr;
            std::unique_ptr<Output> made = testFactory(code, name, referenceIndex);
            Output* output = made.get();
            if (output)
                pending_.push_back(std::move(made));
            return output;
        }
        }
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void OutputMgr::setTestFactory(TestFactory factory) { testFactory = factory; }

Output* OutputMgr::createEventOutput(std::int16_t, const char*, std::uint16_t)
{
    // Fuel, distance, time, stopwatch, calibration, freeze, lap time, text message, toggle, count-down
    // and menu outputs come with their own families.
    return nullptr;
}

} // namespace displaysim
