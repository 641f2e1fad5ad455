// Attribute definitions of an imported FIBEX database.
#include "zorov/fibex/internal/attribute_definitions.h"

#include "zorov/core/heap.h"

#include <cstring>
#include <limits>

namespace {
// lowest() and not min(): for double, min() is the smallest positive normal value, so zero and
// negative limits would fall outside the range.
constexpr double kLowest = std::numeric_limits<double>::lowest();
constexpr double kHighest = std::numeric_limits<double>::max();

// Allocates from the sig_db heap and returns null when that fails. A null name is stored as an
// empty one; next is left for Chain() to set.
attr_def* newDefinition(const char* name, unsigned objectType, int valueType)
{
    auto* definition = static_cast<attr_def*>(sig_db_malloc(sizeof(attr_def)));
    if (!definition)
        return nullptr;
    definition->obj = static_cast<sig_db_obj_t>(objectType);
    std::strncpy(definition->name, name ? name : "", kSigDbNameMax);
    definition->dtyp = static_cast<sig_db_data_t>(valueType);
    return definition;
}
} // namespace

// A null definition passes straight through, so a failed allocation leaves no map entry. A name
// defined twice keeps the later definition.
attr_def* VFibexAttributeDefinitions::enter(const char* name, attr_def* definition)
{
    if (definition)
        mDefinitions[name ? name : ""] = definition;
    return definition;
}

void VFibexAttributeDefinitions::DefineDefaults()
{
    // The map holds plain pointers, so clearing it frees no definition.
    mDefinitions.clear();
    DefineText("BusType", kObjDatabase, "Invalid");
    mMessageId = DefineText("FibexID", kObjMessage, "");
    mDefaultValue = DefineNumber("DefaultValue", kObjSignal, kDtypFloat, 0.0, kLowest, kHighest);
    mLowerLimit = DefineNumber("NotValidLowerLimit", kObjSignal, kDtypFloat, 0.0, kLowest, kHighest);
    mUpperLimit = DefineNumber("NotValidUpperLimit", kObjSignal, kDtypFloat, 0.0, kLowest, kHighest);
    mSubframeName = DefineText("SubframeName", kObjSignal, "");
}

attr_def* VFibexAttributeDefinitions::DefineText(
    const char* name, unsigned objectType, const char* defaultText)
{
    attr_def* definition = newDefinition(name, objectType, kDtypString);
    if (!definition)
        return nullptr;
    const char* text = defaultText ? defaultText : "";
    // The definition gets its own copy of the text, cut at kSigDbNameMax characters.
    definition->default_value.text = sig_db_strndup(text, strnlen(text, kSigDbNameMax));
    if (!definition->default_value.text) {
        // Freed before enter() is reached, so Find() cannot meet a definition without its text.
        sig_db_mfree(definition);
        return nullptr;
    }
    return enter(name, definition);
}

attr_def* VFibexAttributeDefinitions::DefineNumber(
    const char* name, unsigned objectType, int valueType, double defaultValue, double minimum, double maximum)
{
    attr_def* definition = newDefinition(name, objectType, valueType);
    if (!definition)
        return nullptr;
    // For an enum the minimum argument is ignored and the value table starts out null; the maximum
    // is stored either way.
    if (valueType == kDtypEnum)
        definition->enum_values = nullptr;
    else
        definition->min = minimum;
    definition->max = maximum;
    definition->default_value.number = defaultValue;
    return enter(name, definition);
}

attr_def* VFibexAttributeDefinitions::Find(const char* name) const
{
    auto found = mDefinitions.find(name ? name : "");
    return found == mDefinitions.end() ? nullptr : found->second;
}

attr_def* VFibexAttributeDefinitions::Chain()
{
    attr_def* head = nullptr;
    // link points at the slot to fill next, first head and then each next field, so an empty map
    // simply gives null. The links are rebuilt on each call.
    attr_def** link = &head;
    for (auto& [name, definition] : mDefinitions) {
        *link = definition;
        link = &definition->next;
    }
    *link = nullptr;
    return head;
}
