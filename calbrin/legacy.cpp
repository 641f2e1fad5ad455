// Import of the older data loggers' fixed-layout setup and data files into a store document.
#include "calbrin/internal/fileio.h"
#include "calbrin/internal/session_wrapper.h"
#include "calbrin/internal/values.h"

#include <cmath>
#include <cstring>
#include <string>

namespace calbrin {
namespace {

// Turns a fixed-layout logger file into a document item below a given root, reading fields at
// absolute offsets and writing items through one movable cursor. The channel list is read first
// because outputs, samples and recording tables depend on it. The pass over the outputs also notes
// which sensors and tables are in use, and the later sensor and table passes rely on those notes.
// Setup items are built for both kinds of file; run time, samples and lap marks follow only when
// the file carries the "data" tag. Read errors pass to the caller, and items appended before one
// are not removed here.
constexpr uint32_t kPeriods[17]
    = { 1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 30000, 60000, 120000, 300000 };

// Item type ids. They stay outside 1000 to 13999, the range the store reads as value ids.
enum : uint16_t {
    TID_SOURCE = 100,
    TID_SCALAR = 101,
    TID_FUNCTION = 102,
    TID_DISTANCE = 104,
    TID_RECBLOCK = 106,
    TID_OUTPUT = 107,
    TID_FT_IOPAIR = 108,
    TID_GROUP = 110,
    TID_BIT_STRING = 120,
    TID_COMSTR = 125,
    TID_RECTAB = 133,
    TID_DATA = 135,
    TID_LAPMARK = 137,
    TID_DOCUMENT = 2,
};
// Value ids. The class that vid.h gives an id fixes its stored size, so the setter used below has
// to match: VID_GAIN is one byte, VID_MPP two, VID_MIN an eight-byte real.
enum : uint16_t {
    VID_MIN = 1005,
    VID_MAX = 1006,
    VID_NAME = 1002,
    VID_VARSTR = 1007,
    VID_GAIN = 1010,
    VID_MULTIPLIER = 1011,
    VID_OFFSET = 1012,
    VID_MPP = 1013,
    VID_COMCODE = 1015,
    VID_RUNTIME = 1018,
    VID_FTI_WORD = 1025,
    VID_RECADDR = 1028,
    VID_FTO_DOUBLE = 1031,
    VID_OUTPUT_TYPE = 1040,
    VID_COUNT = 1041,
    VID_BITMASK = 1048,
    VID_ABS_RATE = 1050,
    VID_PRIORITY = 1054,
    VID_MILLISECS = 1067,
    VID_SECONDS = 1068,
    VID_MINUTES = 1069,
    VID_HOURS = 1070,
    VID_DAYS = 1071,
    VID_MONTH = 1072,
    VID_YEAR = 1073,
    VID_LMCODE = 1074,
};

// Names a channel by its 1-based code. Each numbered family subtracts the last code of the family
// before it, so 25 gives "Temperature 1" and 40 gives "CAN 1". Codes outside 1 to 131 give an
// empty name.
std::string channelName(int code)
{
    auto n = [](const char* base, int i) { return std::string(base) + std::to_string(i); };
    if (code <= 0)
        return {};
    if (code <= 24)
        return n("Analogue ", code);
    if (code <= 32)
        return n("Temperature ", code - 24);
    if (code <= 38)
        return n("Speed ", code - 32);
    if (code == 39)
        return "Distance";
    if (code <= 79)
        return n("CAN ", code - 39);
    if (code <= 99)
        return n("Serial ", code - 79);
    if (code <= 109)
        return n("Internal ", code - 99);
    if (code <= 118)
        return n("Maths ", code - 109);
    // Covers codes 119 to 131, one entry per code. The first two names end in a blank, which
    // becomes part of the name.
    static const char* const rest[] = { "Maths 10 ", "Maths 11 ", "Logger Status Raw", "Logger Status",
        "Card In", "Card Full", "Card Recording", "Card Write Protected", "Setup Failure", "ECU String 1",
        "ECU String 2", "ECU String 3", "8 byte string" };
    if (code <= 131)
        return rest[code - 119];
    return {};
}

// Reads typed fields at absolute offsets without moving the stream. It keeps a reference, so the
// stream must outlive it, and takes the size once at construction.
class LegacyReader
{
public:
    explicit LegacyReader(TStream& s)
        : s_(s)
        , size_(s.size())
    {
    }
    void read(uint64_t offset, void* out, uint64_t n) { s_.readAt(offset, out, n); }
    uint8_t u8(uint64_t off)
    {
        uint8_t b;
        read(off, &b, 1);
        return b;
    }
    uint16_t u16(uint64_t off)
    {
        uint8_t b[2];
        read(off, b, 2);
        return uint16_t(b[0] | (b[1] << 8));
    }
    uint16_t u16be(uint64_t off)
    {
        uint8_t b[2];
        read(off, b, 2);
        return uint16_t((b[0] << 8) | b[1]);
    }
    float f32(uint64_t off)
    {
        uint8_t b[4];
        read(off, b, 4);
        float f;
        // Copies the four bytes in host order, without a swap.
        std::memcpy(&f, b, 4);
        return f;
    }
    // Reads a 12-byte name, ending at the first byte outside 0x20 to 0x7C and dropping trailing
    // blanks. The untouched 12 bytes stay in raw_ for rawStartsWith.
    std::string field(uint64_t off)
    {
        uint8_t b[12];
        read(off, b, 12);
        raw_.assign(reinterpret_cast<char*>(b), 12);
        std::string name;
        for (uint8_t c : b) {
            if (c < 0x20 || c > 0x7C)
                break;
            name.push_back(static_cast<char>(c));
        }
        while (!name.empty() && name.back() == ' ')
            name.pop_back();
        return name;
    }
    // Tests the bytes of the latest field() call, so it must follow the field it asks about.
    bool rawStartsWith(const char* prefix) const { return raw_.compare(0, std::strlen(prefix), prefix) == 0; }
    // Two big-endian words, the first counting units of 60000: 00 02 03 E8 gives 120000 + 1000 =
    // 121000.
    uint32_t runTime(uint64_t off) { return uint32_t(u16be(off)) * 60000u + u16be(off + 2); }
    uint64_t size() const { return size_; }

private:
    TStream& s_;
    uint64_t size_;
    std::string raw_;
};

// Decodes two packed decimal digits: 0x59 gives 59.
int bcd(uint8_t b)
{
    return (b & 0x0F) + 10 * (b >> 4);
}

// Size flag and range of a lookup table, which are stored with the sensor that uses it and not in
// the table record. The defaults stand for tables no channel refers to.
struct TableNote
{
    bool noted = false;
    uint8_t sizeFlag = 0;
    double low = 0, high = 255;
};

// One recorded channel. code selects its 13-byte channel record, period comes from kPeriods by
// rate, and a nonzero sizeFlag means one-byte samples instead of two-byte ones.
struct Channel
{
    uint8_t code, rate, sizeFlag;
    uint32_t period;
};

} // namespace

// Builds the document below root; s supplies just the file type for the address calculation.
// Throws StoreError 15 for a rate above 16.
void legacyImport(StoreSession* s, StoreItem* root, TStream& stream)
{
    LegacyReader in(stream);
    uint8_t tag[4];
    in.read(11, tag, 4);
    bool dataFile = std::memcmp(tag, "data", 4) == 0;

    // The wrapper only steers the cursor here; the caller's reference keeps the session alive.
    Calbrin5::LegacySession w;
    // Neither create nor open is called on w, so its session handle stays null and its destructor
    // releases nothing.
    w.setCursor(root);
    w.append(TID_DOCUMENT, 1);
    w.down(TID_DOCUMENT, 0);
    StoreItem* doc = w.cursor();
    // Starts from the document again each time, since down() searches below the current cursor.
    auto child = [&](uint16_t tid, uint32_t index) {
        w.setCursor(doc);
        w.down(tid, index);
    };
    auto u16v = [&](uint16_t vid, uint32_t v) {
        uint16_t x = static_cast<uint16_t>(v);
        w.set(vid, &x, 2);
    };
    auto u8v = [&](uint16_t vid, uint32_t v) {
        uint8_t x = static_cast<uint8_t>(v);
        w.set(vid, &x, 1);
    };
    auto realv = [&](uint16_t vid, double v) { w.set(vid, &v, 8); };
    // Appends a reference below the current item and puts the cursor back, so that further values
    // still go to the holder. Index 0xFFFFFFFF is used here and below to reach the child just
    // appended.
    auto addReference = [&](uint16_t rid, uint16_t tid, const std::string& name) {
        StoreItem* holder = w.cursor();
        w.append(kTidReference, 1);
        w.down(kTidReference, 0xFFFFFFFF);
        u16v(kVidRid, rid);
        u16v(kVidRef, tid);
        w.setText(VID_NAME, name);
        w.setCursor(holder);
    };

    // These three single items are filled in further down, through child() with index 0.
    w.append(TID_DISTANCE, 1);
    w.append(TID_BIT_STRING, 1);
    w.append(TID_COMSTR, 1);

    uint8_t n = in.u8(3324);
    if (n)
        w.append(TID_RECBLOCK, n);

    std::vector<Channel> channels(n);
    // Code and rate are stored as byte pairs from 3325 on, so channel 1 uses 3327 and 3328.
    for (uint32_t i = 0; i < n; ++i) {
        Channel& ch = channels[i];
        ch.code = in.u8(3325 + 2 * i);
        ch.rate = in.u8(3326 + 2 * i);
        // Must come before the lookup, as kPeriods ends at index 16.
        if (ch.rate > 16)
            throw StoreError { 15 }; // "A rate is out of range for the current logger"
        ch.period = kPeriods[ch.rate];
        // A channel record holds a 12-byte name and then the sensor number: for code 1 the name
        // starts at 21 and the number is at 33.
        uint8_t k = in.u8(20 + 13 * uint64_t(ch.code));
        // A sensor record takes 29 bytes: a 12-byte name, the size flag and four floats.
        ch.sizeFlag = in.u8(1555 + 29 * uint64_t(k) + 12);
    }

    // Sized so that sensor numbers 1 to 60 and table numbers 1 to 10 index directly; slot 0 is not
    // used.
    bool used[61] = {}, tableSensor[61] = {};
    TableNote notes[11];
    for (uint32_t i = 0; i < n; ++i) {
        const Channel& ch = channels[i];
        w.setCursor(doc);
        w.append(TID_OUTPUT, 1);
        w.down(TID_OUTPUT, 0xFFFFFFFF);
        u8v(VID_ABS_RATE, ch.rate);
        u16v(VID_OUTPUT_TYPE, 1);
        w.setText(VID_NAME, in.field(8 + 13 * uint64_t(ch.code)));
        uint8_t k = in.u8(20 + 13 * uint64_t(ch.code));
        uint64_t sensor = 1555 + 29 * uint64_t(k);
        // The sensor number is a raw byte of up to 255, so it is checked before it indexes the
        // arrays.
        if (k >= 1 && k <= 60)
            used[k] = true;
        float first = in.f32(sensor + 13);
        // A nonzero first float marks a linear sensor, referenced as a scalar. Zero marks a table
        // sensor, whose next floats are the table number and the low and high limits.
        if (first != 0.0f) {
            addReference(65, TID_SCALAR, in.field(sensor));
        } else {
            if (k >= 1 && k <= 60)
                tableSensor[k] = true;
            float tf = in.f32(sensor + 17);
            // The range is tested before the cast because converting an out-of-range float to int
            // is undefined. NaN fails the test too and gives 0, meaning no table; 3.0 gives 3.
            int t = (tf >= 1.0f && tf < 11.0f) ? static_cast<int>(tf) : 0;
            float low = in.f32(sensor + 21), high = in.f32(sensor + 25);
            // When several channels use the same table, the last one sets its note.
            if (t >= 1 && t <= 10)
                notes[t] = TableNote { true, in.u8(sensor + 12), low, high };
            std::string tableName = (t >= 1 && t <= 10) ? in.field(3349 + 96 * uint64_t(t)) : std::string();
            addReference(65, TID_FUNCTION, tableName);
        }
        addReference(1, TID_SOURCE, channelName(ch.code));
    }

    // Adds an output that does not come from the channel list, with one reference to its
    // conversion and one to its source.
    auto fixedOutput = [&](const std::string& name, uint16_t convTid, const std::string& convName,
                           const std::string& source) {
        w.setCursor(doc);
        w.append(TID_OUTPUT, 1);
        w.down(TID_OUTPUT, 0xFFFFFFFF);
        w.setText(VID_NAME, name);
        u16v(VID_OUTPUT_TYPE, 2);
        addReference(65, convTid, convName);
        addReference(1, TID_SOURCE, source);
    };
    fixedOutput("Logger Status", TID_BIT_STRING, "Logger Status", "Logger Status Raw");
    for (int e = 1; e <= 3; ++e) {
        std::string name = "ECU String " + std::to_string(e);
        fixedOutput(name, TID_COMSTR, "8 byte string", name);
    }

    child(TID_DISTANCE, 0);
    // Offsets 1581 to 1583 are the last three bytes of slot 0 in the sensor array; slot 1 starts
    // at 1584.
    u16v(kVidRef, in.u8(1581));
    u16v(VID_MPP, in.u16(1582));

    for (int k = 1; k <= 60; ++k) {
        uint64_t off = 1555 + 29 * uint64_t(k);
        std::string name = in.field(off);
        bool isDefault = in.rawStartsWith("Sensor");
        // A sensor still named "Sensor..." is kept only if a channel uses it. Table sensors are
        // left out because their outputs refer to a function item instead.
        if ((used[k] || !isDefault) && !tableSensor[k]) {
            w.setCursor(doc);
            w.append(TID_SCALAR, 1);
            w.down(TID_SCALAR, 0xFFFFFFFF);
            w.setText(VID_NAME, name);
            u8v(VID_GAIN, in.u8(off + 12));
            realv(VID_MULTIPLIER, in.f32(off + 13));
            realv(VID_OFFSET, in.f32(off + 17));
            realv(VID_MIN, in.f32(off + 21));
            realv(VID_MAX, in.f32(off + 25));
        }
    }

    for (int t = 1; t <= 10; ++t) {
        // A table record takes 96 bytes: a 12-byte name, 20 input words, 20 output words and a
        // float scale at 92.
        uint64_t off = 3349 + 96 * uint64_t(t);
        std::string name = in.field(off);
        if (in.rawStartsWith("Table"))
            continue;
        if (in.u16(off + 14) == 0 && in.u16(off + 56) == 0)
            continue;
        w.setCursor(doc);
        w.append(TID_FUNCTION, 1);
        w.down(TID_FUNCTION, 0xFFFFFFFF);
        StoreItem* table = w.cursor();
        w.setText(VID_NAME, name);
        u8v(VID_GAIN, notes[t].sizeFlag);
        realv(VID_MIN, notes[t].low);
        realv(VID_MAX, notes[t].high);
        float scale = in.f32(off + 92);
        for (int p = 1; p <= 20; ++p) {
            uint16_t x = in.u16(off + 12 + 2 * (p - 1));
            // Outputs are signed: 0xFFFE reads as -2, and a scale of 0.5 makes it -1.
            auto y = static_cast<int16_t>(in.u16(off + 52 + 2 * (p - 1)));
            // A zero pair after the first point is taken as an unused slot. The first point is
            // kept even at 0,0, and later points are still looked at after a gap.
            if (p != 1 && x == 0 && y == 0)
                continue;
            // The previous pair left the cursor on itself, so it has to return to the table before
            // the next append.
            w.setCursor(table);
            w.append(TID_FT_IOPAIR, 1);
            w.down(TID_FT_IOPAIR, 0xFFFFFFFF);
            u16v(VID_FTI_WORD, x);
            realv(VID_FTO_DOUBLE, static_cast<double>(static_cast<float>(y) * scale));
        }
    }

    std::vector<uint64_t> addresses(n);
    int shift = s->fileType == 14 ? 8 : 7;
    for (uint32_t i = 0; i < n; ++i) {
        uint8_t b[3];
        in.read(4405 + 3 * uint64_t(i), b, 3);
        child(TID_RECBLOCK, i);
        w.set(VID_RECADDR, b, 3);
        // The stored bytes are turned into a file offset. With a shift of 7, bytes 1, 2, 3 give
        // (128 + 2) * 256 + 3 + 5376 = 38659; with 8 they give 71427.
        addresses[i] = ((uint64_t(b[0]) << shift) + b[1]) * 256 + b[2] + 5376;
    }

    w.setCursor(doc);
    w.append(TID_SOURCE, 124);
    for (int code = 1; code <= 124; ++code) {
        child(TID_SOURCE, code - 1);
        uint16_t comcode;
        std::string name;
        if (code <= 120) {
            name = channelName(code);
            // The negative result wraps into 16 bits: code 1 gives -1024, stored as 64512, and
            // each further code adds 2.
            comcode = static_cast<uint16_t>(2 * (code - 1) - 1024);
        } else if (code == 121) {
            name = channelName(121);
            comcode = 55708;
        } else {
            static const uint16_t ecu[3] = { 56279, 56287, 56535 };
            // Codes 122 to 124 become "ECU String 1" to "ECU String 3", the source names the fixed
            // outputs above refer to.
            name = "ECU String " + std::to_string(code - 121);
            comcode = ecu[code - 122];
        }
        w.setText(VID_NAME, name);
        u16v(VID_COMCODE, comcode);
    }

    child(TID_BIT_STRING, 0);
    StoreItem* bits = w.cursor();
    w.setText(VID_NAME, "Logger Status");
    static const struct
    {
        uint16_t mask, priority;
        const char* text;
    } kBits[6] = { { 0, 6, "No Card" }, { 1, 5, "Card In" }, { 2, 3, "Card Full" },
        { 4, 4, "Card Recording" }, { 8, 2, "Card Write Protected" }, { 16, 1, "Setup Failure" } };
    w.append(TID_GROUP, 6);
    for (int i = 0; i < 6; ++i) {
        // Back to the bit string for each group, as down() would otherwise search inside the
        // previous one.
        w.setCursor(bits);
        w.down(TID_GROUP, i);
        u16v(VID_BITMASK, kBits[i].mask);
        u16v(VID_PRIORITY, kBits[i].priority);
        w.setText(VID_VARSTR, kBits[i].text);
    }
    child(TID_COMSTR, 0);
    w.setText(VID_NAME, "8 byte string");
    u16v(VID_COUNT, 8);

    if (!dataFile)
        return;
    uint32_t runTime = in.runTime(4598);
    w.setCursor(doc);
    w.set(VID_RUNTIME, &runTime, 4);
    if (n) {
        w.append(TID_DATA, n);
        std::vector<uint8_t> samples;
        for (uint32_t i = 0; i < n; ++i) {
            const Channel& ch = channels[i];
            uint64_t sampleSize = ch.sizeFlag ? 1 : 2;
            // A size in bytes, with one extra sample for time 0: a run time of 1000 and a period
            // of 100 give 11 samples, or 22 bytes at two bytes each.
            uint64_t count = sampleSize * (runTime / ch.period + 1);
            // An address past the end leaves 0 bytes, since the unsigned subtraction would wrap.
            uint64_t left = addresses[i] < in.size() ? in.size() - addresses[i] : 0;
            // Cuts a short recording to whole samples: 7 bytes left at two bytes each keep 6. It
            // also bounds the buffer by the file size before it is allocated.
            if (count > left)
                count = left / sampleSize * sampleSize;
            samples.resize(count);
            if (count)
                in.read(addresses[i], samples.data(), count);
            child(TID_DATA, i);
            StoreDataDescriptor d { 8, count, samples.data(), nullptr, nullptr };
            insertData(w.cursor(), d, 0);
            w.setText(VID_NAME, channelName(ch.code));
        }
        w.setCursor(doc);
        // One recording table per channel, in the same order as the data items and record blocks,
        // so index i means the same channel in all three.
        w.append(TID_RECTAB, n);
        for (uint32_t i = 0; i < n; ++i) {
            child(TID_RECTAB, i);
            w.setText(VID_NAME, channelName(channels[i].code));
            u8v(VID_GAIN, channels[i].sizeFlag);
            u8v(VID_ABS_RATE, channels[i].rate);
        }
    }
    uint8_t m = in.u8(4602);
    if (m) {
        w.setCursor(doc);
        w.append(TID_LAPMARK, m);
        for (uint32_t j = 0; j < m; ++j) {
            // Lap marks are 12-byte records from 4603 on: packed decimal time and date in bytes 0
            // to 6, a code, then the run time.
            uint8_t r[12];
            in.read(4603 + 12 * uint64_t(j), r, 12);
            child(TID_LAPMARK, j);
            // The byte counts hundredths of a second, so 0x25 becomes 250 milliseconds.
            u16v(VID_MILLISECS, bcd(r[0]) * 10);
            u8v(VID_SECONDS, bcd(r[1]));
            u8v(VID_MINUTES, bcd(r[2]));
            u8v(VID_HOURS, bcd(r[3]));
            u8v(VID_DAYS, bcd(r[4]));
            u8v(VID_MONTH, bcd(r[5]));
            int year = bcd(r[6]);
            // Two-digit years below 94 belong to the 2000s: 93 gives 2093 and 94 gives 1994.
            u16v(VID_YEAR, year < 94 ? year + 2000 : year + 1900);
            u8v(VID_LMCODE, r[7]);
            // The same two-word form that runTime() reads, taken here from the record already in
            // memory.
            uint32_t rt = uint32_t((r[8] << 8) | r[9]) * 60000u + uint32_t((r[10] << 8) | r[11]);
            w.set(VID_RUNTIME, &rt, 4);
        }
    }
}

} // namespace calbrin
