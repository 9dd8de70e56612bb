/*
 * libFuzzer entry that passes each input to the glyph loaders.
 */
#include "fuzz/EngineLoaderTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    loaders::glyphs(data, size);
    return 0;
}
