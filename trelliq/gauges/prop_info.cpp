// The registry of property descriptions.
#include "trelliq/gauges/prop_info.h"

#include <map>

#include "vork/gui/help.h"

// Keeps one record per key until the program ends: the first lookup inserts an empty slot and
// fills it, and later lookups return that same shared object, even with empty texts.
std::shared_ptr<PropInfo> PropInfo::find(const vork::String& key)
{
    static std::map<vork::String, std::shared_ptr<PropInfo>> records;
    std::shared_ptr<PropInfo>& record = records[key];
    if (!record) {
        record = std::make_shared<PropInfo>();
        record->key = key;
        if (const vork::gui::wx::HelpEntry* help = vork::gui::wx::helpRegistry().find(vork::toUtf8(key))) {
            record->label = help->title;
            record->description = help->tip;
        }
    }
    return record;
}
