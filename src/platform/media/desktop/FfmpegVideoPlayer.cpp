#include "platform/media/desktop/FfmpegVideoPlayer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>

#include "core/Log.h"

namespace zx {

struct FfmpegVideoPlayer::Decoder {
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

    ~Decoder() {
        av_freep(&scaled[0]);
        sws_freeContext(scaler);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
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
    auto d = std::make_unique<Decoder>();
    auto fail = [this](const std::string& why) {
        Log::Info("video " + url + ": " + why);
        failed_ = true;
    };
    if (avformat_open_input(&d->format, url.c_str(), nullptr, nullptr) < 0) {
        return fail("cannot open");
    }
    if (avformat_find_stream_info(d->format, nullptr) < 0) {
        return fail("no stream information");
    }
    const AVCodec* codec = nullptr;
    d->stream = av_find_best_stream(d->format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (d->stream < 0 || !codec) {
        return fail("no video stream");
    }
    AVStream* stream = d->format->streams[d->stream];
    d->codec = avcodec_alloc_context3(codec);
    if (!d->codec || avcodec_parameters_to_context(d->codec, stream->codecpar) < 0 ||
        avcodec_open2(d->codec, codec, nullptr) < 0) {
        return fail("cannot open the decoder");
    }
    int width = d->codec->width, height = d->codec->height;
    if (width <= 0 || height <= 0) {
        return fail("no picture size");
    }
    double fit = std::min(1.0, double(kMaxSide) / std::max(width, height));
    d->outWidth = std::max(1, int(width * fit));
    d->outHeight = std::max(1, int(height * fit));
    d->timeBase = av_q2d(stream->time_base);
    if (av_image_alloc(d->scaled, d->scaledStride, d->outWidth, d->outHeight, AV_PIX_FMT_RGB24, 64) < 0) {
        return fail("out of memory");
    }
    d->packet = av_packet_alloc();
    d->frame = av_frame_alloc();
    if (!d->packet || !d->frame) {
        return fail("out of memory");
    }
    if (stream->duration > 0) {
        length_ = stream->duration * d->timeBase;
    } else if (d->format->duration > 0) {
        length_ = double(d->format->duration) / AV_TIME_BASE;
    } else {
        length_ = 0;
    }
    decoder_ = std::move(d);
    clock_ = 0;
    shownTime_ = -1;
    if (!NextFrame()) {
        decoder_.reset();
        return fail("no frame decodes");
    }
    prepared_ = true;
}

bool FfmpegVideoPlayer::NextFrame() {
    Decoder& d = *decoder_;
    while (true) {
        int got = avcodec_receive_frame(d.codec, d.frame);
        if (got == 0) {
            break;
        }
        if (got != AVERROR(EAGAIN)) {
            return false;
        }
        int read = av_read_frame(d.format, d.packet);
        if (read < 0) {
            avcodec_send_packet(d.codec, nullptr);  // drain what the decoder still holds
            continue;
        }
        if (d.packet->stream_index == d.stream) {
            avcodec_send_packet(d.codec, d.packet);
        }
        av_packet_unref(d.packet);
    }
    d.scaler = sws_getCachedContext(d.scaler, d.frame->width, d.frame->height, AVPixelFormat(d.frame->format),
                                    d.outWidth, d.outHeight, AV_PIX_FMT_RGB24, SWS_BILINEAR, nullptr, nullptr,
                                    nullptr);
    if (!d.scaler) {
        return false;
    }
    Texture2D& out = *targetTexture;
    out.width = d.outWidth;
    out.height = d.outHeight;
    out.rgb.resize(size_t(d.outWidth) * d.outHeight * 3);
    sws_scale(d.scaler, d.frame->data, d.frame->linesize, 0, d.frame->height, d.scaled, d.scaledStride);
    size_t row = size_t(d.outWidth) * 3;
    for (int y = 0; y < d.outHeight; ++y) {
        std::memcpy(out.rgb.data() + row * y, d.scaled[0] + size_t(d.scaledStride[0]) * y, row);
    }
    ++out.version;
    int64_t pts = d.frame->best_effort_timestamp;
    shownTime_ = pts == AV_NOPTS_VALUE ? shownTime_ + 1.0 / 30 : pts * d.timeBase;
    av_frame_unref(d.frame);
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
        av_seek_frame(decoder_->format, decoder_->stream, 0, AVSEEK_FLAG_BACKWARD);
        avcodec_flush_buffers(decoder_->codec);
        clock_ = 0;
        shownTime_ = -1;
    }
}

void FfmpegVideoPlayer::Update(double realSeconds) {
    if (!playing_ || !decoder_) {
        return;
    }
    clock_ += realSeconds;
    // At most a few frames a call, so a long stall does not turn into a long catch-up.
    for (int step = 0; step < 4 && shownTime_ < clock_; ++step) {
        if (!NextFrame()) {
            av_seek_frame(decoder_->format, decoder_->stream, 0, AVSEEK_FLAG_BACKWARD);
            avcodec_flush_buffers(decoder_->codec);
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
