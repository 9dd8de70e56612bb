#pragma once
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "support/TempFolder.h"

// Sound files the tests write for themselves.
namespace fixtures {

inline void putLE(std::vector<unsigned char>& b, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

inline void writeBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

// A 16-bit PCM WAV file; sample(frame, channel) gives each value in -1..1.
inline void writeWav(const std::string& path, int rate, int channels, int frames,
                     const std::function<double(int, int)>& sample) {
    std::vector<unsigned char> b;
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(frames * channels * 2);
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    putLE(b, 36 + dataBytes, 4);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    putLE(b, 16, 4);
    putLE(b, 1, 2);  // PCM
    putLE(b, static_cast<std::uint32_t>(channels), 2);
    putLE(b, static_cast<std::uint32_t>(rate), 4);
    putLE(b, static_cast<std::uint32_t>(rate * channels * 2), 4);
    putLE(b, static_cast<std::uint32_t>(channels * 2), 2);
    putLE(b, 16, 2);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    putLE(b, dataBytes, 4);
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c)
            putLE(b, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(sample(f, c) * 32767))), 2);
    writeBytes(path, b);
}

// An MP3 of `frames` silent Layer III frames, led by an ID3v2.3 tag with the title and artist when they are not
// empty. Mono; 44100 Hz (MPEG-1, 1152 samples a frame) or 22050 Hz (MPEG-2, 576 samples a frame).
inline void writeSilentMp3(const std::string& path, int frames, const std::string& title = "",
                           const std::string& artist = "", int rate = 44100) {
    std::vector<unsigned char> tagFrames;
    auto textFrame = [&](const char* id, const std::string& text) {
        if (text.empty()) return;
        tagFrames.insert(tagFrames.end(), id, id + 4);
        const std::uint32_t size = static_cast<std::uint32_t>(text.size() + 1);
        for (int i = 3; i >= 0; --i) tagFrames.push_back(static_cast<unsigned char>(size >> (8 * i)));
        tagFrames.insert(tagFrames.end(), {0, 0, 0});  // flags, then ISO-8859-1
        tagFrames.insert(tagFrames.end(), text.begin(), text.end());
    };
    textFrame("TIT2", title);
    textFrame("TPE1", artist);
    std::vector<unsigned char> b;
    if (!tagFrames.empty()) {
        b.insert(b.end(), {'I', 'D', '3', 3, 0, 0});
        const std::uint32_t size = static_cast<std::uint32_t>(tagFrames.size());
        for (int i = 3; i >= 0; --i) b.push_back(static_cast<unsigned char>((size >> (7 * i)) & 0x7F));
        b.insert(b.end(), tagFrames.begin(), tagFrames.end());
    }
    // 128 kbit/s at 44100 Hz: 144 * 128000 / 44100 = 417 bytes a frame; 64 kbit/s at 22050 Hz: 72 * 64000 / 22050
    // = 208 bytes. All-zero side information decodes to silence.
    const bool mpeg1 = rate == 44100;
    for (int f = 0; f < frames; ++f) {
        b.insert(b.end(), {0xFF, static_cast<unsigned char>(mpeg1 ? 0xFB : 0xF3), static_cast<unsigned char>(mpeg1 ? 0x90 : 0x80), 0xC0});
        b.insert(b.end(), (mpeg1 ? 417 : 208) - 4, 0);
    }
    writeBytes(path, b);
}

}  // namespace fixtures
