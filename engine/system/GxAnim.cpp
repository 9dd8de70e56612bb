/*
 * Holds one animation's frame list and per-frame delay, exposed to reflection.
 */
#include "engine/system/GxAnim.h"

#include "runtime/ClassInfo.h"

RT_CLASS(GxAnim, void, "engine.system.GxAnim") {
    c.field("name", &GxAnim::name)
        .field("delay", &GxAnim::delay)
        .field("frames", &GxAnim::frames)
        .field("looped", &GxAnim::looped)
        .method("destroy", &GxAnim::destroy);
}

GxAnim::GxAnim(const std::string& Name, const std::vector<int>& Frames, double FrameRate, bool Looped)
    : name(Name), delay(FrameRate > 0 ? 1.0 / FrameRate : 0), frames(Frames), looped(Looped) {}

// Swapping with an empty vector also releases the list's storage.
void GxAnim::destroy() { std::vector<int>().swap(frames); }
