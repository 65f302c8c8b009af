// A video file written through FFmpeg's libraries: a lossless master (Matroska: FFV1 in bgr0, FLAC
// of 16-bit samples) or a delivery file for video sites (MP4: H.264 in yuv420p, AAC, the index in
// front). Frames are 60 per second; the frame is scaled onto the video's size as the desktop shows
// it. Everything goes to a temporary file beside the final one, every write and the close checked,
// and only a complete file is renamed to the final name.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

enum class VideoKind { Master, Delivery };

// The kind a file name asks for by its extension (.mkv, .mp4); false for any other.
bool videoKindFor(const std::string& path, VideoKind* kind);

struct VideoLayout {
    int width = 0, height = 0;  // the video's size
    int scale = 0;              // a whole scale of the frame, or 0: fitted, letterboxed
};

class VideoFile {
public:
    VideoFile();
    ~VideoFile();  // a file not finished is removed
    VideoFile(const VideoFile&) = delete;
    VideoFile& operator=(const VideoFile&) = delete;

    // Opens the encoders and the temporary file. `threads` is how many the encoders may use.
    bool open(const std::string& path, VideoKind kind, const VideoLayout& layout, int frameWidth, int frameHeight,
              int threads);
    // One video frame (the frame's pixels, 0x00RRGGBB) and its sound (interleaved stereo 16-bit).
    bool write(const uint32_t* frame, const int16_t* samples, int sampleFrames);
    // Flushes the encoders, writes the index, closes and renames; false (the file removed) on failure.
    bool finish();
    // The last failure, naming the file.
    const std::string& error() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
