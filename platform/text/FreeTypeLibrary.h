#pragma once
#include <memory>

struct FT_LibraryRec_;

namespace native {

// The process's one FreeType instance. Every face holds it, so it lives until the last face is gone.
class FreeTypeLibrary {
public:
    // The shared instance, made on first use; null (with a warning) when FreeType cannot start.
    static std::shared_ptr<FreeTypeLibrary> shared();
    ~FreeTypeLibrary();
    FreeTypeLibrary(const FreeTypeLibrary&) = delete;
    FreeTypeLibrary& operator=(const FreeTypeLibrary&) = delete;

    FT_LibraryRec_* handle() const { return _library; }

private:
    explicit FreeTypeLibrary(FT_LibraryRec_* library) : _library(library) {}
    FT_LibraryRec_* _library;
};

}  // namespace native
