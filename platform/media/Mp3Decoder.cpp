/*
 * Decodes an in-memory MP3 with libmpg123 and resamples it to AudioFormat::RATE through an SDL
 * audio stream. open installs _readBytes and _seekBytes as the library's I/O over the shared
 * bytes, measures the track and creates the converter; open must succeed before seek or read. read
 * drains the converter, refilling it chunk by chunk through _decodeChunk, and ends the track with
 * silence.
 */
#include "platform/media/Mp3Decoder.h"

#include <SDL2/SDL.h>
#include <mpg123.h>

#include <algorithm>
#include <cstring>
#include <optional>

#include "platform/media/AudioFormat.h"

namespace native {
namespace {
constexpr int FRAME_BYTES = AudioFormat::CHANNELS * sizeof(std::int16_t);
constexpr std::size_t CHUNK_SAMPLES = 4096;

void initLibrary() {
    // A function-local static runs mpg123_init only once, on the first open.
    static const bool done = (mpg123_init(), true);
    (void)done;
}

std::optional<std::string> text(const mpg123_string* s) {
    if (!s || !s->p || s->fill == 0) return std::nullopt;
    // strnlen stops at the first NUL within fill, so a terminator counted in fill is dropped.
    std::string t(s->p, strnlen(s->p, s->fill));
    if (t.empty()) return std::nullopt;
    return t;
}

// ID3v1 fields are fixed-width, padded with zeros or spaces.
std::optional<std::string> text(const char* field, std::size_t width) {
    // ID3v1 fields need not end with a NUL, so strnlen bounds the read by the field width.
    std::string t(field, strnlen(field, width));
    while (!t.empty() && t.back() == ' ') t.pop_back();
    if (t.empty()) return std::nullopt;
    return t;
}
}  // namespace

Mp3Decoder::~Mp3Decoder() {
    if (_converter) SDL_FreeAudioStream(_converter);
    if (_handle) mpg123_delete(_handle);
}

ssize_t Mp3Decoder::_readBytes(void* self, void* buffer, std::size_t count) {
    auto* d = static_cast<Mp3Decoder*>(self);
    // At the end of the bytes this returns 0, which libmpg123 takes as end of file.
    const std::size_t n = std::min(count, d->_bytes->size() - d->_offset);
    if (n > 0) std::memcpy(buffer, d->_bytes->data() + d->_offset, n);
    d->_offset += n;
    return static_cast<ssize_t>(n);
}

off_t Mp3Decoder::_seekBytes(void* self, off_t offset, int whence) {
    auto* d = static_cast<Mp3Decoder*>(self);
    const off_t size = static_cast<off_t>(d->_bytes->size());
    off_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<off_t>(d->_offset) : size;
    off_t target = base + offset;
    // A target outside 0..size fails with -1 and leaves _offset unchanged.
    if (target < 0 || target > size) return -1;
    d->_offset = static_cast<std::size_t>(target);
    return target;
}

bool Mp3Decoder::open(Bytes bytes, std::string& error) {
    initLibrary();
    _bytes = std::move(bytes);
    _offset = 0;
    int err = MPG123_OK;
    _handle = mpg123_new(nullptr, &err);
    if (!_handle) {
        error = mpg123_plain_strerror(err);
        return false;
    }
    // FORCE_STEREO decodes mono as two channels, matching the converter's stereo input.
    mpg123_param(_handle, MPG123_ADD_FLAGS, MPG123_FORCE_STEREO | MPG123_QUIET, 0);
    // Any rate the file has, always as stereo 16-bit: the rate is converted afterwards by SDL.
    mpg123_format_none(_handle);
    const long* rates = nullptr;
    std::size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (std::size_t i = 0; i < rateCount; ++i) mpg123_format(_handle, rates[i], MPG123_STEREO, MPG123_ENC_SIGNED_16);

    int channels = 0, encoding = 0;
    // mpg123_scan reads the whole file so that mpg123_length gives an exact sample count.
    if (mpg123_replace_reader_handle(_handle, &Mp3Decoder::_readBytes, &Mp3Decoder::_seekBytes, nullptr) != MPG123_OK ||
        mpg123_open_handle(_handle, this) != MPG123_OK || mpg123_scan(_handle) != MPG123_OK ||
        mpg123_getformat(_handle, &_rate, &channels, &encoding) != MPG123_OK) {
        error = mpg123_strerror(_handle);
        return false;
    }
    const off_t samples = mpg123_length(_handle);
    if (samples <= 0 || _rate <= 0) {
        error = "no MPEG audio frames";
        return false;
    }
    // Rounds to the nearest output frame: 22050 samples at 22050 Hz give (22050×44100+11025)/22050
    // = 44100.
    _length = (static_cast<std::int64_t>(samples) * AudioFormat::RATE + _rate / 2) / _rate;
    _converter = SDL_NewAudioStream(AUDIO_S16SYS, AudioFormat::CHANNELS, static_cast<int>(_rate), AUDIO_S16SYS,
                                    AudioFormat::CHANNELS, AudioFormat::RATE);
    if (!_converter) {
        error = SDL_GetError();
        return false;
    }
    _chunk.resize(CHUNK_SAMPLES);
    seek(0);
    return true;
}

std::shared_ptr<ID3Info> Mp3Decoder::tags() const {
    if (!_handle || !(mpg123_meta_check(_handle) & MPG123_ID3)) return nullptr;
    mpg123_id3v1* v1 = nullptr;
    mpg123_id3v2* v2 = nullptr;
    if (mpg123_id3(_handle, &v1, &v2) != MPG123_OK) return nullptr;
    auto info = std::make_shared<ID3Info>();
    if (v1) {
        info->songName = text(v1->title, sizeof v1->title);
        info->artist = text(v1->artist, sizeof v1->artist);
        info->album = text(v1->album, sizeof v1->album);
        info->year = text(v1->year, sizeof v1->year);
        info->comment = text(v1->comment, sizeof v1->comment);
    }
    // ID3v2 is the richer tag: where both name a field, it wins.
    if (v2) {
        auto prefer = [](std::optional<std::string>& field, std::optional<std::string> value) {
            if (value) field = std::move(value);
        };
        prefer(info->songName, text(v2->title));
        prefer(info->artist, text(v2->artist));
        prefer(info->album, text(v2->album));
        prefer(info->year, text(v2->year));
        prefer(info->comment, text(v2->comment));
        prefer(info->genre, text(v2->genre));
        // The track number has no field in mpg123_id3v2, so it is looked up among the text frames
        // by the ID3v2 id TRCK.
        for (std::size_t i = 0; i < v2->texts; ++i)
            if (std::memcmp(v2->text[i].id, "TRCK", 4) == 0) prefer(info->track, text(&v2->text[i].text));
    }
    return info->empty() ? nullptr : info;
}

void Mp3Decoder::seek(std::int64_t frame) {
    // Maps the clamped frame to the file's rate: frame 44100 in a 22050 Hz file seeks to sample
    // 22050.
    _position = std::clamp<std::int64_t>(frame, 0, _length);
    mpg123_seek(_handle, static_cast<off_t>(_position * _rate / AudioFormat::RATE), SEEK_SET);
    // Old resampled audio is dropped, and both flags reset so decoding and the final flush can run
    // again.
    SDL_AudioStreamClear(_converter);
    _decoderDone = false;
    _flushed = false;
}

bool Mp3Decoder::_decodeChunk() {
    if (_decoderDone) return false;
    std::size_t done = 0;
    const int result = mpg123_read(_handle, _chunk.data(), _chunk.size() * sizeof(std::int16_t), &done);
    if (done > 0) SDL_AudioStreamPut(_converter, _chunk.data(), static_cast<int>(done));
    // Any other result, including MPG123_DONE, ends decoding; an empty read ends it too unless
    // only a format change was reported.
    if (result != MPG123_OK && result != MPG123_NEW_FORMAT) _decoderDone = true;
    if (done == 0 && result != MPG123_NEW_FORMAT) _decoderDone = true;
    return done > 0;
}

int Mp3Decoder::read(std::int16_t* out, int frames) {
    // Capped by what remains: length 1000, position 900 and frames 256 give want 100.
    const int want = static_cast<int>(std::clamp<std::int64_t>(_length - _position, 0, frames));
    const int wantBytes = want * FRAME_BYTES;
    int got = 0;
    while (got < wantBytes) {
        const int n = SDL_AudioStreamGet(_converter, reinterpret_cast<char*>(out) + got, wantBytes - got);
        if (n < 0) break;
        got += n;
        if (got >= wantBytes) break;
        if (_decodeChunk()) continue;
        // A chunk that gave no bytes without ending decoding (a format change) is simply retried.
        if (!_decoderDone) continue;
        if (_flushed) break;
        // SDL's resampler holds its last input frames back even through a flush: push silence after the track.
        std::fill(_chunk.begin(), _chunk.end(), std::int16_t{0});
        // A quarter second at the file's rate: 44100 Hz gives 11025 × 2 = 22050 samples, put in
        // pieces of at most 4096 samples.
        for (long left = _rate / 4 * AudioFormat::CHANNELS; left > 0; left -= static_cast<long>(_chunk.size()))
            SDL_AudioStreamPut(_converter, _chunk.data(),
                               static_cast<int>(std::min<long>(left, static_cast<long>(_chunk.size())) * 2));
        SDL_AudioStreamFlush(_converter);
        // Only one flush per seek; once the flushed converter is empty the loop ends and the rest
        // is zero-filled.
        _flushed = true;
    }
    // The measured length is what plays: a short decode (rounding, a damaged frame) is padded with silence.
    if (got < wantBytes) std::memset(reinterpret_cast<char*>(out) + got, 0, static_cast<std::size_t>(wantBytes - got));
    // Advances by want even when padded, so the position reaches the measured length exactly.
    _position += want;
    return want;
}

}  // namespace native
