/*
 * Replays the program's player calls on a sample clock and hands out the mixed sound one video
 * frame at a time. now_ is the position of the first sample in mix_, and each lane's at is how far
 * its player has been rendered, which a fade out may push beyond the current frame. A call takes
 * effect at the start of the next frame taken.
 */
#include "video_sound.h"

#include <algorithm>

#include "platform/players.h"

using namespace korvane::platform;

template <typename Mixer>
void VideoSound::render(Mixer& mixer, Lane& lane, int64_t until) {
    lane.at = std::max(lane.at, now_);
    if (until <= lane.at) return;
    int frames = static_cast<int>(until - lane.at);
    chunk_.resize(static_cast<size_t>(frames) * OUTPUT_CHANNELS);
    mixer.render(chunk_.data(), frames);
    // With now_ at 8000, the lane at 8200 and until at 8800, 600 sample frames are added from
    // position 200 on. Adding keeps what the other lane has already put there.
    size_t offset = static_cast<size_t>(lane.at - now_) * OUTPUT_CHANNELS;
    if (mix_.size() < offset + chunk_.size()) mix_.resize(offset + chunk_.size(), 0);
    for (size_t i = 0; i < chunk_.size(); ++i) mix_[offset + i] += chunk_[i];
    lane.at = until;
}

template <typename Mixer>
void VideoSound::stop(Mixer& mixer, Lane& lane, int fadeOutMs) {
    if (!lane.running) return;
    // The fade goes on from the gain reached, so a stop during the fade in is silent sooner; the
    // output renders until the fade is silent, as the program's stop waits for it.
    mixer.fade().fadeOut(framesOf(fadeOutMs));
    // Gives up after four fade lengths. The lane moves on with the fade, so a tune started next
    // begins after it.
    for (int i = 0; i < 4 && !mixer.fade().silent(); ++i) render(mixer, lane, std::max(lane.at, now_) + framesOf(fadeOutMs));
    mixer.unload();
    lane.running = false;
}

void VideoSound::playerCall(const FakePlayerCall& call) {
    using Kind = FakePlayerCall::Kind;
    switch (call.kind) {
    case Kind::PlayModule:
        stop(module_, moduleLane_, MODULE_FADE_OUT_MS);
        // The old module is stopped even if the new one is not started.
        if (call.image && call.size != 0 && call.argument == 1 && module_.load(call.image, call.size)) {
            moduleLane_.running = true;
            moduleLane_.at = std::max(moduleLane_.at, now_);
        }
        break;
    case Kind::StartSidTune:
        stop(sid_, sidLane_, SID_FADE_OUT_MS);
        // Opened paused: it sounds from the resume on.
        sidLoaded_ = call.image && call.size != 0 && sid_.load(call.image, call.size, call.argument);
        break;
    case Kind::ResumeSidTune:
        if (sidLoaded_ && !sidLane_.running) {
            sidLane_.running = true;
            sidLane_.at = std::max(sidLane_.at, now_);
        }
        break;
    case Kind::StopSidTune:
        if (sidLane_.running) stop(sid_, sidLane_, SID_FADE_OUT_MS);
        else sid_.unload();
        sidLoaded_ = false;
        break;
    }
}

void VideoSound::takeFrame(int16_t* out) {
    const int64_t end = now_ + SAMPLES_PER_FRAME;
    if (moduleLane_.running) render(module_, moduleLane_, end);
    if (sidLane_.running) render(sid_, sidLane_, end);
    const size_t count = static_cast<size_t>(SAMPLES_PER_FRAME) * OUTPUT_CHANNELS;
    if (mix_.size() < count) mix_.resize(count, 0);
    // Two loud players can exceed 16 bits: 30000 + 10000 is held at 32767.
    for (size_t i = 0; i < count; ++i) out[i] = static_cast<int16_t>(std::clamp(mix_[i], -32768, 32767));
    // Sound rendered ahead moves to the front, matching the new now_.
    mix_.erase(mix_.begin(), mix_.begin() + static_cast<ptrdiff_t>(count));
    now_ = end;
}
