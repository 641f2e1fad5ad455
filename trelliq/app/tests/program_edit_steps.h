// Steps the end-to-end edit tests of the built program share: a saved setup read through the data
// store's own interface, dumped whole or value by value, and the themes the runs take.
#pragma once

#include "calbrin/calbrin.h"
#include "setupvocab/vocabulary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace editsteps {

namespace fs = std::filesystem;

/// Waits as a user between two steps.
inline void pause(int milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

/// Bytes as lower-case hexadecimal digits, two a byte.
inline std::string hexText(const unsigned char* bytes, std::size_t count)
{
    static const char* const hex = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < count; ++i) {
        out += hex[bytes[i] >> 4];
        out += hex[bytes[i] & 15];
    }
    return out;
}

/// A saved setup opened through the data store's own interface.
class SavedSetup
{
public:
    explicit SavedSetup(const fs::path& path)
        : session_(CBX_newSession())
    {
        CBX_addRefCount(session_);
        const std::string text = path.string();
        StoreOpenParams params {};
        params.flags = CBX_TARGET_NARROW_PATH;
        params.target = const_cast<char*>(text.c_str());
        opened_ = CBX_open(session_, &params) == 0;
    }
    ~SavedSetup() { CBX_remRefCount(session_); }
    SavedSetup(const SavedSetup&) = delete;
    SavedSetup& operator=(const SavedSetup&) = delete;

    bool opened() const { return opened_; }
    StoreItem* top() const
    {
        StoreItem* root = CBX_getRoot(session_);
        return root ? CBX_getItem(root, EQUIP_VX24, 0) : nullptr;
    }
    static std::string name(StoreItem* item)
    {
        char buffer[256] = {};
        if (item)
            CBX_getUtf8(item, VID_NAME, buffer, sizeof buffer);
        return buffer;
    }
    /// Every item of the setup with its values, one line each, children after their parent; what two
    /// saves of one setup must share whole.
    std::string dump() const
    {
        std::string out;
        dumpItem(CBX_getRoot(session_), out, 0);
        return out;
    }
    /// The channels (outputs) by name.
    bool hasChannel(const std::string& wanted) const
    {
        StoreItem* t = top();
        for (std::uint32_t i = 0; t && i < CBX_getItemCount(t, TID_OUTPUT); ++i)
            if (name(CBX_getItem(t, TID_OUTPUT, i)) == wanted)
                return true;
        return false;
    }
    /// The log rates (VID_ABS_RATE) anywhere in the setup, with their items' names.
    std::vector<std::pair<std::string, int>> logRates() const
    {
        std::vector<std::pair<std::string, int>> out;
        walk(CBX_getRoot(session_), out, 0);
        return out;
    }
    /// The names of the inputs (reference 66) of the gauges of a type code on every page.
    std::vector<std::string> gaugeInputs(std::uint16_t type) const
    {
        std::vector<std::string> out;
        StoreItem* t = top();
        for (std::uint32_t p = 0; t && p < CBX_getItemCount(t, TID_SCREEN_PAGES); ++p) {
            StoreItem* page = CBX_getItem(t, TID_SCREEN_PAGES, p);
            for (std::uint32_t g = 0; g < CBX_getItemCount(page, TID_GAUGE); ++g) {
                StoreItem* gauge = CBX_getItem(page, TID_GAUGE, g);
                std::uint16_t code = 0;
                CBX_getValue(gauge, VID_GAUGE, &code, sizeof code);
                if (code == type)
                    out.push_back(name(CBX_getReference(gauge, 66)));
            }
        }
        return out;
    }

    /// One item of the setup as dump() lists it: where it is (the types and places of the items
    /// above it and its own), its type, its name, the name of the nearest named item at or above it,
    /// and its values by id: a text in quotes, any other value as hexadecimal bytes.
    struct Line
    {
        std::string path;
        std::uint32_t tid = 0;
        std::string name;
        std::string owner;
        std::map<std::uint16_t, std::string> values;
    };
    /// The items in dump() order.
    std::vector<Line> lines() const
    {
        std::vector<Line> out;
        listItem(CBX_getRoot(session_), "", "", out, 0);
        return out;
    }

private:
    static std::string hexOf(const std::vector<unsigned char>& bytes) { return hexText(bytes.data(), bytes.size()); }
    static void listItem(StoreItem* item, const std::string& path, const std::string& owner, std::vector<Line>& out, int depth)
    {
        if (!item || depth > 40)
            return;
        Line line;
        line.path = path;
        line.tid = CBX_getTid(item, nullptr);
        line.name = name(item);
        line.owner = line.name.empty() ? owner : line.name;
        std::vector<std::uint16_t> vids(CBX_getValueList(item, nullptr, 0));
        CBX_getValueList(item, vids.data(), static_cast<std::uint32_t>(vids.size()));
        for (const std::uint16_t vid : vids) {
            std::vector<unsigned char> bytes(CBX_getValueSize(item, vid));
            if (!bytes.empty())
                CBX_getValue(item, vid, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
            // a text as itself, in quotes; any other value as its bytes
            char text[512] = {};
            const bool isText = CBX_isVariableSize(vid) || CBX_isLongVariableSize(vid);
            line.values[vid] = isText && CBX_getUtf8(item, vid, text, sizeof text) > 0 ? "\"" + std::string(text) + "\""
                                                                                      : hexOf(bytes);
        }
        const std::string mine = line.owner;
        out.push_back(std::move(line));
        std::vector<std::uint16_t> tids(CBX_getTypeList(item, nullptr, 0));
        CBX_getTypeList(item, tids.data(), static_cast<std::uint32_t>(tids.size()));
        for (const std::uint16_t tid : tids)
            for (std::uint32_t i = 0; i < CBX_getItemCount(item, tid); ++i)
                listItem(CBX_getItem(item, tid, i), path + "/" + std::to_string(tid) + "." + std::to_string(i), mine,
                    out, depth + 1);
    }
    static void dumpItem(StoreItem* item, std::string& out, int depth)
    {
        if (!item || depth > 40)
            return;
        out += std::string(static_cast<std::size_t>(depth) * 2, ' ') + std::to_string(CBX_getTid(item, nullptr));
        std::vector<std::uint16_t> vids(CBX_getValueList(item, nullptr, 0));
        CBX_getValueList(item, vids.data(), static_cast<std::uint32_t>(vids.size()));
        std::sort(vids.begin(), vids.end());
        for (const std::uint16_t vid : vids) {
            std::vector<unsigned char> bytes(CBX_getValueSize(item, vid));
            if (!bytes.empty())
                CBX_getValue(item, vid, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
            out += " " + std::to_string(vid) + "=";
            static const char* const hex = "0123456789abcdef";
            for (const unsigned char b : bytes) {
                out += hex[b >> 4];
                out += hex[b & 15];
            }
        }
        out += "\n";
        std::vector<std::uint16_t> tids(CBX_getTypeList(item, nullptr, 0));
        CBX_getTypeList(item, tids.data(), static_cast<std::uint32_t>(tids.size()));
        for (const std::uint16_t tid : tids)
            for (std::uint32_t i = 0; i < CBX_getItemCount(item, tid); ++i)
                dumpItem(CBX_getItem(item, tid, i), out, depth + 1);
    }
    static void walk(StoreItem* item, std::vector<std::pair<std::string, int>>& out, int depth)
    {
        if (!item || depth > 12)
            return;
        std::uint8_t rate = 255;
        if (CBX_getValue(item, VID_ABS_RATE, &rate, sizeof rate) == sizeof rate && rate != 255)
            out.emplace_back(name(item), rate);
        // the vocabulary's type ids lie below 300
        for (std::uint32_t tid = 1; tid < 300; ++tid)
            for (std::uint32_t i = 0; i < CBX_getItemCount(item, tid); ++i)
                walk(CBX_getItem(item, tid, i), out, depth + 1);
    }

    StoreSession* session_;
    bool opened_ = false;
};

struct Theme
{
    const char* name;
    bool dark;
};

inline void PrintTo(const Theme& theme, std::ostream* out)
{
    *out << theme.name;
}


/// The lines of a that b lacks, "-", and those b has that a lacks, "+"; empty when none.
inline std::string lineDifferences(const std::string& a, const std::string& b)
{
    const auto lines = [](const std::string& text) {
        std::multiset<std::string> out;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            out.insert(line);
        return out;
    };
    const std::multiset<std::string> la = lines(a), lb = lines(b);
    std::vector<std::string> gone, come;
    std::set_difference(la.begin(), la.end(), lb.begin(), lb.end(), std::back_inserter(gone));
    std::set_difference(lb.begin(), lb.end(), la.begin(), la.end(), std::back_inserter(come));
    std::string out;
    for (const std::string& l : gone)
        out += "- " + l.substr(0, 300) + "\n";
    for (const std::string& l : come)
        out += "+ " + l.substr(0, 300) + "\n";
    return out;
}


/// A value as the store holds it: its bytes, least significant first, in hexadecimal.
template <typename T>
std::string storedHex(T value)
{
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    return hexText(bytes, sizeof(T));
}

/// The values in which two saves of one setup differ, one line each, in the order of the later
/// save's items: "owner vid=new value" for a value changed or added (as Line holds it), "owner vid
/// gone"; an item only the later save has as "+ owner type vid=value ...", one only the earlier has
/// as "- owner type". Items are matched by their place.
/// A setup's dump without the value of its own stored file name (each save writes where it went).
inline std::string withoutOwnFileName(std::string dump)
{
    const std::string key = " " + std::to_string(VID_LOCAL_FILENAME) + "=";
    for (std::size_t at = dump.find(key); at != std::string::npos; at = dump.find(key, at + 1)) {
        const std::size_t end = dump.find_first_of(" \n", at + key.size());
        dump.erase(at + key.size(), end - at - key.size());
    }
    return dump;
}

inline std::string valueChanges(const SavedSetup& before, const SavedSetup& after)
{
    const std::vector<SavedSetup::Line> a = before.lines(), b = after.lines();
    std::map<std::string, const SavedSetup::Line*> earlier;
    for (const SavedSetup::Line& line : a)
        earlier[line.path] = &line;
    std::set<std::string> seen;
    std::string out;
    for (const SavedSetup::Line& line : b) {
        seen.insert(line.path);
        const auto found = earlier.find(line.path);
        if (found == earlier.end() || found->second->tid != line.tid) {
            out += "+ " + line.owner + " " + std::to_string(line.tid);
            for (const auto& [vid, hex] : line.values)
                out += " " + std::to_string(vid) + "=" + hex;
            out += "\n";
            continue;
        }
        const SavedSetup::Line& was = *found->second;
        for (const auto& [vid, hex] : line.values) {
            const auto old = was.values.find(vid);
            if (old != was.values.end() && old->second == hex)
                continue;
            out += line.owner + " " + std::to_string(vid) + "=" + hex + "\n";
        }
        for (const auto& [vid, hex] : was.values)
            if (!line.values.count(vid))
                out += line.owner + " " + std::to_string(vid) + " gone\n";
    }
    for (const SavedSetup::Line& line : a)
        if (!seen.count(line.path))
            out += "- " + line.owner + " " + std::to_string(line.tid) + "\n";
    return out;
}

/// Writes `to`, a copy of the saved setup `from` with the change made to its top item; false when
/// either file cannot be read or written, or the change answers false.
inline bool rewriteSavedSetup(const fs::path& from, const fs::path& to, const std::function<bool(StoreItem* top)>& change)
{
    StoreSession* session = CBX_newSession();
    CBX_addRefCount(session);
    const std::string source = from.string(), target = to.string();
    StoreOpenParams open {};
    open.flags = CBX_TARGET_NARROW_PATH;
    open.target = const_cast<char*>(source.c_str());
    StoreItem* root = CBX_open(session, &open) == 0 ? CBX_getRoot(session) : nullptr;
    StoreItem* top = root ? CBX_getItem(root, EQUIP_VX24, 0) : nullptr;
    bool done = top != nullptr && change(top);
    if (done) {
        StoreOpenParams save {};
        save.flags = CBX_TARGET_NARROW_PATH;
        save.target = const_cast<char*>(target.c_str());
        done = CBX_save(session, &save) == 0;
    }
    CBX_remRefCount(session);
    return done;
}

/// Writes `to`, a copy of the saved setup `from` as a display without a stopwatch or count-down
/// source keeps it: the top item's shared stopwatch and count-down instances and the predefined
/// timers that read them left out. False when either file cannot be read or written.
inline bool withoutTimerSources(const fs::path& from, const fs::path& to)
{
    return rewriteSavedSetup(from, to, [](StoreItem* top) {
        CBX_deleteItems(top, TID_STOPWATCH);
        CBX_deleteItems(top, TID_VX_TIMER_SSR);
        for (std::uint32_t i = CBX_getItemCount(top, TID_OUTPUT); i-- > 0;) {
            StoreItem* output = CBX_getItem(top, TID_OUTPUT, i);
            const std::string name = SavedSetup::name(output);
            if (name == "Count Up Timer" || name == "Count Down Timer")
                CBX_deleteItem(output);
        }
        return true;
    });
}

} // namespace editsteps
