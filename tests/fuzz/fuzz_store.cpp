/*
 * libFuzzer entry that passes each input to the save-slot loader.
 */
#include "fuzz/LoaderTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    loaders::store(data, size);
    return 0;
}
