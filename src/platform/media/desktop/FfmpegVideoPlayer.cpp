/*
 * Decodes a video file frame by frame on the caller's thread and paces it against a clock fed by
 * Update. Prepare opens the file, builds a Decoder and shows the first frame, so the texture has a
 * picture before Play. Update then calls NextFrame while the shown frame's time is behind the
 * clock, and rewinds at the end. Prepare must succeed before Play has an effect; Stop rewinds but
 * keeps the file open, so Play can follow it directly.
 */
#include "platform/media/desktop/FfmpegVideoPlayer.h"

#include <algorithm>
#include <cstring>

#include "core/Log.h"
#include "platform/media/desktop/FfmpegLibrary.h"

namespace zx {

// Owns all the FFmpeg objects of one open file, so that dropping it closes the file.
struct FfmpegVideoPlayer::Decoder {
    explicit Decoder(const FfmpegLibrary& library) : av(library) {}

    const FfmpegLibrary& av;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* scaler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int stream = -1;
    double timeBase = 0;
    int outWidth = 0, outHeight = 0;
    // The scaler writes whole aligned blocks, so its rows go to a padded buffer before the texture.
    uint8_t* scaled[4] = {};
    int scaledStride[4] = {};

    // These calls accept null pointers, so a Decoder that Prepare abandoned halfway is released
    // the same way as a complete one.
    ~Decoder() {
        av.freep(&scaled[0]);
        av.scale_free_context(scaler);
        av.frame_free(&frame);
        av.packet_free(&packet);
        av.codec_free_context(&codec);
        av.format_close_input(&format);
    }
};

FfmpegVideoPlayer::FfmpegVideoPlayer() = default;

FfmpegVideoPlayer::~FfmpegVideoPlayer() = default;

void FfmpegVideoPlayer::Close() {
    decoder_.reset();
    prepared_ = false;
    playing_ = false;
}

void FfmpegVideoPlayer::Prepare() {
    Close();
    failed_ = false;
    auto fail = [this](const std::string& why) {
        Log::Info("video " + url + ": " + why);
        failed_ = true;
    };
    const FfmpegLibrary* library = FfmpegLibrary::Get();
    if (!library) {
        return fail("no video decoder on this system");
    }
    const FfmpegLibrary& av = *library;
    auto d = std::make_unique<Decoder>(av);
    if (av.format_open_input(&d->format, url.c_str(), nullptr, nullptr) < 0) {
        return fail("cannot open");
    }
    if (av.format_find_stream_info(d->format, nullptr) < 0) {
        return fail("no stream information");
    }
    const AVCodec* codec = nullptr;
    d->stream = av.find_best_stream(d->format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (d->stream < 0 || !codec) {
        return fail("no video stream");
    }
    AVStream* stream = d->format->streams[d->stream];
    d->codec = av.codec_alloc_context3(codec);
    if (!d->codec || av.codec_parameters_to_context(d->codec, stream->codecpar) < 0 ||
        av.codec_open2(d->codec, codec, nullptr) < 0) {
        return fail("cannot open the decoder");
    }
    int width = d->codec->width, height = d->codec->height;
    if (width <= 0 || height <= 0) {
        return fail("no picture size");
    }
    // Shrinks the longer side to 1280 and never enlarges: 2560x1440 gives 0.5 and 1280x720. The
    // floor of 1 keeps a very thin picture from rounding to zero, as 5120x2 would.
    double fit = std::min(1.0, double(kMaxSide) / std::max(width, height));
    d->outWidth = std::max(1, int(width * fit));
    d->outHeight = std::max(1, int(height * fit));
    d->timeBase = av_q2d(stream->time_base);
    if (av.image_alloc(d->scaled, d->scaledStride, d->outWidth, d->outHeight, AV_PIX_FMT_RGB24, 64) < 0) {
        return fail("out of memory");
    }
    d->packet = av.packet_alloc();
    d->frame = av.frame_alloc();
    if (!d->packet || !d->frame) {
        return fail("out of memory");
    }
    // The stream counts its duration in its own time base, the container in AV_TIME_BASE units; 0
    // stands for unknown.
    if (stream->duration > 0) {
        length_ = stream->duration * d->timeBase;
    } else if (d->format->duration > 0) {
        length_ = double(d->format->duration) / AV_TIME_BASE;
    } else {
        length_ = 0;
    }
    // Handed over before the first decode because NextFrame works on decoder_. A failure there
    // drops it again.
    decoder_ = std::move(d);
    clock_ = 0;
    shownTime_ = -1;
    if (!NextFrame()) {
        decoder_.reset();
        return fail("no frame decodes");
    }
    prepared_ = true;
}

// Asks the codec for a frame first and feeds it packets only when it wants more, since one packet
// need not yield one frame. Packets of other streams, such as audio, are skipped.
bool FfmpegVideoPlayer::NextFrame() {
    Decoder& d = *decoder_;
    const FfmpegLibrary& av = d.av;
    while (true) {
        int got = av.codec_receive_frame(d.codec, d.frame);
        if (got == 0) {
            break;
        }
        if (got != AVERROR(EAGAIN)) {
            return false;
        }
        int read = av.read_frame(d.format, d.packet);
        if (read < 0) {
            // The null packet makes the codec give out its delayed frames and then report the end,
            // which returns false above.
            av.codec_send_packet(d.codec, nullptr);  // drain what the decoder still holds
            continue;
        }
        if (d.packet->stream_index == d.stream) {
            av.codec_send_packet(d.codec, d.packet);
        }
        // Needed for skipped packets as well, or their buffers would leak.
        av.packet_unref(d.packet);
    }
    // Returns the same context while size and format stay the same and replaces it when they
    // change, so a change in mid-stream is handled.
    d.scaler = av.scale_get_context(d.scaler, d.frame->width, d.frame->height, AVPixelFormat(d.frame->format),
                                    d.outWidth, d.outHeight, AV_PIX_FMT_RGB24, SWS_BILINEAR, nullptr, nullptr,
                                    nullptr);
    if (!d.scaler) {
        return false;
    }
    Texture2D& out = *targetTexture;
    out.width = d.outWidth;
    out.height = d.outHeight;
    out.rgb.resize(size_t(d.outWidth) * d.outHeight * 3);
    av.scale_frame(d.scaler, d.frame->data, d.frame->linesize, 0, d.frame->height, d.scaled, d.scaledStride);
    size_t row = size_t(d.outWidth) * 3;
    // Copied row by row because the buffer's rows are padded to a multiple of 64 bytes: a width of
    // 854 needs 2562 bytes but takes 2624.
    for (int y = 0; y < d.outHeight; ++y) {
        std::memcpy(out.rgb.data() + row * y, d.scaled[0] + size_t(d.scaledStride[0]) * y, row);
    }
    ++out.version;
    int64_t pts = d.frame->best_effort_timestamp;
    // A frame without a timestamp counts as 1/30 second after the one before.
    shownTime_ = pts == AV_NOPTS_VALUE ? shownTime_ + 1.0 / 30 : pts * d.timeBase;
    av.frame_unref(d.frame);
    return true;
}

void FfmpegVideoPlayer::Play() {
    if (prepared_) {
        playing_ = true;
    }
}

void FfmpegVideoPlayer::Stop() {
    playing_ = false;
    if (decoder_) {
        decoder_->av.seek_frame(decoder_->format, decoder_->stream, 0, AVSEEK_FLAG_BACKWARD);
        // Without the flush the codec would still hold frames from before the seek, or stay in its
        // ended state.
        decoder_->av.codec_flush_buffers(decoder_->codec);
        clock_ = 0;
        // A time below the clock's 0 makes the next playing Update decode a frame at once.
        shownTime_ = -1;
    }
}

void FfmpegVideoPlayer::Update(double realSeconds) {
    if (!playing_ || !decoder_) {
        return;
    }
    // With the shown frame at 0.033 s, a clock of 0.032 decodes nothing and one of 0.048 decodes
    // the next frame.
    clock_ += realSeconds;
    // At most a few frames a call, so a long stall does not turn into a long catch-up.
    for (int step = 0; step < 4 && shownTime_ < clock_; ++step) {
        // The end and a decoding error look alike here, so both rewind. If not even the first
        // frame then decodes, playing stops rather than retrying on each call.
        if (!NextFrame()) {
            decoder_->av.seek_frame(decoder_->format, decoder_->stream, 0, AVSEEK_FLAG_BACKWARD);
            decoder_->av.codec_flush_buffers(decoder_->codec);
            clock_ = 0;
            shownTime_ = -1;
            if (!NextFrame()) {
                playing_ = false;
            }
            return;
        }
    }
}

}  // namespace zx
