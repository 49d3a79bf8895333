/*
 * Loads the four FFmpeg libraries at run time and fills one table of function pointers, which the
 * video player calls instead of linking to FFmpeg. Get runs Open once and keeps its answer, so a
 * failure is also final for the run. The table is handed out only when all four libraries report
 * success, so its users need to test just the table pointer.
 */
#include "platform/media/desktop/FfmpegLibrary.h"

#include "core/Log.h"
#include "platform/SharedLibrary.h"

namespace zx {
namespace {

// The headers' major versions name the libraries whose interface this build was compiled against.
#define ZX_SONAME(library, major) "lib" library ".so." AV_STRINGIFY(major)

// The table is static because its address is returned and used for the rest of the run.
const FfmpegLibrary* Open() {
    static FfmpegLibrary l;
    // The major version is part of the file name because the player reads FFmpeg's structs
    // directly, and their layout can change between major versions. Building against other headers
    // therefore asks for other files.
    SharedLibrary util(ZX_SONAME("avutil", LIBAVUTIL_VERSION_MAJOR));
    util.Bind("av_frame_alloc", l.frame_alloc);
    util.Bind("av_frame_unref", l.frame_unref);
    util.Bind("av_frame_free", l.frame_free);
    util.Bind("av_image_alloc", l.image_alloc);
    util.Bind("av_freep", l.freep);

    SharedLibrary codec(ZX_SONAME("avcodec", LIBAVCODEC_VERSION_MAJOR));
    codec.Bind("avcodec_alloc_context3", l.codec_alloc_context3);
    codec.Bind("avcodec_parameters_to_context", l.codec_parameters_to_context);
    codec.Bind("avcodec_open2", l.codec_open2);
    codec.Bind("avcodec_send_packet", l.codec_send_packet);
    codec.Bind("avcodec_receive_frame", l.codec_receive_frame);
    codec.Bind("avcodec_flush_buffers", l.codec_flush_buffers);
    codec.Bind("avcodec_free_context", l.codec_free_context);
    codec.Bind("av_packet_alloc", l.packet_alloc);
    codec.Bind("av_packet_unref", l.packet_unref);
    codec.Bind("av_packet_free", l.packet_free);

    SharedLibrary format(ZX_SONAME("avformat", LIBAVFORMAT_VERSION_MAJOR));
    format.Bind("avformat_open_input", l.format_open_input);
    format.Bind("avformat_find_stream_info", l.format_find_stream_info);
    format.Bind("av_find_best_stream", l.find_best_stream);
    format.Bind("av_read_frame", l.read_frame);
    format.Bind("av_seek_frame", l.seek_frame);
    format.Bind("avformat_close_input", l.format_close_input);

    SharedLibrary scale(ZX_SONAME("swscale", LIBSWSCALE_VERSION_MAJOR));
    scale.Bind("sws_getCachedContext", l.scale_get_context);
    scale.Bind("sws_scale", l.scale_frame);
    scale.Bind("sws_freeContext", l.scale_free_context);

    // Checked after all the binding, in this order, so the log names the first library that failed
    // and a partly filled table never gets out.
    for (const SharedLibrary* so : {&util, &codec, &format, &scale}) {
        if (!so->Ok()) {
            Log::Error("no video playback: " + so->Error());
            return nullptr;
        }
    }
    return &l;
}

#undef ZX_SONAME

}  // namespace

const FfmpegLibrary* FfmpegLibrary::Get() {
    // Initialising a local static is thread-safe: threads that arrive during Open wait for its
    // result.
    static const FfmpegLibrary* library = Open();
    return library;
}

}  // namespace zx
