/*
 * Draws a striped gradient in a given colour and returns it as the bytes of a PNG or an MP4. Pixel
 * computes the pattern for both. MakePicture takes frame 0 and has stb compress it, while
 * MakeVideo sets up FFmpeg and lets EncodeFrames convert each pixel to YUV, with the frame number
 * moving the stripes along. The video passes through a temporary file that is read back and
 * removed before returning.
 */
#include "MediaMaker.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
}
#include <stb/stb_image_write.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

namespace promo {
namespace {

// At t = 1 the base comes back unchanged; at t = 0 it is cut to 55 percent and raised by 40. So
// 200 becomes 150 while a dark 60 becomes 73.
uint8_t Shade(uint8_t base, double t) {
    return static_cast<uint8_t>(std::clamp(base * (0.55 + 0.45 * t) + 40 * (1 - t), 0.0, 255.0));
}

void Pixel(int x, int y, int width, int height, int frame, Colour c, uint8_t* out) {
    double t = double(y) / std::max(1, height - 1);
    // Bands are an eighth of the width, at least 4, measured along x + y. At width 160 they are 20
    // wide, and since each frame shifts them by 4 the picture repeats after 10 frames.
    // Neighbouring bands run the gradient in opposite directions, so they blend at mid-height.
    bool stripe = ((x + y + frame * 4) / std::max(4, width / 8)) % 2 == 0;
    out[0] = stripe ? Shade(c.r, t) : Shade(c.r, 1 - t);
    out[1] = stripe ? Shade(c.g, t) : Shade(c.g, 1 - t);
    out[2] = stripe ? Shade(c.b, t) : Shade(c.b, 1 - t);
}

// The write callback for stb; appending joins the pieces in order, however many it hands over.
void Append(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), size);
}

// Returns the empty string that means failure, so a caller can report and return in one statement;
// why may be null.
std::string Fail(std::string* why, const std::string& text) {
    if (why) {
        *why = text;
    }
    return {};
}

// Encodes the frames of the pattern into an open output.
bool EncodeFrames(AVFormatContext* format, AVStream* stream, AVCodecContext* codec, int frames,
                  int64_t firstPts, Colour colour) {
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    // av_frame_get_buffer sizes the planes from these three fields, so they are set before it is
    // called.
    frame->format = codec->pix_fmt;
    frame->width = codec->width;
    frame->height = codec->height;
    bool ok = frame && packet && av_frame_get_buffer(frame, 0) >= 0;
    // One frame sent may yield no packet or several, so this reads until the encoder has none
    // ready. Timestamps are rescaled because writing the header may have changed the stream's time
    // base. Only a failed write clears ok.
    auto drain = [&] {
        while (ok && avcodec_receive_packet(codec, packet) == 0) {
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            ok = av_interleaved_write_frame(format, packet) >= 0;
        }
    };
    for (int i = 0; ok && i < frames; ++i) {
        // The encoder may still hold the previous picture's buffer; this gives the frame one of
        // its own before it is overwritten.
        ok = av_frame_make_writable(frame) >= 0;
        for (int y = 0; ok && y < codec->height; ++y) {
            for (int x = 0; x < codec->width; ++x) {
                uint8_t rgb[3];
                Pixel(x, y, codec->width, codec->height, i, colour, rgb);
                // Video-range luma: black gives 16 and white 235. Rows step by linesize, which may
                // be wider than the picture.
                frame->data[0][y * frame->linesize[0] + x] =
                    static_cast<uint8_t>(0.257 * rgb[0] + 0.504 * rgb[1] + 0.098 * rgb[2] + 16);
                // Chroma has half the resolution both ways, so each 2x2 block takes its sample
                // from its top-left pixel: (4, 2) writes sample (2, 1), and (5, 3) writes none.
                // Any grey gives 128 in both planes.
                if (x % 2 == 0 && y % 2 == 0) {
                    frame->data[1][(y / 2) * frame->linesize[1] + x / 2] =
                        static_cast<uint8_t>(-0.148 * rgb[0] - 0.291 * rgb[1] + 0.439 * rgb[2] + 128);
                    frame->data[2][(y / 2) * frame->linesize[2] + x / 2] =
                        static_cast<uint8_t>(0.439 * rgb[0] - 0.368 * rgb[1] - 0.071 * rgb[2] + 128);
                }
            }
        }
        frame->pts = firstPts + i;
        ok = ok && avcodec_send_frame(codec, frame) >= 0;
        drain();
    }
    // A null frame tells the encoder that no more will come; the drain after it collects the
    // packets it was still holding.
    ok = ok && avcodec_send_frame(codec, nullptr) >= 0;
    drain();
    av_packet_free(&packet);
    av_frame_free(&frame);
    return ok;
}

}  // namespace

std::string MakePicture(int width, int height, Colour colour) {
    std::vector<uint8_t> pixels(size_t(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Pixel(x, y, width, height, 0, colour, &pixels[(size_t(y) * width + x) * 3]);
        }
    }
    std::string png;
    stbi_write_png_to_func(Append, &png, width, height, 3, pixels.data(), width * 3);
    return png;
}

std::string MakeVideo(int width, int height, double seconds, int fps, Colour colour, std::string* why,
                      double startSeconds) {
    // A real file rather than memory, because the MP4 muxer seeks back to fill in sizes.
    char path[] = "/tmp/promo-video-XXXXXX.mp4";
    // The 4 is the length of ".mp4", which has to stay at the end of the template. Only the
    // reserved name is needed, so the descriptor is closed and FFmpeg opens the path itself.
    int fd = mkstemps(path, 4);
    if (fd < 0) {
        return Fail(why, "no temporary file");
    }
    close(fd);
    const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    AVFormatContext* format = nullptr;
    avformat_alloc_output_context2(&format, nullptr, "mp4", path);
    if (!encoder || !format) {
        std::remove(path);
        return Fail(why, "no MPEG-4 encoder or MP4 muxer");
    }
    AVStream* stream = avformat_new_stream(format, nullptr);
    AVCodecContext* codec = avcodec_alloc_context3(encoder);
    codec->width = width;
    codec->height = height;
    codec->time_base = {1, fps};
    codec->framerate = {fps, 1};
    codec->pix_fmt = AV_PIX_FMT_YUV420P;
    codec->gop_size = fps;
    codec->bit_rate = 400000;
    // MP4 keeps the codec's headers in the container, and the encoder must know that before it is
    // opened.
    if (format->oformat->flags & AVFMT_GLOBALHEADER) {
        codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    bool ok = stream && avcodec_open2(codec, encoder, nullptr) >= 0 &&
              avcodec_parameters_from_context(stream->codecpar, codec) >= 0;
    if (ok) {
        stream->time_base = codec->time_base;
        ok = avio_open(&format->pb, path, AVIO_FLAG_WRITE) >= 0;
    }
    // The muxer keeps a late first timestamp as an empty edit, which readers give back as the start time.
    ok = ok && avformat_write_header(format, nullptr) >= 0;
    // Timestamps count frames, as the time base is 1/fps: a start of 100 s at 15 fps is 1500. At
    // least one frame is made, however short the video.
    ok = ok && EncodeFrames(format, stream, codec, std::max(1, int(seconds * fps)),
                            std::llround(startSeconds * fps), colour);
    ok = ok && av_write_trailer(format) >= 0;
    // Runs on failure as well. Closing flushes what is still buffered, so it must come before the
    // file is read back.
    if (format->pb) {
        avio_closep(&format->pb);
    }
    avcodec_free_context(&codec);
    avformat_free_context(format);
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::remove(path);
    if (!ok) {
        return Fail(why, "encoding failed");
    }
    return bytes.str();
}

}  // namespace promo
