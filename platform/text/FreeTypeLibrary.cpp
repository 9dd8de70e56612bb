/*
 * Starts FreeType on demand and hands out shared ownership of it. Only a weak reference is kept,
 * so the library is freed when the last holder lets go, and the next call starts a fresh one.
 */
#include "platform/text/FreeTypeLibrary.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include "platform/system/Warnings.h"

namespace native {

std::shared_ptr<FreeTypeLibrary> FreeTypeLibrary::shared() {
    static std::weak_ptr<FreeTypeLibrary> instance;
    if (auto existing = instance.lock()) return existing;
    FT_Library library = nullptr;
    // A failure is not remembered, so each later call tries again and warns again.
    if (FT_Error error = FT_Init_FreeType(&library)) {
        Warnings::emit("FreeType could not start (error " + std::to_string(error) + "); text will not be drawn");
        return nullptr;
    }
    std::shared_ptr<FreeTypeLibrary> made(new FreeTypeLibrary(library));
    instance = made;
    return made;
}

FreeTypeLibrary::~FreeTypeLibrary() { FT_Done_FreeType(_library); }

}  // namespace native
