// The named frame animations of a sprite and the frame choice of a baked rotation.
#include <cmath>

#include "engine/GxG.h"
#include "engine/GxSprite.h"
#include "engine/system/GxAnim.h"
#include "runtime/Numbers.h"

namespace {

// The frame index at a position of the animation's list; 0 outside it (an empty or destroyed list).
int frameAt(const GxAnim& Anim, int Position) {
    return Position >= 0 && Position < static_cast<int>(Anim.frames.size())
               ? Anim.frames[static_cast<std::size_t>(Position)]
               : 0;
}

}  // namespace

void GxSprite::addAnimation(const std::string& Name, const std::vector<int>& Frames, double FrameRate, bool Looped) {
    _animations[Name] = std::make_shared<GxAnim>(Name, Frames, FrameRate, Looped);
}

void GxSprite::addAnimationCallback(std::function<void(const std::optional<std::string>&, int, int)> AnimationCallback) {
    _callback = std::move(AnimationCallback);
}

void GxSprite::play(const std::string& Name, bool Force) {
    // Playing the current animation again continues it; only a finished one-shot starts over.
    const bool restart =
        Force || !_curAnim || Name != _curAnim->name || (!_curAnim->looped && finished);
    if (restart) {
        _curFrame = 0;
        _curIndex = 0;
        _frameID = frameIdOf(_curIndex);
        _frameTimer = 0;

        const auto found = _animations.find(Name);
        if (found == _animations.end() || !found->second) {
            GxG::log(rt::Dynamic("WARNING: No animation called \"" + Name + "\""));
            return;
        }
        _curAnim = found->second;
        finished = _curAnim->delay <= 0;
        _curIndex = frameAt(*_curAnim, _curFrame);
        _frameID = frameIdOf(_curIndex);
        dirty = true;
    }
    paused = false;
}

std::shared_ptr<GxAnim> GxSprite::getAnimation(const std::string& Name) {
    const auto found = _animations.find(Name);
    return found != _animations.end() ? found->second : nullptr;
}

std::optional<std::string> GxSprite::get_curAnim() {
    if (_curAnim && !finished) return _curAnim->name;
    return std::nullopt;
}

std::string GxSprite::set_curAnim(const std::string& AnimName) {
    play(AnimName);
    return AnimName;
}

void GxSprite::randomFrame() {
    _curAnim = nullptr;
    // The first row only, counted without the spacing column between frames.
    _curIndex = rt::toInt(GxG::random() * (_pixels->get_width() / static_cast<double>(frameWidth)));
    _frameID = frameIdOf(_curIndex);
    dirty = true;
}

void GxSprite::updateAnimation() {
    if (bakedRotation > 0) {
        // The pre-rotated frame nearest to the angle, taken in 0..359.
        const int oldIndex = _curIndex;
        double angleHelper = std::floor(std::fmod(_additionalAngle + angle, 360.0));
        if (angleHelper < 0) angleHelper += 360;
        _curIndex = rt::toInt(std::floor(angleHelper / bakedRotation + 0.5));
        _frameID = frameIdOf(_curIndex);
        if (oldIndex != _curIndex) dirty = true;
    } else if (_curAnim && _curAnim->delay > 0 && (_curAnim->looped || !finished) && !paused) {
        _frameTimer += GxG::elapsed;
        // A long step can pass several frames; the callback then sees only the last.
        while (_frameTimer > _curAnim->delay) {
            _frameTimer -= _curAnim->delay;
            if (_curFrame == static_cast<int>(_curAnim->frames.size()) - 1) {
                if (_curAnim->looped) _curFrame = 0;
                finished = true;
            } else {
                _curFrame++;
            }
            _curIndex = frameAt(*_curAnim, _curFrame);
            _frameID = frameIdOf(_curIndex);
            dirty = true;
        }
    }

    if (dirty) calcFrame();
}

std::optional<std::string> GxSprite::playingAnimationName() const {
    if (_curAnim) return _curAnim->name;
    return std::nullopt;
}

void GxSprite::destroyAnimations() {
    for (const auto& [name, anim] : _animations)
        if (anim) anim->destroy();
}
