/*
 * Turns composed frames and their sound into a finished video file, dividing the work between the
 * caller's thread and one encoding thread. open() sets up both encoders, the container and a
 * temporary file, then starts the thread. Each write() converts a frame into a picture and queues
 * it; the thread encodes pictures and sound in queue order and muxes the packets. finish() lets
 * the queue run empty, joins the thread, flushes audio and then video, and renames the temporary
 * file. One object makes one file: open(), then write() from a single thread, then finish().
 */
#include "video_file.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/fade_curve.h"
#include "platform/frame_scaler.h"

using namespace korvane::platform;

namespace {

constexpr int VIDEO_RATE = 60;
// Frames waiting for the encoding thread at most.
constexpr size_t QUEUE_LENGTH = 6;
// The master's slices are fixed, so its bytes do not depend on how many threads encode it.
constexpr int MASTER_SLICES = 4;
// The delivery file: a quality a video site re-encodes from without visible loss, a key frame
// every two seconds, and AAC at a rate that keeps the modules' highs.
constexpr const char* DELIVERY_PRESET = "veryfast";
constexpr const char* DELIVERY_CRF = "16";
constexpr int DELIVERY_KEY_INTERVAL = 2 * VIDEO_RATE;
constexpr int64_t DELIVERY_AUDIO_BITS = 256000;

std::string avError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// The length is compared first because s.size() - n would wrap around for a string shorter than
// the tail. The match is case-sensitive, so "clip.MKV" does not end with ".mkv".
bool endsWith(const std::string& s, const char* tail) {
    size_t n = std::strlen(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

}  // namespace

// On false *kind is left as it was, so a caller must look at the result before using it.
bool videoKindFor(const std::string& path, VideoKind* kind) {
    if (endsWith(path, ".mkv")) {
        *kind = VideoKind::Master;
        return true;
    }
    if (endsWith(path, ".mp4")) {
        *kind = VideoKind::Delivery;
        return true;
    }
    return false;
}

// Between open() and the join in stopWorker(), the encoders, packet, sound, pending and the two
// pts counters are used by the encoding thread alone, while scaler, scaled and toYuv are used by
// the thread that calls write(). That split is why neither group needs the lock.
struct VideoFile::Impl {
    std::string path, temporary, error;
    VideoKind kind = VideoKind::Master;
    int frameWidth = 0, frameHeight = 0;
    VideoLayout layout;
    int targetX = 0, targetY = 0, targetW = 0, targetH = 0;
    bool passThrough = false;  // the frame is the video's picture as it is

    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    AVStream* videoStream = nullptr;
    AVStream* audioStream = nullptr;
    AVFrame* sound = nullptr;       // one audio encoder frame
    AVPacket* packet = nullptr;
    SwsContext* toYuv = nullptr;
    SharpScaler scaler;
    std::vector<uint32_t> scaled;   // the delivery file's scaled frame, before its colour conversion
    std::vector<int16_t> pending;   // interleaved samples not yet in an encoder frame
    // The next timestamps, in video frames and in samples per channel. They advance by what was
    // handed to the encoder, not by a clock, so picture and sound stay together only if each
    // write() brings the sound of its own frame.
    int64_t videoPts = 0, audioPts = 0;
    bool opened = false, finished = false;

    // The caller converts each frame into a picture of the video's format; the encoding thread
    // takes the pictures in order from the queue while the caller composes the next frames. A
    // failure there stops it and is reported by the next write.
    struct Job {
        // A plain pointer: moving a Job copies it and leaves the address in the old one, which
        // therefore has to be dropped at once, as the pop and erase after each move do.
        AVFrame* picture = nullptr;  // the video's size and pixel format, bars drawn once
        std::vector<int16_t> samples;
    };
    std::thread worker;
    // Guards queue, spare, closing and workerFailed. The one condition variable serves both
    // directions, a job for the thread and room for the caller, hence notify_all throughout.
    std::mutex lock;
    std::condition_variable changed;
    std::vector<Job> queue, spare;
    bool closing = false, workerFailed = false;

    // The thread is joined first because it uses everything released below. The output is closed
    // before the format context goes, since avformat_free_context does not close it; that call
    // also frees the two streams. The temporary file is deleted unless finish() got as far as the
    // rename.
    ~Impl() {
        stopWorker();
        if (format && format->pb) avio_closep(&format->pb);
        if (!finished && !temporary.empty()) std::remove(temporary.c_str());
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        for (Job& job : queue) av_frame_free(&job.picture);
        for (Job& job : spare) av_frame_free(&job.picture);
        av_frame_free(&sound);
        av_packet_free(&packet);
        sws_freeContext(toYuv);
        if (format) avformat_free_context(format);
    }

    // Returns false so that a caller can store the message and leave in one statement. A later
    // failure replaces the earlier text.
    bool fail(const std::string& what) {
        error = path + ": " + what;
        return false;
    }
    bool failAv(const std::string& what, int code) { return fail(what + ": " + avError(code)); }

    bool openVideo(int threads);
    bool openAudio();
    bool makeTemporary();
    bool drain(AVCodecContext* codec, AVStream* stream);
    bool sendAudio(bool flushAll);
    AVFrame* newPicture();
    bool convert(const uint32_t* frame, AVFrame* picture);
    bool encode(Job& job);
    void work();
    // Setting closing does not drop queued jobs: work() leaves only when the queue is empty too. A
    // second call is harmless, as a joined thread is no longer joinable, so finish() and the
    // destructor may both call it. The flag is set under the lock so that the thread cannot miss
    // it between testing its condition and going to sleep.
    void stopWorker() {
        {
            std::lock_guard<std::mutex> hold(lock);
            closing = true;
        }
        changed.notify_all();
        if (worker.joinable()) worker.join();
    }
};

namespace {

// The frame's place in a video of the given size: centred, its aspect kept, as the desktop fits it
// to a screen.
void fitFrame(int frameW, int frameH, int outW, int outH, int* x, int* y, int* w, int* h) {
    // The smaller ratio makes both sides fit. A 640 x 400 frame in 1920 x 1080 has ratios 3 and
    // 2.7, so it becomes 1728 x 1080 at x = 96, y = 0. The lower bound of 1 keeps a very thin
    // frame from vanishing in the rounding.
    double scale = std::min(static_cast<double>(outW) / frameW, static_cast<double>(outH) / frameH);
    *w = std::max(1, static_cast<int>(std::lround(frameW * scale)));
    *h = std::max(1, static_cast<int>(std::lround(frameH * scale)));
    *x = (outW - *w) / 2;
    *y = (outH - *h) / 2;
}

}  // namespace

bool VideoFile::Impl::makeTemporary() {
    std::filesystem::path final(path);
    std::filesystem::path folder = final.parent_path();
    // The temporary file lies in the final file's folder so that the rename stays within one file
    // system. "out/clip.mkv" gives "out/.clip.mkv.part-XXXXXX", and a bare name stays relative to
    // the current folder.
    std::string pattern = (folder.empty() ? std::string() : folder.string() + "/") + "." + final.filename().string() +
                          ".part-XXXXXX";
    // mkstemp overwrites the six X in place, so it needs a writable, zero-terminated buffer.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = mkstemp(name.data());
    if (fd < 0) return fail(std::string("cannot write: ") + std::strerror(errno));
    // Recorded before the mode is set, so that the destructor removes the file if one of the next
    // steps fails.
    temporary = name.data();
    // As a file made by open(2) would be: what the umask allows of rw-rw-rw-.
    mode_t mask = umask(0);
    umask(mask);
    bool modeSet = fchmod(fd, 0666 & ~mask) == 0;
    // Closed even if the mode could not be set. The descriptor is not needed further: open() opens
    // the file again by name.
    bool closed = close(fd) == 0;
    if (!modeSet || !closed) return fail(std::string("cannot write: ") + std::strerror(errno));
    return true;
}

bool VideoFile::Impl::openVideo(int threads) {
    const bool master = kind == VideoKind::Master;
    const AVCodec* codec = master ? avcodec_find_encoder(AV_CODEC_ID_FFV1) : avcodec_find_encoder_by_name("libx264");
    if (!codec) return fail(master ? "this FFmpeg has no FFV1 encoder" : "this FFmpeg has no libx264 encoder");
    video = avcodec_alloc_context3(codec);
    video->width = layout.width;
    video->height = layout.height;
    video->time_base = AVRational{1, VIDEO_RATE};
    video->framerate = AVRational{VIDEO_RATE, 1};
    video->sample_aspect_ratio = AVRational{1, 1};
    video->thread_count = std::max(1, threads);
    // MP4 and Matroska keep the codec's headers once in the container, not in the packets. The
    // flag has to be set before avcodec_open2, which then produces the extradata that
    // avcodec_parameters_from_context copies into the stream.
    if (format->oformat->flags & AVFMT_GLOBALHEADER) video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVDictionary* options = nullptr;
    if (master) {
        video->pix_fmt = AV_PIX_FMT_BGR0;
        video->flags |= AV_CODEC_FLAG_BITEXACT;
        video->level = 3;
        video->gop_size = 1;  // every frame a key frame: any frame decodes on its own
        av_dict_set_int(&options, "slices", MASTER_SLICES, 0);
        av_dict_set_int(&options, "slicecrc", 1, 0);
    } else {
        video->pix_fmt = AV_PIX_FMT_YUV420P;
        video->gop_size = DELIVERY_KEY_INTERVAL;
        // These four only label the stream. The conversion set up below has to produce the same
        // matrix and range, or players show shifted colours.
        video->color_range = AVCOL_RANGE_MPEG;
        video->colorspace = AVCOL_SPC_BT709;
        video->color_primaries = AVCOL_PRI_BT709;
        video->color_trc = AVCOL_TRC_BT709;
        av_dict_set(&options, "preset", DELIVERY_PRESET, 0);
        av_dict_set(&options, "crf", DELIVERY_CRF, 0);
        av_dict_set(&options, "profile", "high", 0);
    }
    int status = avcodec_open2(video, codec, &options);
    // avcodec_open2 leaves the options it did not recognise in the dictionary, so it is freed on
    // success and failure alike.
    av_dict_free(&options);
    if (status < 0) return failAv("cannot open the video encoder", status);
    videoStream = avformat_new_stream(format, nullptr);
    videoStream->time_base = video->time_base;
    videoStream->avg_frame_rate = video->framerate;
    videoStream->sample_aspect_ratio = video->sample_aspect_ratio;
    status = avcodec_parameters_from_context(videoStream->codecpar, video);
    if (status < 0) return failAv("cannot set up the video stream", status);

    if (!master) {
        // Only the frame's rectangle is converted; the bars around it are drawn once.
        toYuv = sws_getContext(targetW, targetH, AV_PIX_FMT_BGR0, targetW, targetH, AV_PIX_FMT_YUV420P, SWS_BILINEAR,
                               nullptr, nullptr, nullptr);
        if (!toYuv) return fail("cannot set up the colour conversion");
        // BT.709 with the limited range, as the stream's tags say.
        const int* coefficients = sws_getCoefficients(SWS_CS_ITU709);
        // The 1 marks the RGB source as full range and the 0 after the second table the YUV result
        // as limited. Brightness is unchanged at 0; contrast and saturation are 1.0 in 16.16 fixed
        // point, that is 1 << 16.
        sws_setColorspaceDetails(toYuv, coefficients, 1, coefficients, 0, 0, 1 << 16, 1 << 16);
    }
    return true;
}

bool VideoFile::Impl::openAudio() {
    const bool master = kind == VideoKind::Master;
    const AVCodec* codec = avcodec_find_encoder(master ? AV_CODEC_ID_FLAC : AV_CODEC_ID_AAC);
    if (!codec) return fail(master ? "this FFmpeg has no FLAC encoder" : "this FFmpeg has no AAC encoder");
    audio = avcodec_alloc_context3(codec);
    audio->sample_rate = OUTPUT_RATE;
    audio->time_base = AVRational{1, OUTPUT_RATE};
    av_channel_layout_default(&audio->ch_layout, OUTPUT_CHANNELS);
    // FLAC takes the 16-bit samples as they are, interleaved; the AAC encoder wants floats with
    // one plane per channel. sendAudio() chooses its copy loop by this format.
    audio->sample_fmt = master ? AV_SAMPLE_FMT_S16 : AV_SAMPLE_FMT_FLTP;
    if (master)
        audio->flags |= AV_CODEC_FLAG_BITEXACT;
    else
        audio->bit_rate = DELIVERY_AUDIO_BITS;
    if (format->oformat->flags & AVFMT_GLOBALHEADER) audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    int status = avcodec_open2(audio, codec, nullptr);
    if (status < 0) return failAv("cannot open the audio encoder", status);
    audioStream = avformat_new_stream(format, nullptr);
    audioStream->time_base = audio->time_base;
    status = avcodec_parameters_from_context(audioStream->codecpar, audio);
    if (status < 0) return failAv("cannot set up the audio stream", status);
    sound = av_frame_alloc();
    sound->format = audio->sample_fmt;
    // The encoder sets frame_size when it is opened, so the buffer can only be sized after
    // avcodec_open2.
    sound->nb_samples = audio->frame_size;
    sound->sample_rate = OUTPUT_RATE;
    av_channel_layout_copy(&sound->ch_layout, &audio->ch_layout);
    status = av_frame_get_buffer(sound, 0);
    if (status < 0) return failAv("out of memory", status);
    return true;
}

// Writes every packet the encoder has ready.
bool VideoFile::Impl::drain(AVCodecContext* codec, AVStream* stream) {
    for (;;) {
        int status = avcodec_receive_packet(codec, packet);
        // EAGAIN means that the encoder wants more input, EOF that it has been flushed to its end.
        // Both just end this round, so the same loop serves normal writing and finish().
        if (status == AVERROR(EAGAIN) || status == AVERROR_EOF) return true;
        if (status < 0) return failAv("cannot encode", status);
        // The muxer may choose its own time base when the header is written. With a stream base of
        // 1/1000, picture 3 at 1/60 becomes 50.
        av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
        packet->stream_index = stream->index;
        status = av_interleaved_write_frame(format, packet);  // takes the packet's data
        if (status < 0) return failAv("cannot write", status);
        // Output is buffered, so a failed disk write may show only in the output context's error
        // field and not in the status above.
        if (format->pb->error < 0) return failAv("cannot write", format->pb->error);
    }
}

// Hands the encoder every whole frame of the pending samples; with flushAll also the rest.
bool VideoFile::Impl::sendAudio(bool flushAll) {
    const int size = audio->frame_size;
    // Counts single int16 values, not sample frames. With an encoder frame of 1024, 2500 pending
    // sample frames give two full frames and leave 452, which wait for the next call or, with
    // flushAll, go out as a short last frame. write() adds whole sample frames only, so a
    // remainder is never a fraction of one.
    size_t used = 0;
    while (pending.size() - used >= static_cast<size_t>(size) * OUTPUT_CHANNELS ||
           (flushAll && pending.size() > used)) {
        int count = static_cast<int>(std::min<size_t>(size, (pending.size() - used) / OUTPUT_CHANNELS));
        // The encoder may still hold a reference to the samples sent last, and writing over them
        // would change sound not yet encoded.
        int status = av_frame_make_writable(sound);
        if (status < 0) return failAv("out of memory", status);
        sound->nb_samples = count;
        const int16_t* from = pending.data() + used;
        if (audio->sample_fmt == AV_SAMPLE_FMT_S16) {
            std::memcpy(sound->data[0], from, static_cast<size_t>(count) * OUTPUT_CHANNELS * sizeof(int16_t));
        } else {
            for (int c = 0; c < OUTPUT_CHANNELS; ++c) {
                float* plane = reinterpret_cast<float*>(sound->data[c]);
                // Maps -32768 to -1.0 and 32767 to just under 1.0.
                for (int i = 0; i < count; ++i) plane[i] = from[i * OUTPUT_CHANNELS + c] / 32768.0f;
            }
        }
        sound->pts = audioPts;
        audioPts += count;
        used += static_cast<size_t>(count) * OUTPUT_CHANNELS;
        status = avcodec_send_frame(audio, sound);
        if (status < 0) return failAv("cannot encode the sound", status);
        if (!drain(audio, audioStream)) return false;
    }
    pending.erase(pending.begin(), pending.begin() + static_cast<ptrdiff_t>(used));
    return true;
}

VideoFile::VideoFile() : impl_(std::make_unique<Impl>()) {}
VideoFile::~VideoFile() = default;

const std::string& VideoFile::error() const { return impl_->error; }

bool VideoFile::open(const std::string& path, VideoKind kind, const VideoLayout& layout, int frameWidth,
                     int frameHeight, int threads) {
    Impl& v = *impl_;
    v.path = path;
    v.kind = kind;
    v.layout = layout;
    v.frameWidth = frameWidth;
    v.frameHeight = frameHeight;
    // A whole scale is not checked against the video's size, so the caller has to pick one that
    // fits. A 640 x 400 frame at scale 2 in 1920 x 1080 takes 1280 x 800 at (320, 140).
    if (layout.scale > 0) {
        v.targetW = frameWidth * layout.scale;
        v.targetH = frameHeight * layout.scale;
        v.targetX = (layout.width - v.targetW) / 2;
        v.targetY = (layout.height - v.targetH) / 2;
    } else {
        fitFrame(frameWidth, frameHeight, layout.width, layout.height, &v.targetX, &v.targetY, &v.targetW, &v.targetH);
    }
    if (kind == VideoKind::Delivery) {
        // Subsampled colour covers 2 x 2 pixels: the frame's rectangle starts and ends on even ones.
        v.targetW &= ~1;
        v.targetH &= ~1;
        v.targetX &= ~1;
        v.targetY &= ~1;
    }
    // Only then can rows be copied unscaled. The scaler gets no layout in this case, so convert()
    // must test the flag before using it. A delivery file never qualifies, as its colours have to
    // be converted.
    v.passThrough = v.targetW == layout.width && v.targetH == layout.height && v.targetW == frameWidth &&
                    v.targetH == frameHeight && kind == VideoKind::Master;
    if (!v.passThrough) v.scaler.setLayout(frameWidth, frameHeight, v.targetW, v.targetH);
    if (kind == VideoKind::Delivery) v.scaled.assign(static_cast<size_t>(v.targetW) * v.targetH, 0);

    av_log_set_level(AV_LOG_ERROR);  // failures are reported here, with the file's name
    // Named outright because the temporary file's name does not end in the container's extension.
    const char* muxer = kind == VideoKind::Master ? "matroska" : "mp4";
    int status = avformat_alloc_output_context2(&v.format, nullptr, muxer, nullptr);
    if (status < 0 || !v.format) return v.failAv("cannot set up the container", status);
    // Asks the muxer to leave out random or changing data, so that equal input gives equal bytes.
    if (kind == VideoKind::Master) v.format->flags |= AVFMT_FLAG_BITEXACT;
    v.packet = av_packet_alloc();
    // The encoders come before the temporary file, so a missing encoder leaves nothing on disk.
    // Both streams must exist before the header is written.
    if (!v.openVideo(threads) || !v.openAudio()) return false;
    if (!v.makeTemporary()) return false;
    // The muxer opens the file again by this name to move the MP4's index to the front.
    av_freep(&v.format->url);
    // The format context frees its url with FFmpeg's allocator, hence av_strdup.
    v.format->url = av_strdup(v.temporary.c_str());
    status = avio_open(&v.format->pb, v.temporary.c_str(), AVIO_FLAG_WRITE);
    if (status < 0) return v.failAv("cannot write", status);
    AVDictionary* options = nullptr;
    if (kind == VideoKind::Delivery) av_dict_set(&options, "movflags", "+faststart", 0);
    status = avformat_write_header(v.format, &options);
    av_dict_free(&options);
    if (status < 0) return v.failAv("cannot write", status);
    v.opened = true;
    // Started last, when all that the thread uses is set up. The reference stays valid because
    // Impl lives on the heap and its destructor joins the thread.
    v.worker = std::thread([&v] { v.work(); });
    return true;
}

// A picture of the video's size and format with the bars around the frame's place drawn: black.
AVFrame* VideoFile::Impl::newPicture() {
    AVFrame* picture = av_frame_alloc();
    if (!picture) return nullptr;
    picture->format = video->pix_fmt;
    picture->width = layout.width;
    picture->height = layout.height;
    if (av_frame_get_buffer(picture, 0) < 0) {
        av_frame_free(&picture);
        return nullptr;
    }
    if (kind == VideoKind::Master) {
        // Row by row, since linesize may be larger than the visible width because of alignment
        // padding.
        for (int y = 0; y < layout.height; ++y) std::memset(picture->data[0] + y * picture->linesize[0], 0, layout.width * 4);
    } else {
        // Black in limited-range YUV.
        for (int y = 0; y < layout.height; ++y) std::memset(picture->data[0] + y * picture->linesize[0], 16, layout.width);
        for (int c = 1; c <= 2; ++c)
            for (int y = 0; y < layout.height / 2; ++y) std::memset(picture->data[c] + y * picture->linesize[c], 128, layout.width / 2);
    }
    return picture;
}

bool VideoFile::Impl::convert(const uint32_t* frame, AVFrame* picture) {
    int status = av_frame_make_writable(picture);  // a copy only if an encoder still holds it
    if (status < 0) return failAv("out of memory", status);
    if (kind == VideoKind::Master) {
        // Only the frame's rectangle is written, so the bars from newPicture() survive each reuse
        // of the picture; the copy that av_frame_make_writable may make includes them.
        uint8_t* origin = picture->data[0] + targetY * picture->linesize[0] + targetX * 4;
        if (passThrough) {
            for (int y = 0; y < frameHeight; ++y)
                std::memcpy(origin + y * picture->linesize[0], frame + y * frameWidth, frameWidth * 4);
        } else {
            // The scaler's stride counts pixels, FFmpeg's linesize bytes, hence the division by 4.
            scaler.scaleRows(frame, 0, targetH, reinterpret_cast<uint32_t*>(origin), picture->linesize[0] / 4);
        }
        return true;
    }
    scaler.scaleRows(frame, 0, targetH, scaled.data(), targetW);
    const uint8_t* planes[1] = {reinterpret_cast<const uint8_t*>(scaled.data())};
    const int strides[1] = {targetW * 4};
    // The rectangle's corner is even, so the chroma planes' part starts at half of it.
    uint8_t* to[3] = {picture->data[0] + targetY * picture->linesize[0] + targetX,
                      picture->data[1] + targetY / 2 * picture->linesize[1] + targetX / 2,
                      picture->data[2] + targetY / 2 * picture->linesize[2] + targetX / 2};
    sws_scale(toYuv, planes, strides, 0, targetH, to, picture->linesize);
    return true;
}

bool VideoFile::Impl::encode(Job& job) {
    job.picture->pts = videoPts++;
    int status = avcodec_send_frame(video, job.picture);
    if (status < 0) return failAv("cannot encode", status);
    if (!drain(video, videoStream)) return false;
    pending.insert(pending.end(), job.samples.begin(), job.samples.end());
    return sendAudio(false);
}

void VideoFile::Impl::work() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> hold(lock);
            // Waking on closing alone is not enough to leave: the queue is tested again, so jobs
            // queued before the close are still encoded.
            changed.wait(hold, [&] { return !queue.empty() || closing; });
            if (queue.empty()) return;
            job = std::move(queue.front());
            queue.erase(queue.begin());
        }
        // There is room in the queue now, so a write() waiting on a full one can go on. Encoding
        // runs without the lock, or the caller would stand still for every frame.
        changed.notify_all();
        bool ok = encode(job);
        std::lock_guard<std::mutex> hold(lock);
        // Handed back for reuse with its buffers. The encoder may still refer to the picture,
        // which is why convert() makes it writable first.
        spare.push_back(std::move(job));
        if (!ok) {
            // Set under the lock, after encode() has stored its message, so a caller that sees the
            // flag can read the error. It has to be woken here, as this thread will not notify
            // again.
            workerFailed = true;
            queue.clear();
            changed.notify_all();
            return;
        }
    }
}

bool VideoFile::write(const uint32_t* frame, const int16_t* samples, int sampleFrames) {
    Impl& v = *impl_;
    if (!v.opened) return false;
    std::unique_lock<std::mutex> hold(v.lock);
    v.changed.wait(hold, [&] { return v.queue.size() < QUEUE_LENGTH || v.workerFailed; });
    if (v.workerFailed) return false;
    Impl::Job job;
    if (!v.spare.empty()) {
        job = std::move(v.spare.back());
        v.spare.pop_back();
    }
    // Converting is slow and touches nothing the lock guards. The queue cannot fill up meanwhile,
    // because only this caller adds to it.
    hold.unlock();
    if (!job.picture && !(job.picture = v.newPicture())) return v.fail("out of memory");
    bool converted = v.convert(frame, job.picture);
    job.samples.assign(samples, samples + static_cast<size_t>(sampleFrames) * OUTPUT_CHANNELS);
    hold.lock();
    if (!converted) {
        v.spare.push_back(std::move(job));
        return false;
    }
    v.queue.push_back(std::move(job));
    hold.unlock();
    v.changed.notify_all();
    return true;
}

bool VideoFile::finish() {
    Impl& v = *impl_;
    if (!v.opened) return false;
    // Cleared first, so that a later write() or a second finish() returns false instead of feeding
    // flushed encoders.
    v.opened = false;
    v.stopWorker();  // once the queue is empty
    // After the join this thread may use the encoders, packet and pending samples itself, and read
    // workerFailed without the lock.
    if (v.workerFailed || !v.sendAudio(true)) return false;
    // A null frame tells the encoder that no input follows; drain() then collects what it held
    // back until EOF.
    int status = avcodec_send_frame(v.audio, nullptr);
    if (status < 0) return v.failAv("cannot encode the sound", status);
    if (!v.drain(v.audio, v.audioStream)) return false;
    status = avcodec_send_frame(v.video, nullptr);
    if (status < 0) return v.failAv("cannot encode", status);
    if (!v.drain(v.video, v.videoStream)) return false;
    status = av_write_trailer(v.format);
    if (status < 0) return v.failAv("cannot write", status);
    // The last bytes may still be in the buffer, so the flush, the error field and the close are
    // each checked before the rename can put the file under its final name.
    avio_flush(v.format->pb);
    if (v.format->pb->error < 0) return v.failAv("cannot write", v.format->pb->error);
    status = avio_closep(&v.format->pb);
    if (status < 0) return v.failAv("cannot write", status);
    if (std::rename(v.temporary.c_str(), v.path.c_str()) != 0)
        return v.fail(std::string("cannot write: ") + std::strerror(errno));
    // From here on the destructor leaves the disk alone. On any earlier return the temporary file
    // stays until the object is destroyed.
    v.finished = true;
    return true;
}
