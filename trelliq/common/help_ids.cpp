#include "trelliq/common/help_ids.h"

namespace trelliq_help {

Entry& reg(const char* id)
{
    return vork::gui::wx::helpEntryFor(id);
}

namespace {

// Built with the other static objects, before the application object exists.
const HelpIdTable table;

} // namespace

const HelpIdTable& helpIds()
{
    return table;
}

} // namespace trelliq_help
