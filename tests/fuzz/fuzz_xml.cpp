/*
 * libFuzzer entry that passes each input to the XML parser.
 */
#include "fuzz/LoaderTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    loaders::xml(data, size);
    return 0;
}
