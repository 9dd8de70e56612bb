/*
 * libFuzzer entry that passes each input to the tile map reader.
 */
#include "fuzz/EngineLoaderTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    loaders::tilemap(data, size);
    return 0;
}
