// The default setup builder's channel steps: predefined inputs and status channels, trip computer,
// timers, keypad events and lap timing. Each adds only what is missing. A source whose append the store
// refused gets no output and no reference.
#include <memory>

#include "trelliq/setup/internal/setup_builder_steps.h"

using namespace builder;

// --- inputs

void SetupBuilder::Steps::addAnalogueInputs()
{
    // Inputs count from 0, so a display with 12 of them gets A00 to A11. The x1 scalar is fetched
    // once and becomes the key-65 conversion of the raw outputs made in the loop.
    gotoTop();
    gotoX1Scalar();
    const Mark x(s_, current());
    for (std::uint32_t i = 0; i < display_.analogueInputs; ++i) {
        // Below 10 either spelling counts as present: for input 3, "A3 A/D" is tried first, then
        // "A03 A/D", and a new item takes the padded name. From 10 up both names are equal, so
        // there is no second lookup.
        const std::string plain = "A" + number(i);
        const std::string padded = i < 10 ? "A0" + number(i) : plain;
        StoreItem* top = gotoTop();
        StoreItem* input = findNamed(top, TID_A2D, plain + " A/D");
        if (!input && i < 10)
            input = findNamed(top, TID_A2D, padded + " A/D");
        if (input) {
            setCurrent(input);
        } else if (appendNamed(TID_A2D, padded + " A/D")) {
            input = current();
            put<std::uint16_t>(input, VID_IDNUM, static_cast<std::uint16_t>(i));
        }
        const Mark b(s_, input);
        gotoTop();
        // The output is looked up apart from the input, so an input that has lost its raw output
        // gets a new one, and an output under either spelling is left as it is.
        StoreItem* raw = findOutput(plain + " Raw");
        if (!raw && i < 10)
            raw = findOutput(padded + " Raw");
        if (!raw && input) {
            createOutputNode(padded + " Raw", 1);
            ensureReference(current(), 1, b.item());
            ensureReference(current(), 65, x.item());
        }
    }
}

// Numbers run from 1 to speedInputs. Here the input alone decides, unlike in addAnalogueInputs:
// when it exists, the loop moves on without looking for its raw output.
void SetupBuilder::Steps::addSpeedInputs()
{
    gotoX1Scalar();
    const Mark x(s_, current());
    for (std::uint32_t i = 1; i <= display_.speedInputs; ++i) {
        const std::string name = "Speed Input " + number(i);
        StoreItem* top = gotoTop();
        if (StoreItem* existing = findNamed(top, TID_SPEED_SSR, name)) {
            setCurrent(existing);
            continue;
        }
        if (!appendNamed(TID_SPEED_SSR, name))
            continue;
        // The id equals the input number except for the second input of display code 3, which
        // takes 4. Two inputs get ids 1 and 4 there, and 1 and 2 elsewhere.
        put<std::uint16_t>(
            current(), VID_IDNUM, static_cast<std::uint16_t>(display_.code == 3 && i == 2 ? 4 : i));
        const Mark speed(s_, current());
        gotoTop();
        createOutputNode("Speed " + number(i) + " Raw", 1);
        ensureReference(current(), 1, speed.item());
        ensureReference(current(), 65, x.item());
    }
}

// Makes an A2D item for each button and a status output that reads it through the x1 scalar. The
// ids start at 1000, and SetupChannel::isLoggable rejects a channel whose root is an A2D item with
// an id above 255 and no VID_LOG_INDEX.
void SetupBuilder::Steps::addButtons()
{
    if (!display_.hasButtons)
        return;
    gotoX1Scalar();
    const Mark x(s_, current());
    const bool qor = display_.code == 8;
    // This has to stay in step with the name arrays, which n - 1000 indexes: code 1 stops after
    // two names, code 8 uses all five of qorNames, and other displays use all four of otherNames.
    const int last = display_.code == 1 ? 1001 : qor ? 1004 : 1003;
    const char* const qorNames[] = { "Reset Button", "Night Mode Input", "Page Up", "Spare 1", "Spare 2" };
    const char* const otherNames[] = { "Reset Button", "Select Button", "Up Button", "Down Button" };
    for (int n = 1000; n <= last; ++n) {
        const std::string name = qor ? qorNames[n - 1000] : otherNames[n - 1000];
        StoreItem* top = gotoTop();
        StoreItem* button = findNamed(top, TID_A2D, name);
        if (button) {
            setCurrent(button);
        } else if (appendNamed(TID_A2D, name)) {
            button = current();
            put<std::uint16_t>(button, VID_IDNUM, static_cast<std::uint16_t>(n));
        }
        const Mark b(s_, button);
        const std::string output = name + " Status";
        if (StoreItem* existing = findOutput(output)) {
            setCurrent(existing);
            continue;
        }
        if (!button)
            continue;
        gotoTop();
        createOutputNode(output, 1);
        ensureReference(current(), 1, b.item());
        ensureReference(current(), 65, x.item());
    }
}

// Finds or makes a scalar, then an output that reads a raw analogue output through it. Input 0
// means that the display has no such input, so analogue input 0 can't be used here.
void SetupBuilder::Steps::addConvertedInput(const std::string& scalarName, double multiplier, double offset,
    const std::string& outputName, std::uint32_t input)
{
    if (input == 0)
        return;
    StoreItem* top = gotoTop();
    StoreItem* scalar = findNamed(top, TID_SCALAR, scalarName);
    if (scalar) {
        setCurrent(scalar);
    } else if (appendNamed(TID_SCALAR, scalarName)) {
        scalar = current();
        put<double>(scalar, VID_MULTIPLIER, multiplier);
        put<double>(scalar, VID_OFFSET, offset);
    }
    const Mark c(s_, scalar);
    gotoTop();
    if (StoreItem* existing = findOutput(outputName)) {
        setCurrent(existing);
        return;
    }
    gotoTop();
    // Without the raw output of the input the new output gets no key-1 reference.
    StoreItem* raw = findOutput("A" + number(input) + " Raw");
    if (raw)
        setCurrent(raw);
    const Mark r(s_, raw);
    gotoTop();
    createOutputNode(outputName, 1);
    ensureReference(current(), 1, r.item());
    ensureReference(current(), 65, c.item());
}

void SetupBuilder::Steps::addBatteryVolts()
{
    addConvertedInput("Volts (" + display_.name + ")", 0.0043478, 0.55,
        "Battery Volts (" + display_.name + ")", display_.batteryInput);
}

void SetupBuilder::Steps::addInternalTemperature()
{
    addConvertedInput("Internal T (" + display_.name + ")", 0.06262, -20.51,
        "Internal Temp. (" + display_.name + ")", display_.internalTemperatureInput);
}

// Builds two outputs in a row: the first combines two raw readings in a maths item, the second
// puts that result through a function table. A thermocoupleInput of 0 means none and skips the
// step.
void SetupBuilder::Steps::addThermocouple()
{
    if (display_.thermocoupleInput == 0)
        return;
    const std::string model = display_.name;
    const Found maths = findOrCreate(TID_MATHS, "Thermocouple CJC (" + model + ")");
    if (maths.created) {
        // ((source 1 - 327) * 0.20625) + source 2; a negative operator marks a constant
        const double tokens[][2] = { { 0, 5 }, { 0, 5 }, { 0, 0 }, { 0, 2 }, { 1, 327.0 }, { 0, 6 }, { 0, 3 },
            { 1, 0.20625 }, { 0, 6 }, { 0, 1 }, { 0, 0 } };
        // The first number of a pair chooses where the second goes: non-zero stores it as a
        // constant in VID_DOUBLE, 0 as VID_OPERATOR. The groups are appended in expression order,
        // so the order of the rows is part of the formula.
        for (const auto& t : tokens) {
            StoreItem* g = Calbrin5::appendItem(maths.item, TID_GROUP);
            if (t[0] != 0)
                put<double>(g, VID_DOUBLE, t[1]);
            else
                put<std::uint16_t>(g, VID_OPERATOR, static_cast<std::uint16_t>(t[1]));
        }
    }
    StoreItem* t = findOutput("A" + number(display_.thermocoupleInput) + " Raw");
    StoreItem* i = findOutput("A" + number(display_.internalTemperatureInput) + " Raw");
    StoreItem* raw = ensureOutput("Thermocouple Raw (" + model + ")", 1).item;
    // Key 1 is source 1 of the formula, the internal temperature, and key 2 is the thermocouple;
    // swapped, the 327 would come off the wrong reading. With 427 on key 1 and 368 on key 2 the
    // result is 100 * 0.20625 + 368 = 388.625.
    ensureReference(raw, 1, i);
    ensureReference(raw, 2, t);
    ensureReference(raw, 65, maths.item);

    // Entry k here pairs with entry k of outputs, and the count of 13 has to match both arrays. A
    // combined reading of 368 stands for 50, one of 535 for 100.
    static const std::uint16_t inputs[]
        = { 0, 65, 205, 368, 535, 692, 1085, 1755, 2445, 3109, 3726, 3812, 4010 };
    static const double outputs[] = { -80, -30, 0, 50, 100, 150, 300, 500, 700, 900, 1100, 1135, 1200 };
    StoreItem* table = findOrCreate(TID_FUNCTION, "Thermocouple (" + model + ")").item;
    setFunctionTable(table, inputs, outputs, 13);
    StoreItem* out = ensureOutput("Thermocouple (" + model + ")", 1).item;
    ensureReference(out, 1, raw);
    ensureReference(out, 65, table);
}

// --- status channels

void SetupBuilder::Steps::addStatusFlag(const std::string& name, std::uint16_t flags)
{
    // The output alone decides: when it exists, the flags item isn't checked. A new output gets
    // just the key-65 reference, with no source under key 1.
    gotoTop();
    if (StoreItem* existing = findOutput(name)) {
        setCurrent(existing);
        return;
    }
    gotoTop();
    if (!appendNamed(TID_FLAGS, name))
        return;
    put<std::uint16_t>(current(), VID_STATUS_FLAGS, flags);
    const Mark f(s_, current());
    gotoTop();
    createOutputNode(name, 2);
    ensureReference(current(), 65, f.item());
}

void SetupBuilder::Steps::addStatusFlags()
{
    // Names count the ports from 1, the stored value from 0: with two ports, "CAN 1 status" gets 0
    // and "CAN 2 status" gets 1. The logger takes 3 and Ethernet 4 however many ports there are.
    for (std::uint32_t i = 0; i < display_.canPorts; ++i)
        addStatusFlag("CAN " + number(i + 1) + " status", static_cast<std::uint16_t>(i));
    if (display_.hasLogger())
        addStatusFlag("Log Status", 3);
    if (display_.hasEthernet)
        addStatusFlag("Ethernet Status", 4);
}

void SetupBuilder::Steps::addLogMemory()
{
    if (!display_.hasLogger())
        return;
    gotoX1Scalar();
    const Mark x(s_, current());
    // The index of a name is stored as VID_IDNUM, so reordering this list would tie the names to
    // other values; "Log Mem Free" is 2. An existing "_SRC" item skips the output check too.
    const char* const names[] = { "Log Status Raw", "Log Mem Total", "Log Mem Free", "Log Mem Percent Free" };
    for (std::uint16_t i = 0; i < 4; ++i) {
        const std::string name = names[i];
        StoreItem* top = gotoTop();
        if (StoreItem* existing = findNamed(top, TID_WQ10_LOG_INFO, name + "_SRC")) {
            setCurrent(existing);
            continue;
        }
        if (!appendNamed(TID_WQ10_LOG_INFO, name + "_SRC"))
            continue;
        put<std::uint16_t>(current(), VID_IDNUM, i);
        const Mark source(s_, current());
        gotoTop();
        createOutputNode(name, 1);
        ensureReference(current(), 1, source.item());
        ensureReference(current(), 65, x.item());
    }
}

void SetupBuilder::Steps::addDisplayInfoChannels()
{
    // Source type and references are put right on every pass, not just on new items: a "Reset
    // Count_Raw" that holds type 0 is set to 1, its index in names.
    StoreItem* x = x1Scalar();
    const char* const names[] = { "Current Page", "Reset Count", "Usage Time (hours)" };
    for (std::uint16_t i = 0; i < 3; ++i) {
        StoreItem* source = findOrCreate(TID_DISPLAY_INFO, std::string(names[i]) + "_Raw").item;
        setIfDifferent(source, VID_DISPLAY_INFO_TYPE, i);
        StoreItem* out = ensureOutput(names[i], 1).item;
        ensureReference(out, 1, source);
        ensureReference(out, 65, x);
    }
}

void SetupBuilder::Steps::addTextMessageAlert()
{
    if (!display_.hasTextMessages)
        return;
    StoreItem* top = topItem();
    StoreItem* messages = childAt(top, TID_TXT_MSG_SSR, 0);
    if (!messages) {
        messages = Calbrin5::appendItem(top, TID_TXT_MSG_SSR);
        setName(messages, "TXTMSGSSR");
    }
    StoreItem* out = ensureOutput("NEW SMS ALERT", 1).item;
    if (out && get<std::uint8_t>(out, VID_BOOL, 0) != 1)
        put<std::uint8_t>(out, VID_BOOL, 1);
    ensureReference(out, 65, messages);
}

void SetupBuilder::Steps::addScreenSelector()
{
    if (!display_.hasScreenSelector)
        return;
    StoreItem* table = findOrCreate(TID_FUNCTION, "ScreenSel ssr").item;
    if (display_.code == 3) {
        static const std::uint16_t inputs[] = { 0, 234, 235, 653, 654, 969, 970, 1217, 1218, 1418, 1419, 1583,
            1584, 1721, 1722, 1838, 1839, 1940, 1941, 2029, 2030, 2200, 4095, 4096 };
        double outputs[24];
        // This is integer division, so neighbouring inputs share an output and form flat bands: 0
        // and 234 give 0, 235 and 653 give 1, 4095 and 4096 give 11. Dividing as double would put
        // halves between them.
        for (int k = 0; k < 24; ++k)
            outputs[k] = k / 2;
        setFunctionTable(table, inputs, outputs, 24);
    } else {
        static const std::uint16_t inputs[] = { 0, 359, 360, 970, 971, 1409, 1410, 1739, 1740, 1997, 1998,
            2204, 2205, 2373, 2374, 2515, 2516, 2635, 2636, 2738, 2739, 2828, 2829, 2906, 2907, 2975, 2976,
            3037, 3038, 3092, 3093, 3142, 3165, 4095 };
        double outputs[34];
        // Sixteen bands as above, 0 to 15, the last from 3093 to 3142; the entries at 3165 and
        // 4095 give -1.
        for (int k = 0; k < 34; ++k)
            outputs[k] = k < 32 ? k / 2 : -1;
        setFunctionTable(table, inputs, outputs, 34);
    }
    const Found input = findOrCreate(TID_A2D, "Screen A/D");
    if (input.created)
        put<std::uint16_t>(input.item, VID_IDNUM, 0);
    const Found out = ensureOutput("Screen selector", 1);
    if (out.created) {
        ensureReference(out.item, 1, input.item);
        ensureReference(out.item, 65, table);
        ensureReference(ensureOutput("EVENT MGR", 1).item, 1, out.item);
    }
}

// Makes a source item and an output for each GPS field. The conversions are made first because the
// rows hold pointers to them.
void SetupBuilder::Steps::addGps()
{
    if (!display_.hasGps)
        return;
    const Found status = findOrCreate(TID_BIT_STRING, "GPSi_Status");
    if (status.created) {
        const char* const texts[] = { "GPSi: NOT PRESENT", "GPSi: Discovering", "GPSi: Discovering",
            "GPSi: Discovering", "GPSi: Discovering", "GPSi: Port Configured", "GPSi: Setting Rate",
            "GPSi: Setting PVT", "GPSi: Setting SAT", "GPSi: OK" };
        // State i gets its text, the value i and a priority falling from 10 to 1: "GPSi: Port
        // Configured" has value 5 and priority 5, "GPSi: OK" has 9 and 1.
        for (std::uint32_t i = 0; i < 10; ++i) {
            StoreItem* g = Calbrin5::appendItem(status.item, TID_GROUP);
            setText(g, VID_VARSTR, texts[i]);
            put<std::uint16_t>(g, VID_PRIORITY, static_cast<std::uint16_t>(10 - i));
            put<std::uint32_t>(g, VID_LONG_BITMASK, i);
        }
    }
    // With an offset of 0 these only scale: a raw latitude of 515000000 becomes 51.5 degrees, a
    // raw accuracy of 1000 becomes 3.28084 ft.
    StoreItem* longLat = makeScalar("GPSi_LongLat", 1e-7, 0, false);
    StoreItem* altitude = makeScalar("GPSi_Altitude", 1.0, 0, false);
    StoreItem* hundredth = makeScalar("x0.01", 0.01, 0, true);
    StoreItem* accuracy = makeScalar("GPSi_Accuracy", 0.00328084, 0, true);
    StoreItem* dbhz = makeScalar("GPSi_DBHZ", 0.1, 0, true);
    StoreItem* x1 = x1Scalar();

    struct Row
    {
        const char* name;
        std::uint8_t bytes;
        std::uint8_t dataType;
        const char* unit;
        StoreItem* conversion;
    };
    // The row index is stored as VID_IDNUM, so a row put in the middle would give the later fields
    // ids that differ from those in existing setups. New rows belong at the end, and the loop
    // bound of 20 has to follow.
    const Row rows[] = {
        { "Status", 2, 1, nullptr, status.item },
        { "Latitude", 4, 0, "angle:deg", longLat },
        { "Longitude", 4, 0, "angle:deg", longLat },
        { "Speed", 2, 1, "speed:mph", hundredth },
        { "Altitude", 2, 0, "distance:ft", altitude },
        { "Course", 2, 1, "angle:deg", hundredth },
        { "SatelliteCount", 2, 1, nullptr, x1 },
        { "Valid", 2, 1, nullptr, x1 },
        { "YearUTC", 2, 1, nullptr, x1 },
        { "MonthUTC", 2, 1, nullptr, x1 },
        { "DayUTC", 2, 1, nullptr, x1 },
        { "HoursUTC", 2, 1, nullptr, x1 },
        { "MinutesUTC", 2, 1, nullptr, x1 },
        { "SecondsUTC", 2, 1, nullptr, x1 },
        { "hAcc", 4, 1, "distance:ft", accuracy },
        { "vAcc", 4, 1, "distance:ft", accuracy },
        { "CNoAverage", 2, 1, nullptr, dbhz },
        { "CNoMax", 2, 1, nullptr, dbhz },
        { "NumHighCNo", 2, 1, nullptr, x1 },
        { "SatellitesInUse", 2, 1, nullptr, x1 },
    };
    for (std::uint16_t i = 0; i < 20; ++i) {
        const Row& row = rows[i];
        const Found source = findOrCreate(TID_UBLOX_GPS_SOURCE, "GPSi_" + std::string(row.name) + "_Raw");
        if (source.created) {
            put<std::uint16_t>(source.item, VID_IDNUM, i);
            put<std::uint8_t>(source.item, VID_BYTE_LENGTH, row.bytes);
            put<std::uint8_t>(source.item, VID_CAN_DBC_DATA_TYPE, row.dataType);
            put<std::uint8_t>(source.item, VID_LITTLE_ENDIAN, 1);
        }
        const Found out = ensureOutput("GPSi_" + std::string(row.name), i == 0 ? 2 : 1);
        if (out.created) {
            if (row.unit)
                setText(out.item, VID_UNITS, row.unit);
            ensureReference(out.item, 1, source.item);
            ensureReference(out.item, 65, row.conversion);
        }
    }
}

void SetupBuilder::Steps::addShiftLed()
{
    StoreItem* page = pageZero();
    if (!page)
        return;
    StoreItem* gauge = findNamed(page, TID_GAUGE, "Szq1LED");
    if (!gauge) {
        gauge = Calbrin5::appendItem(page, TID_GAUGE);
        put<std::uint16_t>(gauge, VID_GAUGE, 32);
        setName(gauge, "Szq1LED");
    }
    if (gauge && !CBX_valueHandle(gauge, VID_MIN))
        put<double>(gauge, VID_MIN, 1.0);
    if (gauge && !CBX_valueHandle(gauge, VID_MAX))
        put<double>(gauge, VID_MAX, 7.0);
}

// --- keypad events

StoreItem* SetupBuilder::Steps::addKeypadEvent(
    StoreItem* page, std::uint8_t key, std::uint16_t id, std::uint8_t eventType, std::uint16_t count)
{
    // Appends without looking for a duplicate. The priority starts at 0 and addTimers replaces it;
    // only event type 6 stores the count.
    StoreItem* event = Calbrin5::appendItem(page, TID_KEYPAD_EVENT);
    if (!event)
        return nullptr;
    put<std::uint8_t>(event, VID_KEY_ID, key);
    put<std::uint8_t>(event, VID_EVENT_TYPE, eventType);
    put<std::uint16_t>(event, VID_IDNUM, id);
    put<std::uint16_t>(event, VID_PRIORITY, 0);
    if (eventType == 6)
        put<std::uint16_t>(event, VID_COUNT, count);
    return event;
}

// Presence is judged by position, not content: if the page has more than position events, the one
// there is returned whatever its key or type. Otherwise a new event goes at the end, so callers
// have to ask for positions in rising order. With one event on the page, position 0 finds it and
// position 1 appends.
SetupBuilder::Steps::Found SetupBuilder::Steps::ensureKeypadEvent(StoreItem* page, std::uint8_t key,
    std::uint16_t id, std::uint8_t eventType, std::uint16_t count, std::uint32_t position)
{
    if (builder::count(page, TID_KEYPAD_EVENT) > position)
        return { childAt(page, TID_KEYPAD_EVENT, position), false };
    StoreItem* event = addKeypadEvent(page, key, id, eventType, count);
    return { event, event != nullptr };
}

void SetupBuilder::Steps::addEventSystemGauge(StoreItem* output)
{
    // The output is held before gotoScreen and createGaugeNode move the current item. Key 66 is
    // the reference from a gauge to its output.
    const Mark out(s_, output);
    gotoScreen(0);
    createGaugeNode("DAZ", 10);
    put<std::uint8_t>(current(), VID_REL_RATE, 1);
    ensureReference(current(), 66, out.item());
}

// --- trip computer

void SetupBuilder::Steps::addTripComputer()
{
    // Display code 8 gets timers instead, without asking hasTripComputer. timerEventsPresent is
    // more than a query: when it returns false it may have deleted events, so addTimers has to
    // follow.
    if (display_.code == 8) {
        if (!timerEventsPresent())
            addTimers();
        return;
    }
    if (!display_.hasTripComputer)
        return;
    auto source = [&](std::uint16_t tid, const char* name) {
        gotoTop();
        return ensureChild(tid, name, false);
    };
    const Mark t(s_, source(TID_VX_TIMER_SSR, "CDTimerSSR"));
    const Mark m(s_, source(TID_TIME_OF_DAY, "TimeSSR"));
    const Mark d(s_, source(TID_VX99_DISTANCE, "DistTripSSR"));
    const Mark q(s_, source(TID_DIST_COUNTDOWN, "CDTripSSR"));
    const Mark z(s_, source(TID_FREEZE, "FreezeSSR"));

    StoreItem* top = gotoTop();
    // Not made through source, because a new item needs its formula groups. It multiplies a raw
    // distance by CalibFactor: 100 with a factor of 1.02 gives 102.
    StoreItem* distance = findNamed(top, TID_MATHS, "DistCvtSSR");
    if (distance) {
        setCurrent(distance);
    } else if (appendNamed(TID_MATHS, "DistCvtSSR")) {
        distance = current();
        for (std::uint16_t op : { 0, 3, 0 }) // source 1 times source 2
            put<std::uint16_t>(Calbrin5::appendItem(distance, TID_GROUP), VID_OPERATOR, op);
    }
    const Mark v(s_, distance);
    const Mark k(s_, source(TID_USER_MODIFIER, "CalibFactorSSR"));

    gotoTop();
    StoreItem* calibration = findOutput("CalibFactor");
    if (calibration) {
        setCurrent(calibration);
    } else {
        createOutputNode("CalibFactor", 1);
        calibration = current();
        put<double>(calibration, VID_MULTIPLIER, 1.0);
        ensureReference(calibration, 65, k.item());
    }
    const Mark c(s_, calibration);
    const Mark w(s_, source(TID_STOPWATCH, "StopwatchSSR"));
    const Mark u(s_, source(TID_FUEL, "FuelUsedSSR"));

    // The three marks go to reference keys 65, 1 and 2, and a null one leaves its key out. An
    // existing output is returned as it is, so the gauge on page 0 comes only with a new output.
    auto output = [&](const char* name, const Mark* k65, const Mark* k1, const Mark* k2, bool gauge) {
        gotoTop();
        if (StoreItem* existing = findOutput(name)) {
            setCurrent(existing);
            return existing;
        }
        createOutputNode(name, 1);
        StoreItem* made = current();
        for (auto [key, mark] : { std::pair(65, k65), std::pair(1, k1), std::pair(2, k2) })
            if (mark)
                ensureReference(made, static_cast<std::uint16_t>(key), mark->item());
        if (gauge)
            addEventSystemGauge(made);
        return made;
    };
    const Mark tm(s_, output("Time", &m, nullptr, nullptr, false));
    output("TimeLap", &z, &tm, nullptr, true);
    auto r1 = std::make_unique<Mark>(s_, output("TotalTripRaw", &d, nullptr, nullptr, false));
    auto r2 = std::make_unique<Mark>(s_, output("IntTripRaw", &d, nullptr, nullptr, false));
    auto r3 = std::make_unique<Mark>(s_, output("CDTripRaw", &q, nullptr, nullptr, false));
    output("TotalTrip", &v, r1.get(), &c, true);
    output("IntervalTrip", &v, r2.get(), &c, true);
    output("CountdownTrip", &v, r3.get(), &c, true);
    // The raw distance is frozen first and multiplied by CalibFactor afterwards, so the lap trips
    // still follow a later change of the factor. Resetting r1 before this line would pass null and
    // leave the output without its key-1 source.
    const Mark f1(s_, output("RawFzTotalTrip", &z, r1.get(), nullptr, false));
    r1.reset();
    const Mark f2(s_, output("RawFzIntTrip", &z, r2.get(), nullptr, false));
    r2.reset();
    const Mark f3(s_, output("RawFzCDTrip", &z, r3.get(), nullptr, false));
    r3.reset();
    output("TotalTripLap", &v, &f1, &c, true);
    output("IntvlTripLap", &v, &f2, &c, true);
    output("CountdownLap", &v, &f3, &c, true);
    const Mark sw(s_, output("Stopwatch", &w, nullptr, nullptr, false));
    output("StopwatchLap", &z, &sw, nullptr, true);
    const Mark ft(s_, output("FuelTotal", &u, nullptr, nullptr, false));
    output("FuelTotalLap", &z, &ft, nullptr, true);
    const Mark fi(s_, output("FuelInterval", &u, nullptr, nullptr, false));
    output("FuelIntvlLap", &z, &fi, nullptr, true);
    output("CDTimer", &t, nullptr, nullptr, true);
}

// --- lap timing

void SetupBuilder::Steps::addLapTiming()
{
    if (!display_.hasLapTiming())
        return;
    // Needs the top item to be current and goes back there at the end, so calls can follow one
    // another. VID_BOOL is 1 for a lap time and 0 for a lap number.
    auto lapOutput = [&](const std::string& name, std::uint8_t isTime, std::uint8_t type, const Mark& lap) {
        createOutputNode(name, 1);
        put<std::uint8_t>(current(), VID_BOOL, isTime);
        put<std::uint8_t>(current(), VID_LT_TYPE, type);
        ensureReference(current(), 65, lap.item());
        gotoTop();
    };
    StoreItem* top = gotoTop();
    if (StoreItem* existing = findNamed(top, TID_LAP_TIME_SSR, "LAPTIME_SSR")) {
        setCurrent(existing);
    } else if (appendNamed(TID_LAP_TIME_SSR, "LAPTIME_SSR")) {
        // these six come only with a new LAPTIME_SSR
        const Mark lap(s_, current());
        gotoTop();
        const std::pair<const char*, std::uint8_t> prefixes[]
            = { { "Last ", 0 }, { "Fastest ", 1 }, { "Current ", 2 } };
        // Makes a time and a number for each prefix. The name "Fastest Lap Time" matters
        // elsewhere: addPageKeys looks it up, and SetupChannel::readFlags gives it
        // ChannelInternalState.
        for (const auto& [prefix, type] : prefixes) {
            lapOutput(std::string(prefix) + "Lap Time", 1, type, lap);
            lapOutput(std::string(prefix) + "Lap Num", 0, type, lap);
        }
    }

    top = gotoTop();
    StoreItem* timing = findNamed(top, TID_LAP_TIME_SSR, "LAPTIME_SSR");
    if (timing)
        setCurrent(timing);
    const Mark lap(s_, timing);
    const std::pair<const char*, std::uint8_t> deltas[]
        = { { "Fastest Lap Time Delta", 4 }, { "Last Lap Time Delta", 5 } };
    for (const auto& [name, type] : deltas) {
        if (!findOutput(name)) {
            gotoTop();
            lapOutput(name, 1, type, lap);
        }
    }
    if (display_.code == 3) {
        gotoTop();
        if (!findOutput("Split Lap Time")) {
            lapOutput("Split Lap Time", 1, 3, lap);
            lapOutput("Split Lap Num", 0, 3, lap);
        }
    }
}

// --- timers and keypad events of display type 8

bool SetupBuilder::Steps::timerEventsPresent()
{
    // True tells addTripComputer to do nothing, so it is also the answer when there is no page 0.
    StoreItem* page = pageZero();
    if (!page)
        return true;
    auto keyOf = [](StoreItem* event) { return get<std::uint8_t>(event, VID_KEY_ID, 0); };
    std::uint32_t n = 0;
    for (std::uint32_t i = 0, all = count(page, TID_KEYPAD_EVENT); i < all; ++i)
        if (keyOf(CBX_getItem(page, TID_KEYPAD_EVENT, i)) < 100)
            ++n;
    if (n >= 18)
        return true;
    // keep the first three events, drop the rest below key 100
    for (std::uint32_t i = count(page, TID_KEYPAD_EVENT); i-- > 3;) {
        // Going from the end down, a deletion doesn't shift the events still to be visited. With
        // five events keyed 1, 1, 1, 7 and 120, the 120 stays, the 7 goes and the first three
        // aren't touched.
        StoreItem* event = CBX_getItem(page, TID_KEYPAD_EVENT, i);
        if (keyOf(event) < 100)
            deleteItem(event);
    }
    pageZero_ = page; // its own events went, not the page
    return false;
}

void SetupBuilder::Steps::addTimers()
{
    StoreItem* page = screenItem(0);
    // Adds ids 0 to 2 on key 1. Four calls append twelve events with no check for duplicates,
    // which is why timerEventsPresent has to decide before addTimers runs.
    auto timerEvents = [&](std::uint8_t eventType, std::uint16_t priority, StoreItem* output) {
        for (std::uint16_t id = 0; id < 3; ++id) {
            StoreItem* event = addKeypadEvent(page, 1, id, eventType, 0);
            put<std::uint16_t>(event, VID_PRIORITY, priority);
            ensureReference(event, 66, output);
        }
    };
    const Found up = findOrCreate(TID_STOPWATCH, "Count Up Timer");
    const Found upOut = ensureOutput("Count Up Timer", 1);
    if (upOut.created)
        ensureReference(upOut.item, 65, up.item);
    timerEvents(2, 2, upOut.item);
    timerEvents(0, 3, upOut.item);

    const Found down = findOrCreate(TID_VX_TIMER_SSR, "Count Down Timer");
    const Found downOut = ensureOutput("Count Down Timer", 1);
    if (downOut.created)
        ensureReference(downOut.item, 65, down.item);
    timerEvents(2, 4, downOut.item);
    timerEvents(0, 5, downOut.item);

    linkTimerGauge(page, "Count Up Timer");
    linkTimerGauge(page, "Count Down Timer");
}

void SetupBuilder::Steps::linkTimerGauge(StoreItem* page, const std::string& output)
{
    // Names are compared over all references of all gauges on the page, whatever the key, so a
    // gauge placed by hand that shows the output also prevents a second one.
    for (std::uint32_t g = 0, gauges = count(page, TID_GAUGE); g < gauges; ++g) {
        StoreItem* gauge = CBX_getItem(page, TID_GAUGE, g);
        for (std::uint32_t r = 0, refs = count(gauge, TID_REFERENCE); r < refs; ++r)
            if (nameOf(CBX_getItem(gauge, TID_REFERENCE, r)) == output)
                return;
    }
    StoreItem* target = findOutput(output);
    if (!target || !page)
        return;
    StoreItem* gauge = Calbrin5::appendItem(page, TID_GAUGE);
    put<std::uint16_t>(gauge, VID_GAUGE, 10);
    ensureReference(gauge, 66, target);
}

void SetupBuilder::Steps::addPageKeys()
{
    if (topType_ == TID_SCREEN_PAGES)
        return;
    StoreItem* pages[7];
    for (std::uint32_t n = 0; n < 7; ++n)
        pages[n] = screenItem(n);
    struct Key
    {
        int page;
        std::uint32_t position;
        std::uint16_t id;
        std::uint8_t eventType;
        std::uint16_t count;
    };
    // Rows of one page stand in rising position order, as ensureKeypadEvent needs: page 5 asks for
    // position 0, then 1. The count of 0 in the type 29 rows isn't stored.
    const Key keys[] = { { 1, 0, 0, 6, 2 }, { 2, 0, 0, 6, 3 }, { 3, 0, 0, 6, 4 }, { 4, 0, 0, 6, 1 },
        { 5, 0, 0, 29, 0 }, { 5, 1, 2, 6, 1 }, { 6, 0, 0, 29, 0 }, { 6, 1, 2, 6, 1 } };
    for (const Key& k : keys)
        ensureKeypadEvent(pages[k.page], 5, k.id, k.eventType, k.count, k.position);
    // Fastest-lap events: key 1, event type 2, ids 0 to 2 at positions 0 to 2 of page 0, each
    // referring to the output when it is made.
    if (StoreItem* fastest = findOutput("Fastest Lap Time")) {
        // Reached only when "Fastest Lap Time" exists, so addLapTiming has to come first. Events
        // already at positions 0 to 2 stand in for these whatever they are, so timer events
        // appended earlier would take their place.
        for (std::uint16_t position = 0; position < 3; ++position) {
            const Found event = ensureKeypadEvent(pages[0], 1, position, 2, 0, position);
            if (event.created)
                ensureReference(event.item, 66, fastest);
        }
    }
}

void SetupBuilder::Steps::addMinMaxAverage()
{
    const std::pair<std::uint16_t, const char*> kinds[]
        = { { TID_MIN, "Minimum" }, { TID_MAX, "Maximum" }, { TID_AVERAGE, "Average" } };
    for (const auto& [tid, name] : kinds) {
        const Found f = findOrCreate(tid, name);
        if (f.created)
            put<std::uint16_t>(f.item, VID_RESET_TYPE, 0);
    }
    const Found filter = findOrCreate(TID_TIME_FILTER_SSR, "Button Hold Filter");
    if (filter.created) {
        put<std::uint16_t>(filter.item, VID_UPDATE_PERIOD, 100);
        put<std::uint16_t>(filter.item, VID_ROLLING_PERIOD, 1500);
        put<std::uint16_t>(filter.item, VID_ROLLING_MODIFIER, 1);
    }
    const Found out = ensureOutput("Reset Button Hold", 1);
    StoreItem* button = findOutput("Reset Button Status");
    // The references are made only in the pass that creates the output, and only if the button's
    // output exists by then, so addButtons has to come first.
    if (out.created && button) {
        ensureReference(out.item, 65, filter.item);
        ensureReference(out.item, 1, button);
    }
}

// Shares TimeSSR and "Time" by name with addTripComputer: whichever step runs first makes them,
// the other finds them.
void SetupBuilder::Steps::addTimeOfDay()
{
    const Found source = findOrCreate(TID_TIME_OF_DAY, "TimeSSR");
    const Found out = ensureOutput("Time", 1);
    if (out.created)
        ensureReference(out.item, 65, source.item);
}

// Scalar, input and output share one name without clashing, because the lookups go by item type as
// well.
void SetupBuilder::Steps::addInternalBatteryVolts()
{
    const std::string name = "Battery Volts (Internal)";
    const Found scalar = findOrCreate(TID_SCALAR, name);
    if (scalar.created) {
        put<double>(scalar.item, VID_MULTIPLIER, 0.0022222222);
        put<double>(scalar.item, VID_OFFSET, 0.5);
    }
    const Found input = findOrCreate(TID_A2D, name);
    if (input.created)
        put<std::uint16_t>(input.item, VID_IDNUM, 0);
    const Found out = ensureOutput(name, 1);
    if (out.created) {
        ensureReference(out.item, 1, input.item);
        ensureReference(out.item, 65, scalar.item);
    }
}
