#pragma once
// One entry point per loader that reads outside files: each takes raw bytes and runs the real loading code on
// them. Shared by the libFuzzer targets and by the regression test that replays the corpus in CI.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/display/BitmapData.h"
#include "platform/errors/Error.h"
#include "platform/media/Sound.h"
#include "platform/net/SharedObject.h"
#include "platform/net/URLRequest.h"
#include "platform/system/Warnings.h"
#include "platform/text/FontFace.h"
#include "runtime/Exception.h"
#include "runtime/Json.h"
#include "runtime/Xml.h"
#include "support/TempFolder.h"

namespace loaders {

// A folder of this process's own for the files the path-based loaders read, removed when the process exits.
inline std::filesystem::path scratchFolder() {
    static const fixtures::TempFolder folder;
    return folder.path();
}

inline std::string writeScratch(const std::string& name, const std::uint8_t* data, std::size_t size) {
    const std::string path = (scratchFolder() / name).string();
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

// Loaders report bad input through warnings; the targets keep them quiet.
inline void silenceWarnings() {
    static bool done = false;
    if (!done) native::Warnings::setSink([](const std::string&) {});
    done = true;
}

inline void image(const std::uint8_t* data, std::size_t size) {
    silenceWarnings();
    if (auto bitmap = native::BitmapData::load(writeScratch("input.png", data, size))) (void)bitmap->getPixel32(0, 0);
}

// The same bytes as a WAV and as an MP3 (the loader picks its decoder by the file's extension).
inline void sound(const std::uint8_t* data, std::size_t size) {
    silenceWarnings();
    for (const char* name : {"input.wav", "input.mp3"}) {
        native::Sound s(std::make_shared<native::URLRequest>(writeScratch(name, data, size)));
        (void)s.get_length();
    }
}

inline void font(const std::uint8_t* data, std::size_t size) {
    silenceWarnings();
    std::string error;
    auto face = native::FontFace::load(writeScratch("input.ttf", data, size), &error);
    if (!face) return;
    for (int pixelSize : {8, 12, 48}) {
        (void)face->metrics(pixelSize);
        for (char32_t c : U"Quilbo 0123 \u00e9\u2014\ufffd") (void)face->glyph(c, pixelSize, c == U'Q', c == U'0');
    }
}

inline void store(const std::uint8_t* data, std::size_t size) {
    silenceWarnings();
    const std::string folder = (scratchFolder() / "store").string();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    writeScratch("store/slot.json", data, size);
    native::SharedObject::setStoreFolder(folder);
    try {
        auto slot = native::SharedObject::getLocal("slot");
        slot->data->set("touched", true);
        slot->flush();
    } catch (const native::Error&) {
    }
    native::SharedObject::setStoreFolder("");
}

inline void xml(const std::uint8_t* data, std::size_t size) {
    try {
        auto root = rt::Xml::parse(std::string_view(reinterpret_cast<const char*>(data), size));
        (void)root;
    } catch (const rt::Exception&) {
    }
}

inline void json(const std::uint8_t* data, std::size_t size) {
    try {
        (void)rt::Json::stringify(rt::Json::parse(std::string_view(reinterpret_cast<const char*>(data), size)));
    } catch (const rt::Exception&) {
    }
}

// An entry point by its name, which is also its corpus folder (tests/fuzz/corpus/<name>).
struct Kind {
    const char* name;
    void (*load)(const std::uint8_t* data, std::size_t size);
};

inline constexpr Kind PLATFORM_KINDS[] = {
    {"image", image}, {"sound", sound}, {"font", font}, {"store", store}, {"xml", xml}, {"json", json},
};

}  // namespace loaders
