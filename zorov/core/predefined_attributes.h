// The four long-name attribute definitions of one database, filled by the DBC reader and held by
// the database object. Header-only.
#pragma once

#include "zorov/core/records.h"

#include <cstring>

// Declarations below are the shared library's interface.
#pragma GCC visibility push(default)

class SigbasePredefinedAttributes
{
public:
    static constexpr const char* kSignalLongName = "SystemSignalLongSymbol";
    static constexpr const char* kMessageLongName = "SystemMessageLongSymbol";
    static constexpr const char* kNodeLongName = "SystemNodeLongSymbol";
    static constexpr const char* kEnvVarLongName = "SystemEnvVarLongSymbol";

    const attr_def* SignalLongNameAttr() const { return mSlots[kSignal]; }
    const attr_def* MessageLongNameAttr() const { return mSlots[kMessage]; }
    const attr_def* NodeLongNameAttr() const { return mSlots[kNode]; }
    const attr_def* EnvVarLongNameAttr() const { return mSlots[kEnvVar]; }

    /// True when the definition has type STRING and one of the four names (first 32 characters);
    /// the object kind is not looked at.
    static bool IsPredefinedAttribute(const attr_def& def) { return slotOf(def) >= 0; }

    /// Enters a qualifying definition into the slot of its name; false (nothing changed) otherwise.
    bool Insert(const attr_def& def)
    {
        int slot = slotOf(def);
        if (slot < 0)
            return false;
        mSlots[slot] = &def;
        return true;
    }

    /// Empties the slot that holds the definition; false when no slot holds it.
    bool Remove(const attr_def& def)
    {
        for (auto& slot : mSlots) {
            if (slot == &def) {
                slot = nullptr;
                return true;
            }
        }
        return false;
    }

    void ClearAll()
    {
        for (auto& slot : mSlots)
            slot = nullptr;
    }

private:
    enum { kSignal, kMessage, kNode, kEnvVar, kSlotCount };

    static int slotOf(const attr_def& def)
    {
        if (def.dtyp != kDtypString)
            return -1;
        static constexpr const char* names[kSlotCount]
            = { kSignalLongName, kMessageLongName, kNodeLongName, kEnvVarLongName };
        for (int i = 0; i < kSlotCount; ++i) {
            if (std::strncmp(def.name, names[i], kSigDbNameMax) == 0)
                return i;
        }
        return -1;
    }

    const attr_def* mSlots[kSlotCount] = {};
};

#pragma GCC visibility pop
