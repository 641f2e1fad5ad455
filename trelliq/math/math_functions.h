// The built-in function table of the math language: 120 records in a fixed order (the order the
// function list shows and the order a call's candidates are tried), built once per process, and the
// read-only model of counted copies that programs resolve names against.
#pragma once

#include <cstddef>
#include <vector>

#include "trelliq/mathbase/math_info.h"

namespace zdm {

/// Builds the 120 records in table order. Fails only by running out of memory.
std::vector<MathFunction> makeBuiltInMathFunctions();
/// The process-wide table, built on the first call; read-only afterwards, safe from any thread.
const std::vector<MathFunction>& builtInMathFunctions();
std::size_t builtInMathFunctionCount();
/// The entry at a position from 0 (not range-checked).
const MathFunction& builtInMathFunctionAt(std::size_t index);
/// The process-wide model holding one counted copy of every entry, in table order (the copies keep
/// the entries' ids); filled on first use.
const vork::RefCountedGuardedPtr<ConstMathFunctionModel>& builtInMathFunctionModel();

} // namespace zdm
