// Moved to zorov/core: the DBC reader fills the table below the database layer.
#pragma once

#include "zorov/core/predefined_attributes.h"
