// The layout document, its button names and the pin tables.
#include "trelliq/simulator/simulator_layout.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// Turns the host's layout text into lookups: onLayout parses it, puts in a built-in "ids" map when
// there is none, and has buildPinTables derive the pin lists and the two maps from that one
// document. buttonName walks the document on each call, while the pin queries read only the built
// tables, so a change to "ids" shows in them only after buildPinTables has run. The helpers from
// here to jsonToInt read loosely typed values as integers; text in which strtoll finds no number
// gives 0 and false.
bool readWithBase(const std::string& digits, int base, int& out)
{
    const char* begin = digits.c_str();
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(begin, &end, base);
    if (end == begin) {
        out = 0;
        return false;
    }
    out = static_cast<int>(v);
    return true;
}

bool textToInt(const std::string& t, int& out)
{
    auto binary = [&out](std::string_view digits) {
        unsigned v = 0;
        // At most 31 digits are taken, so the value fits a non-negative int. White space ends the
        // number and a character other than '1' counts as 0: for "b101" v goes 1, 2, 5.
        for (std::size_t i = 0; i < digits.size() && i < 31; ++i) {
            const char c = digits[i];
            if (std::isspace(static_cast<unsigned char>(c)))
                break;
            v = v << 1 | (c == '1' ? 1u : 0u);
        }
        out = static_cast<int>(v);
        return true;
    };
    if (t.empty()) {
        out = 0;
        return false;
    }
    // The prefixes are tested before the decimal case, because "0b101" and "0x1F" also start with
    // a digit and would read as 0 in base 10.
    if (t.size() >= 2 && t[0] == '0' && (t[1] == 'b' || t[1] == 'B'))
        return binary(std::string_view(t).substr(2));
    if (t[0] == 'b' || t[0] == 'B')
        return binary(std::string_view(t).substr(1));
    // strtoll itself skips leading spaces and takes a sign, so the character after the prefix must
    // already be a hex digit: "0x1F" gives 31, while "0x-5" is refused.
    if (t.size() >= 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X'))
        return std::isxdigit(static_cast<unsigned char>(t.size() > 2 ? t[2] : 0)) ? readWithBase(t.substr(2), 16, out)
                                                                                  : (out = 0, false);
    if (t[0] == '$')
        return std::isxdigit(static_cast<unsigned char>(t.size() > 1 ? t[1] : 0)) ? readWithBase(t.substr(1), 16, out)
                                                                                  : (out = 0, false);
    if (std::isdigit(static_cast<unsigned char>(t[0])) || t[0] == '-')
        return readWithBase(t, 10, out);
    out = 0;
    return false;
}

vork::JsonValue pinEntry(int pin, int idnum)
{
    vork::JsonValue entry(vork::JsonValue::Object);
    entry.asObject().append("pin", vork::JsonValue(static_cast<double>(pin)));
    // A negative idnum is left out of the entry, and readPinList then gives back its default of
    // -1.
    if (idnum >= 0)
        entry.asObject().append("idnum", vork::JsonValue(static_cast<double>(idnum)));
    return entry;
}

} // namespace

bool jsonToInt(const vork::JsonValue& value, int& out)
{
    switch (value.kind()) {
    case vork::JsonValue::Bool:
        out = value.boolValue() ? 1 : 0;
        return true;
    case vork::JsonValue::Number: {
        // Converting a NaN or an out-of-range double to int is undefined, so NaN becomes 0 and
        // large values are clamped first; 2.9 gives 2 and -2.9 gives -2.
        const double d = std::trunc(value.number());
        if (std::isnan(d))
            out = 0;
        else if (d >= static_cast<double>(std::numeric_limits<int>::max()))
            out = std::numeric_limits<int>::max();
        else if (d <= static_cast<double>(std::numeric_limits<int>::min()))
            out = std::numeric_limits<int>::min();
        else
            out = static_cast<int>(d);
        return true;
    }
    case vork::JsonValue::String:
        return textToInt(value.string(), out);
    case vork::JsonValue::Undefined:
    case vork::JsonValue::Null:
    case vork::JsonValue::Array:
    case vork::JsonValue::Object:
        return false;
    default:
        throw vork::JsnUnhandledType();
    }
}

void SimulatorLayout::onLayout(std::string_view text)
{
    vork::JsonObject parsed;
    // Parsing goes into a separate object, so a failed parse leaves the current document
    // untouched.
    if (vork::parseJson(parsed, text))
        document_ = std::move(parsed);
    received_ = true;
    const vork::JsonValue* ids = document_.find("ids");
    // The built-in map is written into document_ itself, so it shows in document() and stays there
    // when a later text can't be parsed.
    if (!ids || ids->kind() != vork::JsonValue::Object)
        setDefaultPins();
    buildPinTables();
}

void SimulatorLayout::setDefaultPins()
{
    vork::JsonObject& ids = document_["ids"].setObject();
    vork::JsonArray& beacon = ids["beacon"].setArray();
    beacon.push_back(pinEntry(1, -1));
    vork::JsonArray& button = ids["button"].setArray();
    button.push_back(pinEntry(5, -1));
    button.push_back(pinEntry(3, -1));
    vork::JsonArray& a2d = ids["a2d"].setArray();
    // Inputs 0 to 15 get pins 9000 to 9015, and inputs 1000 to 1004 get pins 3 to 7. Pins 3 and 5
    // are button pins too, which causes no clash because the maps are built from "a2d" alone.
    for (int k = 0; k < 16; ++k)
        a2d.push_back(pinEntry(9000 + k, k));
    for (int k = 0; k < 5; ++k)
        a2d.push_back(pinEntry(3 + k, 1000 + k));
}

std::vector<SimPin> SimulatorLayout::readPinList(const vork::JsonObject& ids, std::string_view name)
{
    std::vector<SimPin> list;
    const vork::JsonValue* array = ids.find(name);
    if (!array || array->kind() != vork::JsonValue::Array)
        return list;
    for (const vork::JsonValue& element : array->array()) {
        if (element.kind() != vork::JsonValue::Object)
            continue;
        SimPin pair;
        // The result is ignored on purpose of the defaults: null or an array leaves the member at
        // -1, but unreadable text sets it to 0.
        if (const vork::JsonValue* pin = element.asObject().find("pin"))
            jsonToInt(*pin, pair.pin);
        if (const vork::JsonValue* idnum = element.asObject().find("idnum"))
            jsonToInt(*idnum, pair.idnum);
        list.push_back(pair);
    }
    return list;
}

void SimulatorLayout::buildPinTables()
{
    const vork::JsonValue* ids = document_.find("ids");
    if (!ids || ids->kind() != vork::JsonValue::Object)
        return;
    beaconPins_ = readPinList(ids->asObject(), "beacon");
    buttonPins_ = readPinList(ids->asObject(), "button");
    analogPins_ = readPinList(ids->asObject(), "a2d");
    // The lists are replaced but the maps are only added to, so pairs from an earlier layout
    // remain unless their key comes again. When a key is repeated, the last entry wins.
    for (const SimPin& p : analogPins_) {
        pinByInput_[static_cast<std::uint16_t>(p.idnum)] = p.pin;
        inputByPin_[p.pin] = static_cast<std::uint16_t>(p.idnum);
    }
}

int SimulatorLayout::pinForInput(std::uint16_t input) const
{
    const auto it = pinByInput_.find(input);
    return it == pinByInput_.end() ? -1 : it->second;
}

int SimulatorLayout::inputForPin(int pin) const
{
    // The stored input is unsigned 16-bit and widens to 0 to 65535, so -1 can't be confused with a
    // found input.
    const auto it = inputByPin_.find(pin);
    return it == inputByPin_.end() ? -1 : it->second;
}

std::string SimulatorLayout::buttonName(std::size_t index) const
{
    const vork::JsonValue* layout = document_.find("layout");
    if (!layout || layout->kind() != vork::JsonValue::Object)
        return {};
    const vork::JsonValue* buttons = layout->asObject().find("buttons");
    // The size test must come before the element access below, since index comes straight from the
    // caller.
    if (!buttons || buttons->kind() != vork::JsonValue::Array || index >= buttons->array().size())
        return {};
    const vork::JsonValue& button = buttons->array()[index];
    if (button.kind() != vork::JsonValue::Object)
        return {};
    const vork::JsonValue* name = button.asObject().find("name");
    if (!name || name->kind() != vork::JsonValue::String)
        return {};
    return name->string();
}
