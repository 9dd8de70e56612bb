#pragma once
#include <memory>
#include <string>

#include "platform/events/EventDispatcher.h"
#include "platform/media/ID3Info.h"
#include "platform/media/SoundChannel.h"
#include "platform/media/SoundData.h"
#include "platform/media/SoundTransform.h"
#include "platform/net/URLRequest.h"

namespace native {

// A sound loaded from a WAV or MP3 file. Loading happens at once, in the constructor or in load(); the "id3" event
// of an MP3 that carries tags follows in the next frame's sound phase, so listeners added after loading hear it.
// A music sound (forceMusic) keeps an MP3 compressed and decodes it as it plays. A file that cannot be read or
// decoded gives one warning and a sound whose plays are silent and end at once.
class Sound : public EventDispatcher {
public:
    explicit Sound(const std::shared_ptr<URLRequest>& stream = nullptr, bool forceMusic = false);
    ~Sound() override;

    void load(const std::shared_ptr<URLRequest>& stream);
    // Plays from startTime (ms) for max(1, loops) passes, each from startTime. Null when every channel is busy.
    std::shared_ptr<SoundChannel> play(double startTime = 0, int loops = 0,
                                       const std::shared_ptr<SoundTransform>& sndTransform = nullptr);

    double get_length() const;              // milliseconds; 0 for a sound that did not load
    std::shared_ptr<ID3Info> get_id3() const { return _id3; }  // empty until tags are read
    const std::string& get_url() const { return _url; }
    bool forceMusic() const { return _forceMusic; }

    // The frame's sound phase: "id3" for the sounds whose tags were read since the last one.
    static void _dispatchQueuedEvents();
    static void _dropQueuedEvents();

private:
    std::string _url;
    bool _forceMusic;
    std::shared_ptr<const SoundData> _data;
    std::shared_ptr<ID3Info> _id3 = std::make_shared<ID3Info>();
};

using SoundPtr = std::shared_ptr<Sound>;

}  // namespace native
