// OutputMgr: binding outputs to gauges and to each other, persistence, release and the update pass.
#include "displaysim/output_mgr.h"

#include "displaysim/calc_outputs.h"
#include "displaysim/can_bus.h"
#include "displaysim/can_outputs.h"
#include "displaysim/can_tx_outputs.h"
#include "displaysim/colour_gradient.h"
#include "displaysim/distance_outputs.h"
#include "displaysim/event_mgr.h"
#include "displaysim/gauge.h"
#include "displaysim/gps.h"
#include "displaysim/lap_timer.h"
#include "displaysim/output.h"
#include "displaysim/screen_mgr.h"
#include "displaysim/setup_reader.h"
#include "displaysim/singletons.h"
#include "displaysim/stat_outputs.h"
#include "displaysim/status_outputs.h"
#include "displaysim/store.h"
#include "displaysim/system_clock.h"
#include "displaysim/time_outputs.h"

#include "setupvocab/vocabulary.h"

#include <algorithm>
#include <new>
#include <string>

namespace displaysim {

namespace {

// Builds outputs on demand from their records in the setup, shares them between users and destroys
// them when the last user leaves. A gauge, an event or another output asks by reference index; a
// registered output is linked at once, otherwise build creates it, loads its record and builds its
// inputs by recursion. New outputs are owned by pending_ until they are complete and then move to
// outputs_, the list that lookups and the update pass use. Release goes the opposite way, from an
// output down to those inputs that nobody else uses.
constexpr std::uint8_t kEventInputRate = 7;

OutputMgr::TestFactory testFactory = nullptr;

// Running out of memory gives an empty pointer, so the manager can come up without that part;
// other exceptions pass through.
template <class T, class... Args>
std::unique_ptr<T> makeOrNone(Args&&... args)
{
    try {
        return std::make_unique<T>(std::forward<Args>(args)...);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

} // namespace

OutputMgr::OutputMgr()
{
    Firmware& f = fw();
    // The port settings are read before the bus manager is made, because it takes them in its
    // constructor.
    for (int port = 0; port < 2; ++port)
        connections_[static_cast<std::size_t>(port)] = readCanPortConfig(port, ports_[static_cast<std::size_t>(port)]);
    canBus_ = makeOrNone<CanBusMgr>(connections_, ports_);
    f.canBus = canBus_.get();
    if (canBus_)
        for (int port = 0; port < 2; ++port)
            canBus_->setReceiveMask(port, receiveMaskOf(ports_[static_cast<std::size_t>(port)]));
    // The event manager is itself an output and is created when a record of its type is first
    // built.
    f.eventMgr = nullptr;
    gps_ = makeOrNone<GpsReceiver>();
    f.gps = gps_.get();
    clock_ = makeOrNone<SystemClock>();
    f.clock = clock_.get();
    lapTimer_ = makeOrNone<LapTimer>();
    f.lapTimer = lapTimer_.get();
}

OutputMgr::~OutputMgr()
{
    // Outputs are unlinked first, so that no destructor reaches an output already gone; they go while
    // the CAN bus manager and the clock they unregister from still exist.
    for (auto& output : outputs_)
        output->releaseInputs();
    for (auto& output : pending_)
        output->releaseInputs();
    outputs_.clear();
    pending_.clear();
    Firmware& f = fw();
    f.eventMgr = nullptr;
    // The shared pointer is cleared only if it still refers to this manager's own object, so one
    // set by someone else survives.
    if (f.lapTimer == lapTimer_.get())
        f.lapTimer = nullptr;
    lapTimer_.reset();
    if (f.clock == clock_.get())
        f.clock = nullptr;
    clock_.reset();
    if (f.gps == gps_.get())
        f.gps = nullptr;
    gps_.reset();
    if (f.canBus == canBus_.get())
        f.canBus = nullptr;
    canBus_.reset();
}

// Outputs still in pending_ are not found, so a half-loaded output cannot be handed out as a
// finished one.
Output* OutputMgr::find(std::uint16_t referenceIndex) const
{
    for (const auto& output : outputs_)
        if (output->referenceIndex() == referenceIndex)
            return output.get();
    return nullptr;
}

// Compares addresses without touching the object, which lets detachGauge and releaseOutput check a
// pointer before they use it.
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
        // If the list cannot grow, the move has not yet taken place and pending_ still owns the
        // output, so discard can remove it.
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
        // The output is held here until the list is whole again, and its destructor runs on
        // return. The last output takes over the free place, so the order of outputs_ changes.
        std::unique_ptr<Output> gone = std::move(outputs_[i]);
        outputs_[i] = std::move(outputs_.back());
        outputs_.pop_back();
        return;
    }
}

// Slots are handed out one after another and none is given back here, so an output's address
// depends on the grants made before it. Changing the order in which outputs are bound changes the
// addresses.
void OutputMgr::grantSlot(Output* output)
{
    output->setPersistent(true, nextPersistent_);
    nextPersistent_ += output->persistentSize();
}

Output* OutputMgr::outputForGauge(
    Gauge* gauge, const char* name, std::uint16_t referenceIndex, std::uint8_t rate, std::uint16_t role)
{
    if (!gauge)
        return nullptr;
    if (Output* output = find(referenceIndex)) {
        output->addReader(gauge, rate, role);
        // Gauges on screen 0 make their output persistent, even one first built for another
        // screen. start runs again after the grant, when the slot's address is known.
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
        // Only the input's side of the link is made here; build adds the matching slot to the
        // owner.
        input->addDependent(owner, rate, role);
        // Persistence passes from an output to the inputs it reads.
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

    // Each level of the recursion has a reader of its own, so building an input does not disturb
    // the position in the owner's record.
    SetupReader reader;
    if (!reader.checkHeader() || !reader.findOutput(referenceIndex))
        return nullptr;
    TagValue value;
    bool typed = false;
    // The type can stand anywhere in the record but is needed to create the object, so the record
    // is searched for it first and read again from the start below.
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
    // The event manager can come back here while it is still loading, when a record nested in its
    // own asks for one; it must not be loaded a second time.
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
    // The slot is granted before the record is read, because inputs built in the loop below look
    // at this output's persistence to decide on their own.
    if ((bind == Bind::Gauge && gauge->screen() == 0) || (bind == Bind::Input && owner->persistent()))
        grantSlot(output);

    // Both entries stay for as long as the inputs are being built, so that nested calls can
    // recognise a record that leads back to this one.
    buildingIndices_.push_back(referenceIndex);
    buildingOutputs_.push_back(output);
    const std::uint8_t inputRate = bind == Bind::Event ? kEventInputRate : rate;
    reader.rewind();
    while (reader.next(value)) {
        // An input is described by three values in a row: name, reference index and role. If one
        // is missing, the input is dropped together with the value found in its place.
        if (value.tag != VID_STR_REF) {
            output->loadValue(value.tag, value.data());
            continue;
        }
        // The name is copied because the next reads reuse value.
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

    // The user is linked after the inputs are in place, so that the rate computed by this call can
    // be passed on to them.
    if (bind == Bind::Gauge)
        output->addReader(gauge, rate, role);
    else if (bind == Bind::Input)
        output->addDependent(owner, rate, role);
    // Inputs were entered during the loop above, so newly built ones stand before this output in
    // outputs_ and are started before it.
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
    // The index is checked before it is narrowed to 16 bits; 65536 would otherwise turn into 0 and
    // name another record.
    if (!events || referenceIndex < 0 || referenceIndex > 0xFFFF)
        return;
    const auto index = static_cast<std::uint16_t>(referenceIndex);
    EventOutput* found = nullptr;
    for (const auto& output : outputs_) {
        if (output->referenceIndex() != index)
            continue;
        found = output->asEventOutput();
        // An output that exists but does not react to events is left as it is, and no event is
        // added.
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
    // Each added event counts as one user, so an output with two events needs two calls of
    // releaseOutput before it can go.
    found->addUser();
}

// True means that the output was destroyed and the caller's pointer is no longer valid. A gauge
// that was not linked (-1) and an output with users left both give false.
bool OutputMgr::detachGauge(Gauge* gauge, Output* output)
{
    if (!output || !inRegistry(output))
        return false;
    if (output->removeReader(gauge) != 0)
        return false;
    // Works on a copy, since releaseInput takes entries out of the output's own list.
    const std::vector<InputSlot> inputs = output->inputs();
    for (std::size_t i = inputs.size(); i-- > 0;)
        releaseInput(output, inputs[i].input);
    output->releaseInputs();
    destroy(output);
    return true;
}

// Unlinks both ends and destroys the input once nobody uses it, then does the same further down.
// For an input read under two roles, the first call leaves one user and the second leaves none and
// destroys it.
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

// The counterpart of eventOutput: gives up one counted user, and takes the output and its unused
// inputs down when no event, gauge or dependent is left.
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
    if (gps_)
        gps_->poll();
    // preUpdate has run on all outputs before the first update, so no output is updated while
    // another still waits for its preparation.
    for (std::size_t i = 0; i < outputs_.size(); ++i)
        outputs_[i]->preUpdate();
    for (std::size_t i = 0; i < outputs_.size(); ++i) {
        outputs_[i]->update();
        ScreenMgr* screens = fw().screenMgr.get();
        // A screen change ends the pass after the output that caused it. The flag is reset here,
        // and the remaining outputs wait for the next call, which starts again from the front.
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

namespace {

template <class T>
std::unique_ptr<Output> make(const char* name, std::uint16_t index)
{
    // May throw when memory runs out; createOutput and createEventOutput catch that and return
    // none.
    return std::make_unique<T>(name, index);
}

// The classes of the output factory.
std::unique_ptr<Output> makeOutput(std::int16_t code, const char* name, std::uint16_t index)
{
    switch (code) {
    case OutputScalar:
        return make<ScalarOutput>(name, index);
    case OutputFunction:
        return make<FunctionOutput>(name, index);
    case OutputMax:
        return make<MaxOutput>(name, index);
    case OutputMin:
        return make<MinOutput>(name, index);
    case OutputAverage:
        return make<AverageOutput>(name, index);
    case OutputNoiseLimit:
        return make<NoiseLimitOutput>(name, index);
    case OutputNoiseRate:
        return make<NoiseRateOutput>(name, index);
    case OutputOOR:
        return make<OOROutput>(name, index);
    case OutputBitString:
        return make<BitStringOutput>(name, index);
    case OutputError:
        return make<ErrorOutput>(name, index);
    case OutputFlag:
        return make<FlagOutput>(name, index);
    case OutputEcuString:
        return make<ECUStrOutput>(name, index);
    case OutputBit:
        return make<BitOutput>(name, index);
    case OutputBitmap:
        return make<BitmapOutput>(name, index);
    case OutputMath:
        return make<MathOutput>(name, index);
    case OutputCan:
        return make<CanOutput>(name, index);
    case OutputFuel:
        return make<FuelOutput>(name, index);
    case OutputDistance:
        return make<DistanceOutput>(name, index);
    case OutputDistCountdown:
        return make<DistCountdownOutput>(name, index);
    case OutputTime:
        return make<TimeOutput>(name, index);
    case OutputStopwatch:
        return make<StopwatchOutput>(name, index);
    case OutputCalibration:
        return make<CalibrationOutput>(name, index);
    case OutputFreeze:
        return make<FreezeOutput>(name, index);
    case OutputA2D:
        return make<A2DOutput>(name, index);
    case OutputBMSelect:
        return make<BMSelectOutput>(name, index);
    case OutputCanTx:
        return make<CanTxOutput>(name, index);
    case OutputLapTime:
        return make<LapTimeOutput>(name, index);
    case OutputTimeFilter:
        return make<TimeFilterOutput>(name, index);
    case OutputTxtMsg:
        return make<TxtMsgOutput>(name, index);
    case OutputSpeed:
        return make<SpeedOutput>(name, index);
    case OutputETA:
        return make<ETAOutput>(name, index);
    case OutputOdometer:
        return make<OdometerOutput>(name, index);
    case OutputLogInfo:
        return make<LogInfoOutput>(name, index);
    case OutputCDwatch:
        return make<CDwatchOutput>(name, index);
    case OutputMenu:
        return make<MenuOutput>(name, index);
    case OutputTimeOut:
        return make<TimeOutOutput>(name, index);
    case OutputOnChange:
        return make<OnChangeOutput>(name, index);
    case OutputZururCan:
        return make<ZururCANOutput>(name, index);
    case OutputCanTxWakeup:
        return make<CanTxWakeupOutput>(name, index);
    case OutputDisplayInfo:
        return make<DisplayInfoOutput>(name, index);
    case OutputUbloxGps:
        return make<UbloxGpsOutput>(name, index);
    case OutputColourGradient:
        return make<ColourGradientOutput>(name, index);
    case OutputPerformanceTimer:
        return make<PerformanceTimerOutput>(name, index);
    // OutputToggle ends up here because only the event factory makes it; OutputEventMgr is handled
    // earlier, in createOutput.
    default:
        return nullptr;
    }
}

// The classes of the event output factory.
std::unique_ptr<Output> makeEventOutput(std::int16_t code, const char* name, std::uint16_t index)
{
    // Apart from OutputToggle, these codes are also in makeOutput and give the same classes, so
    // such an output can be built first by a gauge and later found by an event.
    switch (code) {
    case OutputFuel:
        return make<FuelOutput>(name, index);
    case OutputDistance:
        return make<DistanceOutput>(name, index);
    case OutputDistCountdown:
        return make<DistCountdownOutput>(name, index);
    case OutputTime:
        return make<TimeOutput>(name, index);
    case OutputStopwatch:
        return make<StopwatchOutput>(name, index);
    case OutputCalibration:
        return make<CalibrationOutput>(name, index);
    case OutputFreeze:
        return make<FreezeOutput>(name, index);
    case OutputLapTime:
        return make<LapTimeOutput>(name, index);
    case OutputTxtMsg:
        return make<TxtMsgOutput>(name, index);
    case OutputToggle:
        return make<ToggleOutput>(name, index);
    case OutputCDwatch:
        return make<CDwatchOutput>(name, index);
    case OutputMenu:
        return make<MenuOutput>(name, index);
    default:
        return nullptr;
    }
}

} // namespace

// Hands ownership to pending_ and returns a plain pointer for build to work with. An empty pointer
// passes through as none, and if pending_ cannot grow the new output is freed with made.
Output* OutputMgr::adopt(std::unique_ptr<Output> made)
{
    Output* output = made.get();
    if (output)
        pending_.push_back(std::move(made));
    return output;
}

Output* OutputMgr::createOutput(std::int16_t code, const char* name, std::uint16_t referenceIndex)
{
    try {
        if (code == OutputEventMgr) {
            // There is one event manager at a time; a further record of this type gets the
            // existing one, which build recognises by its place in the registry.
            if (EventMgr* existing = fw().eventMgr)
                return existing;
            auto events = std::make_unique<EventMgr>(name, referenceIndex);
            EventMgr* created = events.get();
            pending_.push_back(std::move(events));
            // Published after pending_ has taken ownership, so a failed push_back leaves no
            // pointer to a freed object. It is set before the record is loaded.
            fw().eventMgr = created;
            return created;
        }
        if (std::unique_ptr<Output> made = makeOutput(code, name, referenceIndex))
            return adopt(std::move(made));
        // Tests make outputs of their own for codes without a class.
        return testFactory ? adopt(testFactory(code, name, referenceIndex)) : nullptr;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void OutputMgr::setTestFactory(TestFactory factory) { testFactory = factory; }

Output* OutputMgr::createEventOutput(std::int16_t code, const char* name, std::uint16_t referenceIndex)
{
    try {
        return adopt(makeEventOutput(code, name, referenceIndex));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

} // namespace displaysim
