// Reserved output channel names of a display type: named groups of names that the display produces
// itself, each with the message that explains why such a channel cannot be changed.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "vork/base/string.h"

class ReservedOutputGroup
{
public:
    /// A case-sensitive group.
    ReservedOutputGroup(const vork::String& name, const vork::String& message);

    const vork::String& name() const { return name_; }
    const vork::String& message() const { return message_; }
    bool caseSensitive() const { return caseSensitive_; }
    const std::set<std::string>& names() const { return names_; }

    void addNames(const std::vector<std::string>& names);
    /// From now on names are compared in ASCII upper case.
    void ignoreCase();
    /// The name as the group holds it (its upper-case form in a group that ignores case), or null.
    const std::string* find(const std::string& channelName) const;

private:
    vork::String name_;
    vork::String message_;
    std::set<std::string> names_;
    std::set<std::string> upperNames_;
    bool caseSensitive_ = true;
};

class ReservedOutputTable
{
public:
    struct Hit
    {
        const ReservedOutputGroup* group;
        const std::string* name;
    };

    /// Appends a case-sensitive group holding the names.
    ReservedOutputGroup& addGroup(
        const vork::String& name, const vork::String& message, const std::vector<std::string>& names);
    /// The first group, in order, that holds the name.
    std::optional<Hit> find(const std::string& channelName) const;
    std::size_t groupCount() const { return groups_.size(); }
    const ReservedOutputGroup& group(std::size_t i) const { return *groups_[i]; }
    /// The groups are complete: from now on a name that no group holds in any case is refused by
    /// one hash look-up instead of a search of every group. No group may change after this.
    void seal();

private:
    std::vector<std::unique_ptr<ReservedOutputGroup>> groups_;
    std::unordered_set<std::string> upperNames_; // every group's names in upper case, once sealed
    bool sealed_ = false;
};

/// The table of a display type: 9 groups, 11 for type 8. Group names and messages are translated now.
std::unique_ptr<ReservedOutputTable> buildReservedOutputTable(std::int16_t displayType);
