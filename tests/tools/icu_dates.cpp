// Prints the long date of 1970-01-01 (UTC) in each locale named on the
// command line, one line each, as ICU formats it from the data it loads:
// the disc test runs it on the disc's ICU to see which locale data travel.
#include <unicode/udat.h>
#include <unicode/ustring.h>

#include <cstdio>

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        UErrorCode error = U_ZERO_ERROR;
        const UChar utc[] = {'U', 'T', 'C', 0};
        UDateFormat* format = udat_open(UDAT_NONE, UDAT_LONG, argv[i], utc, -1, nullptr, 0, &error);
        UChar text[200];
        const int32_t length = U_SUCCESS(error) ? udat_format(format, 0.0, text, 200, nullptr, &error) : 0;
        char bytes[600];
        u_strToUTF8(bytes, sizeof bytes, nullptr, text, length, &error);
        if (U_FAILURE(error)) {
            std::printf("%s: %s\n", argv[i], u_errorName(error));
            return 1;
        }
        std::printf("%s: %s\n", argv[i], bytes);
        if (format)
            udat_close(format);
    }
    return 0;
}
