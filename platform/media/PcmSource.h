#pragma once
#include <memory>

#include "platform/media/PcmData.h"
#include "platform/media/SoundSource.h"

namespace native {

// Reads a decoded sound shared by every voice that plays it.
class PcmSource : public SoundSource {
public:
    explicit PcmSource(std::shared_ptr<const PcmData> data) : _data(std::move(data)) {}

    std::int64_t length() const override { return _data->frames(); }
    void seek(std::int64_t frame) override;
    int read(std::int16_t* out, int frames) override;

private:
    std::shared_ptr<const PcmData> _data;
    std::int64_t _position = 0;
};

}  // namespace native
