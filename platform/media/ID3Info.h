#pragma once
#include <memory>
#include <optional>
#include <string>

#include "runtime/Object.h"

namespace native {

// The text tags of an MP3 file; a tag the file does not carry stays missing.
class ID3Info : public rt::Object {
public:
    std::optional<std::string> songName;
    std::optional<std::string> artist;
    std::optional<std::string> album;
    std::optional<std::string> year;
    std::optional<std::string> comment;
    std::optional<std::string> genre;
    std::optional<std::string> track;

    bool empty() const { return !songName && !artist && !album && !year && !comment && !genre && !track; }
};

using ID3InfoPtr = std::shared_ptr<ID3Info>;

}  // namespace native
