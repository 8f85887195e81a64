// The input is the "name" table of an otherwise valid font; the table comes
// last, so strings and records can also run past the end of the file.
#include "FuzzFile.h"
#include "TtfWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const ttfw::Bytes head = ttfw::Head();
    static const ttfw::Bytes os2 = ttfw::OS2(3);
    static const ttfw::Bytes post = ttfw::Post({0, 3}, {});
    ttfw::Bytes font = ttfw::Font({{"head", head}, {"OS/2", os2}, {"post", post},
                                   {"name", ttfw::Bytes(data, data + size)}});
    // No padding behind the input.
    font.resize(font.size() - ((4 - size % 4) % 4));
    LoadFuzzFont(font.data(), font.size());
    return 0;
}
