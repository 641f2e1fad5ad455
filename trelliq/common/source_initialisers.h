// What a new source item of some types starts with: a scalar source its factor and offset, a
// function table two points, a bitmap selection two entries.
#pragma once

#include <cstdint>

class SetupItem;

using SourceInitialiser = void (*)(SetupItem& item);

/// The initialiser of the source type; null for a type that needs none (or that the table lacks).
SourceInitialiser sourceInitialiserOf(std::uint16_t typeId);
