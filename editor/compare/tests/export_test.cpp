// Change-index files written from comparison records, byte for byte.
#include "editor/compare/diff_export.h"

#include <gtest/gtest.h>
