// The program's identity texts, shown in captions and titles and used for file locations.
#pragma once

namespace product {

inline constexpr const wchar_t* kFullNameWithVersion = L"Qor Trelliq Studio 2.2.3.200";
inline constexpr const wchar_t* kVersion = L"2.2.3.200";
inline constexpr const wchar_t* kIdentifier = L"QorTrelliq";
inline constexpr const wchar_t* kFullName = L"Qor Trelliq Studio";
inline constexpr const wchar_t* kShortName = L"Trelliq Studio";
inline constexpr const wchar_t* kVendorFolder = L"Qor";
inline constexpr const wchar_t* kProgramFolder = L"Trelliq";
inline constexpr const char* kMutexName = "QorTrelliqMutex";

/// Sets the core library's identity strings (title, version, vendor and folder names) from these.
void applyIdentity();

} // namespace product
