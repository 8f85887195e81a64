// The input is the "post" table of an otherwise valid font; the table comes
// last, so the index array and the string pool can run past the end of the file.
#include "FuzzFile.h"
#include "TtfWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const ttfw::Bytes head = ttfw::Head();
    static const ttfw::Bytes os2 = ttfw::OS2(3);
    static const ttfw::Bytes name = ttfw::Name({ttfw::MsName(4, "Fuzz")});
    ttfw::Bytes font = ttfw::Font({{"head", head}, {"OS/2", os2}, {"name", name},
                                   {"post", ttfw::Bytes(data, data + size)}});
    font.resize(font.size() - ((4 - size % 4) % 4));
    LoadFuzzFont(font.data(), font.size());
    return 0;
}
