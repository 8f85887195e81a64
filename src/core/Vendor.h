#pragma once
// The publisher's contact data, shown on the main window and printed on the
// order form.
namespace Vendor {
inline constexpr const char* Company = "Quillmark Software GmbH";
inline constexpr const char* Street = "Lindenallee 14";
inline constexpr const char* Town = "79098 Freiburg";
inline constexpr const char* Country = "Deutschland";
inline constexpr const char* Phone = "0761 / 38 27 40";
inline constexpr const char* Fax = "0761 / 38 27 49";
inline constexpr const char* PhoneIntl = "+49 761 38 27 40";
inline constexpr const char* FaxIntl = "+49 761 38 27 49";
inline constexpr const char* Web = "quillmark.example";
inline constexpr const char* Mail = "qm@quillmark.example";
} // namespace Vendor
