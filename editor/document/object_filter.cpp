/*
 * Defines the virtual destructors of the three filters outside the header.
 */
#include "editor/document/object_filter.h"

namespace editor {

VSgbFilter::~VSgbFilter() = default;
VSgbFilterAll::~VSgbFilterAll() = default;
VSgbFilterNone::~VSgbFilterNone() = default;

} // namespace editor
