#pragma once
// The publisher's contact data, shown on the main window and printed on the
// order form, and the other addresses the program names.
namespace Vendor {
inline constexpr const char* Company = "Quillmark Software GmbH";
inline constexpr const char* Country = "Deutschland";
inline constexpr const char* Phone = "0761 / 38 27 40";
inline constexpr const char* Fax = "0761 / 38 27 49";
inline constexpr const char* PhoneIntl = "+49 761 38 27 40";
inline constexpr const char* FaxIntl = "+49 761 38 27 49";
inline constexpr const char* Web = "quillmark.example";
inline constexpr const char* Mail = "qm@quillmark.example";
// The order form's address block and fax line: street, postal code and town,
// the fax number as dialled within Germany and in international form.
inline constexpr const char* VendorStreet = "Lindenallee 14";
inline constexpr const char* VendorTown = "79098 Freiburg";
inline constexpr const char* VendorFax = Fax;
inline constexpr const char* VendorFaxIntl = FaxIntl;
// Where users get a free PDF viewer when none is installed (the sample pages
// window names them): the viewer vendor's site, and its German download page.
inline constexpr const char* PdfReaderWeb = "https://get.adobe.com/reader/";
inline constexpr const char* PdfReaderDownloadGerman = "https://get.adobe.com/de/reader/";
} // namespace Vendor
