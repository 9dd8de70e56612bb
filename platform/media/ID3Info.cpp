/*
 * Registers ID3Info with the runtime as native.media.ID3Info, exposing each of its seven optional
 * tag strings as a field.
 */
#include "platform/media/ID3Info.h"

#include "runtime/ClassInfo.h"

namespace native {

RT_CLASS(ID3Info, void, "native.media.ID3Info") {
    c.field("songName", &ID3Info::songName)
        .field("artist", &ID3Info::artist)
        .field("album", &ID3Info::album)
        .field("year", &ID3Info::year)
        .field("comment", &ID3Info::comment)
        .field("genre", &ID3Info::genre)
        .field("track", &ID3Info::track);
}

}  // namespace native
