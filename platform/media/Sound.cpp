#include "platform/media/Sound.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/media/AudioFormat.h"
#include "platform/media/SoundMixer.h"
#include "platform/system/AssetPath.h"
#include "platform/system/Warnings.h"
#include "runtime/ClassInfo.h"

namespace native {
namespace {
// Sounds waiting for their "id3" event (main thread only). A sound leaves the list when it is destroyed. The list
// is never freed so sounds destroyed during program exit can still leave it.
std::vector<Sound*>& pendingId3() {
    static auto* list = new std::vector<Sound*>();
    return *list;
}

// The local path a request names, or nothing (after a warning) for an address that is not a local file.
std::optional<std::string> localPath(const std::string& url) {
    constexpr std::string_view file = "file://";
    std::string path = url;
    if (path.starts_with(file)) {
        path.erase(0, file.size());
        if (path.starts_with("localhost/")) path.erase(0, std::string_view("localhost").size());
    } else if (path.find("://") != std::string::npos) {
        Warnings::emit("Sound: only local files can be played, not \"" + url + "\"");
        return std::nullopt;
    }
    return AssetPath::resolve(path);
}
}  // namespace

Sound::Sound(const std::shared_ptr<URLRequest>& stream, bool forceMusic) : _forceMusic(forceMusic) {
    if (stream) load(stream);
}

Sound::~Sound() { std::erase(pendingId3(), this); }

void Sound::load(const std::shared_ptr<URLRequest>& stream) {
    if (!stream) return;
    _url = stream->url;
    _data = nullptr;
    _id3 = std::make_shared<ID3Info>();
    if (auto path = localPath(_url)) _data = SoundData::load(*path, _forceMusic);
    if (_data && _data->tags()) {
        _id3 = _data->tags();
        if (std::find(pendingId3().begin(), pendingId3().end(), this) == pendingId3().end())
            pendingId3().push_back(this);
    }
}

std::shared_ptr<SoundChannel> Sound::play(double startTime, int loops,
                                          const std::shared_ptr<SoundTransform>& sndTransform) {
    const double startFrame = std::isfinite(startTime) ? std::max(0.0, startTime) * AudioFormat::RATE / 1000 : 0.0;
    const SoundTransform transform = sndTransform ? *sndTransform : SoundTransform();
    auto channel = std::make_shared<SoundChannel>();
    const int voice = SoundMixer::instance().start(_data ? _data->openSource() : nullptr,
                                                   static_cast<std::int64_t>(std::llround(startFrame)), loops,
                                                   transform.leftGain(), transform.rightGain(), channel);
    if (voice < 0) return nullptr;
    channel->_started(voice, sndTransform);
    return channel;
}

double Sound::get_length() const {
    return _data ? static_cast<double>(_data->frames()) * 1000.0 / AudioFormat::RATE : 0.0;
}

void Sound::_dispatchQueuedEvents() {
    // Take hold of every due sound first: a listener may drop the last reference to another one of them.
    std::vector<std::shared_ptr<Sound>> due;
    for (Sound* sound : pendingId3())
        if (auto self = std::static_pointer_cast<Sound>(sound->weak_from_this().lock())) due.push_back(std::move(self));
    pendingId3().clear();
    for (const auto& sound : due) sound->dispatchEvent(std::make_shared<Event>(Event::ID3));
}

void Sound::_dropQueuedEvents() { pendingId3().clear(); }

RT_CLASS(Sound, EventDispatcher, "native.media.Sound") {
    c.method("load", &Sound::load)
        .method("play",
                [](Sound& s, const rt::Args& a) -> rt::Dynamic {
                    return s.play(a.size() > 0 ? a[0].asNumber() : 0.0, a.size() > 1 ? a[1].asInt() : 0,
                                  a.size() > 2 ? a[2].as<SoundTransform>() : nullptr);
                })
        .property("length", &Sound::get_length)
        .property("id3", &Sound::get_id3)
        .property("url", &Sound::get_url);
}

}  // namespace native
