// Help texts by help id: titles, tool tips, status texts and longer help of commands and controls,
// read from help XML documents into one process-wide registry. Needs no GUI toolkit.
#pragma once

#include "vork/base/string.h"

#include <map>
#include <string>

namespace vork::gui::wx {

struct HelpEntry
{
    std::string id; ///< UTF-8
    String title;
    String tip;
    String status;
    String help; ///< the XML text of the "help" element
    int context = -1; ///< -1: none
};

class HelpRegistry
{
public:
    /// Null for an unknown id.
    HelpEntry* find(const std::string& id);
    /// Throws vork::HelpIdNotFoundException "Help ID not found: %0" for an unknown id.
    HelpEntry& get(const std::string& id);
    /// Known id: each non-empty text and a context of 0 or more replace the old ones. New id: inserted,
    /// or vork::Exception "Help ID '%0' is invalid" while unknown ids are rejected.
    void merge(const std::string& id, const HelpEntry& entry);
    /// Finds or inserts the entry (its id filled in when empty).
    HelpEntry& entryFor(const std::string& id);

    bool rejectUnknownIds = false;
    const std::map<std::string, HelpEntry>& entries() const { return entries_; }

private:
    std::map<std::string, HelpEntry> entries_;
};

/// The process-wide registry, made on first use (thread-safe); fill and read it on the GUI thread.
HelpRegistry& helpRegistry();

/// Parses a help document (UTF-8) and merges its items in document order. Throws vork::Exception
/// "Failed to parse help xml line %0 col %1" (the reader's position), "Failed to parse help xml:
/// resources section not found" (both before any item is merged), "Help system parse error: <item>
/// is missing id attibute" (items before it stay merged), the merge's error, and
/// vork::BadStringConversion for a "translate" or "context" text that does not read.
void loadHelp(HelpRegistry& registry, const char* begin, const char* end);

/// helpRegistry().entryFor(id).
HelpEntry& helpEntryFor(const std::string& id);
/// helpRegistry().get(id).
HelpEntry& getHelp(const std::string& id);

} // namespace vork::gui::wx
