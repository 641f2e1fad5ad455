// The attribute definitions that an imported FIBEX database carries, collected by name during the
// import and handed to the database as one chain in name order.
#pragma once

#include "zorov/core/records.h"

#include <map>
#include <string>

class VFibexAttributeDefinitions
{
public:
    /// Forgets every definition, then defines BusType, FibexID, DefaultValue, NotValidLowerLimit,
    /// NotValidUpperLimit and SubframeName.
    void DefineDefaults();
    /// A STRING definition with a copy of the default (at most 32 characters); null when memory runs out.
    attr_def* DefineText(const char* name, unsigned objectType, const char* defaultText);
    /// A definition of the value type with the given numbers; null when memory runs out.
    attr_def* DefineNumber(const char* name, unsigned objectType, int valueType, double defaultValue,
        double minimum, double maximum);
    /// The definition entered under the name (compared exactly), or null.
    attr_def* Find(const char* name) const;
    /// Links every definition in name order and returns the first; the database owns them afterwards.
    attr_def* Chain();

    attr_def* DefaultValueDefinition() const { return mDefaultValue; }
    attr_def* UpperLimitDefinition() const { return mUpperLimit; }
    attr_def* LowerLimitDefinition() const { return mLowerLimit; }
    attr_def* SubframeNameDefinition() const { return mSubframeName; }
    attr_def* MessageIdDefinition() const { return mMessageId; }

private:
    attr_def* enter(const char* name, attr_def* definition);

    std::map<std::string, attr_def*> mDefinitions;
    attr_def* mDefaultValue = nullptr;
    attr_def* mUpperLimit = nullptr;
    attr_def* mLowerLimit = nullptr;
    attr_def* mSubframeName = nullptr;
    attr_def* mMessageId = nullptr;
};
