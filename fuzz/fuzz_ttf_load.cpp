// A whole file given to TTTFObject::LoadFromFile.
#include "FuzzFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    LoadFuzzFont(data, size);
    return 0;
}
