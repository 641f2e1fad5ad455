// Trimming of trailing mantissa zeros, shared by number formatting and trimDecimalZeros.
#pragma once

#include <string>

namespace vork::internal {

/// Removes zeros at the end of the mantissa after `point`, then a point left last; an exponent is kept.
void trimMantissaZeros(std::wstring& text, wchar_t point);

} // namespace vork::internal
