// FFmpeg's decoding libraries (libavformat, libavcodec, libswscale, libavutil), opened the first time a video
// is prepared, so that a run which plays none never loads them or the codec libraries behind them.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace zx {

struct FfmpegLibrary {
    decltype(&avformat_open_input) format_open_input = nullptr;
    decltype(&avformat_find_stream_info) format_find_stream_info = nullptr;
    decltype(&av_find_best_stream) find_best_stream = nullptr;
    decltype(&av_read_frame) read_frame = nullptr;
    decltype(&av_seek_frame) seek_frame = nullptr;
    decltype(&avformat_close_input) format_close_input = nullptr;

    decltype(&avcodec_alloc_context3) codec_alloc_context3 = nullptr;
    decltype(&avcodec_parameters_to_context) codec_parameters_to_context = nullptr;
    decltype(&avcodec_open2) codec_open2 = nullptr;
    decltype(&avcodec_send_packet) codec_send_packet = nullptr;
    decltype(&avcodec_receive_frame) codec_receive_frame = nullptr;
    decltype(&avcodec_flush_buffers) codec_flush_buffers = nullptr;
    decltype(&avcodec_free_context) codec_free_context = nullptr;
    decltype(&av_packet_alloc) packet_alloc = nullptr;
    decltype(&av_packet_unref) packet_unref = nullptr;
    decltype(&av_packet_free) packet_free = nullptr;

    decltype(&av_frame_alloc) frame_alloc = nullptr;
    decltype(&av_frame_unref) frame_unref = nullptr;
    decltype(&av_frame_free) frame_free = nullptr;
    decltype(&av_image_alloc) image_alloc = nullptr;
    decltype(&av_freep) freep = nullptr;

    decltype(&sws_getCachedContext) scale_get_context = nullptr;
    decltype(&sws_scale) scale_frame = nullptr;
    decltype(&sws_freeContext) scale_free_context = nullptr;

    // Any thread. The libraries of the major versions this build was compiled against, or null (logged
    // once) when one of them cannot be loaded.
    static const FfmpegLibrary* Get();
};

}  // namespace zx
