#pragma once
#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/media/ID3Info.h"
#include "platform/media/SoundSource.h"

struct mpg123_handle_struct;
struct _SDL_AudioStream;

namespace native {

// Decodes MPEG audio (MP3) held in memory through libmpg123, converting it to the mixer's format as it goes; reads
// the file's ID3 tags. Used to decode a sound effect whole and, for music, as the voice's own streaming source.
class Mp3Decoder : public SoundSource {
public:
    using Bytes = std::shared_ptr<const std::vector<unsigned char>>;

    Mp3Decoder() = default;
    ~Mp3Decoder() override;
    Mp3Decoder(const Mp3Decoder&) = delete;
    Mp3Decoder& operator=(const Mp3Decoder&) = delete;

    // Opens the bytes and measures the track; false, with the reason in `error`, when they hold no MPEG audio.
    bool open(Bytes bytes, std::string& error);
    // The file's ID3 tags; null when it has none.
    std::shared_ptr<ID3Info> tags() const;

    std::int64_t length() const override { return _length; }
    void seek(std::int64_t frame) override;
    int read(std::int16_t* out, int frames) override;

private:
    // One chunk of native-rate samples into the converter; false at the end of the track or on a decoding error.
    bool _decodeChunk();
    static ssize_t _readBytes(void* self, void* buffer, std::size_t count);
    static off_t _seekBytes(void* self, off_t offset, int whence);

    Bytes _bytes;
    std::size_t _offset = 0;
    mpg123_handle_struct* _handle = nullptr;
    long _rate = 0;                              // the file's own rate
    std::int64_t _length = 0;                    // in frames at AudioFormat::RATE
    std::int64_t _position = 0;
    bool _decoderDone = false;
    bool _flushed = false;
    _SDL_AudioStream* _converter = nullptr;      // rate conversion when the file's rate differs
    std::vector<std::int16_t> _chunk;
};

}  // namespace native
