/*
 * Plays a video by splitting the work between a thread, which opens the file and fills a short
 * queue with scaled RGB frames, and the main loop, which takes the frame its clock has reached.
 * One mutex guards the flags, state and queue they share; a condition variable wakes the thread
 * for a stop, a rewind or room in the queue. The decoder lives on the thread's stack, so the main
 * loop never touches its contexts. Replaced workers are stopped but kept until their threads are
 * joined, because each thread uses its worker through a raw pointer.
 */
#include "platform/media/desktop/FfmpegVideoPlayer.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "core/Log.h"
#include "engine/scene/MainLoop.h"
#include "platform/media/desktop/FfmpegLibrary.h"

namespace zx {
namespace {

// Frames with no time of their own are taken to follow at this rate.
constexpr double kDefaultFrameSeconds = 1.0 / 30;

struct Frame {
    std::vector<uint8_t> rgb;
    int width = 0;
    int height = 0;
    double time = 0;  // seconds from the first frame, counting on across loops
};

// One open video on the worker thread: FFmpeg's contexts, made and freed there.
class Decoder {
  public:
    explicit Decoder(const FfmpegLibrary& library) : av(library) {}
    // Runs after a failed Open too, when some of these are still null, which FFmpeg's free
    // functions accept. The planes share one allocation, so freeing the first frees the whole
    // picture.
    ~Decoder() {
        av.freep(&scaled_[0]);
        av.scale_free_context(scaler_);
        av.frame_free(&frame_);
        av.packet_free(&packet_);
        av.codec_free_context(&codec_);
        av.format_close_input(&format_);
    }
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    // Empty on success, else why the file cannot be played.
    std::string Open(const std::string& path, double* length) {
        if (av.format_open_input(&format_, path.c_str(), nullptr, nullptr) < 0) {
            return "cannot open";
        }
        if (av.format_find_stream_info(format_, nullptr) < 0) {
            return "no stream information";
        }
        const AVCodec* codec = nullptr;
        stream_ = av.find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
        if (stream_ < 0 || !codec) {
            return "no video stream";
        }
        AVStream* stream = format_->streams[stream_];
        const int width = stream->codecpar->width, height = stream->codecpar->height;
        if (width <= 0 || height <= 0) {
            return "no picture size";
        }
        // Widened to 64 bits before multiplying, since the file chooses both numbers and their
        // product could overflow an int.
        if (int64_t(width) * height > FfmpegVideoPlayer::kMaxSourcePixels) {
            return std::to_string(width) + "x" + std::to_string(height) +
                   " is larger than a view shows; not played";
        }
        codec_ = av.codec_alloc_context3(codec);
        if (!codec_ || av.codec_parameters_to_context(codec_, stream->codecpar) < 0) {
            return "cannot open the decoder";
        }
        // Decoders that can (MPEG-4, MJPEG) give a smaller picture at once instead of a full one to scale.
        const int side = std::max(width, height);
        // Each lowres step halves the sides, and must be set before the codec is opened. It stops
        // while the longer side is still at least kMaxSide, so nothing is scaled up later: 2560
        // takes one step to 1280, and a second would give 640.
        while (codec_->lowres < codec->max_lowres &&
               (side >> (codec_->lowres + 1)) >= FfmpegVideoPlayer::kMaxSide) {
            ++codec_->lowres;
        }
        // hardware_concurrency may return 0 when the count is unknown; the clamp turns that into
        // one thread.
        codec_->thread_count = std::clamp(int(std::thread::hardware_concurrency()) / 2, 1, 4);
        if (av.codec_open2(codec_, codec, nullptr) < 0) {
            return "cannot open the decoder";
        }
        // Never above 1, so small videos keep their size; 2560x1440 gives 0.5 and 1280x720. The
        // lower bound of 1 keeps a very thin picture from losing a side.
        const double fit = std::min(1.0, double(FfmpegVideoPlayer::kMaxSide) / side);
        outWidth_ = std::max(1, int(width * fit));
        outHeight_ = std::max(1, int(height * fit));
        timeBase_ = av_q2d(stream->time_base);
        if (av.image_alloc(scaled_, scaledStride_, outWidth_, outHeight_, AV_PIX_FMT_RGB24, 64) < 0) {
            return "out of memory";
        }
        packet_ = av.packet_alloc();
        frame_ = av.frame_alloc();
        if (!packet_ || !frame_) {
            return "out of memory";
        }
        // The stream's duration counts in its own time base, the container's in AV_TIME_BASE
        // units. With neither, `*length` keeps the caller's value.
        if (stream->duration > 0) {
            *length = stream->duration * timeBase_;
        } else if (format_->duration > 0) {
            *length = double(format_->duration) / AV_TIME_BASE;
        }
        return "";
    }

    // The next frame, scaled; false at the end of the stream or on an error.
    bool Next(Frame* out) {
        // Asks the decoder for a frame first and feeds it a packet only when it answers EAGAIN, as
        // one packet may yield no frame or several. Once the file is read out, the null packet
        // makes it give up its remaining frames and then report the end, which returns false.
        while (true) {
            int got = av.codec_receive_frame(codec_, frame_);
            if (got == 0) {
                break;
            }
            if (got != AVERROR(EAGAIN)) {
                return false;
            }
            if (av.read_frame(format_, packet_) < 0) {
                av.codec_send_packet(codec_, nullptr);  // drain what the decoder still holds
                continue;
            }
            if (packet_->stream_index == stream_) {
                av.codec_send_packet(codec_, packet_);
            }
            // Packets of other streams are released here as well, since read_frame hands over a
            // reference each time.
            av.packet_unref(packet_);
        }
        // The cached context is reused while the source size and format stay the same and replaced
        // when they change, so a change in mid-stream still yields the fixed output size.
        scaler_ = av.scale_get_context(scaler_, frame_->width, frame_->height, AVPixelFormat(frame_->format),
                                       outWidth_, outHeight_, AV_PIX_FMT_RGB24, SWS_BILINEAR, nullptr,
                                       nullptr, nullptr);
        if (!scaler_) {
            av.frame_unref(frame_);
            return false;
        }
        av.scale_frame(scaler_, frame_->data, frame_->linesize, 0, frame_->height, scaled_, scaledStride_);
        out->width = outWidth_;
        out->height = outHeight_;
        const size_t row = size_t(outWidth_) * 3;
        out->rgb.resize(row * outHeight_);
        for (int y = 0; y < outHeight_; ++y) {
            std::memcpy(out->rgb.data() + row * y, scaled_[0] + size_t(scaledStride_[0]) * y, row);
        }
        // Read before the unref, which resets the frame's fields.
        const int64_t pts = frame_->best_effort_timestamp;
        av.frame_unref(frame_);
        // Times count from the first frame, so a stream whose timestamps start late plays at once.
        if (pts == AV_NOPTS_VALUE) {
            // Adding loopStart_ below makes this lastTime_ plus the default gap, across a loop as
            // well.
            streamTime_ = lastTime_ < 0 ? 0 : lastTime_ - loopStart_ + kDefaultFrameSeconds;
        } else {
            if (firstPts_ == AV_NOPTS_VALUE) {
                firstPts_ = pts;
            }
            // With a time base of 1/90000 and a first timestamp of 9000, a frame at 12000 gets
            // 3000/90000, about 0.033 s. Timestamps before the first are held at 0.
            streamTime_ = std::max(0.0, (pts - firstPts_) * timeBase_);
        }
        out->time = loopStart_ + streamTime_;
        // Kept above zero so that the next loop starts after the last frame and not on it.
        frameGap_ = lastTime_ < 0 ? kDefaultFrameSeconds : std::max(out->time - lastTime_, 0.001);
        lastTime_ = out->time;
        return true;
    }

    // Back to the first frame; with `onward` the times go on from the last frame (a loop), else from 0.
    void Rewind(bool onward) {
        // The flush must go with the seek: a drained decoder takes no more packets until it is
        // flushed, and one rewound midway would still hold frames from the old position.
        av.seek_frame(format_, stream_, 0, AVSEEK_FLAG_BACKWARD);
        av.codec_flush_buffers(codec_);
        firstPts_ = AV_NOPTS_VALUE;
        // After a last frame at 9.96 with a gap of 0.04, the next pass starts at 10.0, so the
        // player's clock can run on without a reset.
        loopStart_ = onward && lastTime_ >= 0 ? lastTime_ + frameGap_ : 0;
        if (!onward) {
            lastTime_ = -1;
        }
    }

    const FfmpegLibrary& av;

  private:
    AVFormatContext* format_ = nullptr;
    AVCodecContext* codec_ = nullptr;
    SwsContext* scaler_ = nullptr;
    AVPacket* packet_ = nullptr;
    AVFrame* frame_ = nullptr;
    int stream_ = -1;
    double timeBase_ = 0;
    int outWidth_ = 0, outHeight_ = 0;
    // The scaler writes whole aligned blocks, so its rows go to a padded buffer first.
    uint8_t* scaled_[4] = {};
    int scaledStride_[4] = {};
    int64_t firstPts_ = AV_NOPTS_VALUE;
    double streamTime_ = 0;
    double loopStart_ = 0;
    // -1 until a frame has been decoded since the start or since a rewind to 0.
    double lastTime_ = -1;
    double frameGap_ = kDefaultFrameSeconds;
};

}  // namespace

// What the main loop and one video's thread share; the thread owns the decoder.
struct FfmpegVideoPlayer::Worker {
    // Ready is set together with the first queued frame, not when the file opens, so a file that
    // opens but yields no picture can still become Failed.
    enum class State { Opening, Ready, Failed };

    std::mutex lock;
    std::condition_variable wake;
    // Main loop to thread.
    bool stop = false;
    bool rewind = false;
    // Thread to main loop.
    State state = State::Opening;
    double length = 0;
    std::deque<Frame> frames;
    // Set when the thread has only its decoder left to free, so a join after it does not wait for
    // decoding.
    bool finished = false;
    std::thread thread;

    void Run(const std::string& path) {
        const FfmpegLibrary* library = FfmpegLibrary::Get();
        if (!library) {
            Fail(path, "no video decoder on this system");
            return;
        }
        Decoder decoder(*library);
        double seconds = 0;
        if (std::string why = decoder.Open(path, &seconds); !why.empty()) {
            Fail(path, why);
            return;
        }
        {
            std::lock_guard<std::mutex> hold(lock);
            length = seconds;
        }
        int emptyLoops = 0;
        Frame frame;
        while (true) {
            {
                std::unique_lock<std::mutex> hold(lock);
                // The predicate is checked under the lock, so a flag set before the wait begins is
                // not missed. The queue limit bounds the memory held in decoded frames.
                wake.wait(hold, [this] { return stop || rewind || frames.size() < kFramesAhead; });
                if (stop) {
                    break;
                }
                if (rewind) {
                    rewind = false;
                    frames.clear();
                    // The seek runs unlocked, so the main loop is not held up by it in Update.
                    hold.unlock();
                    decoder.Rewind(false);
                    continue;
                }
            }
            if (!decoder.Next(&frame)) {
                // The end: loop, unless the file holds no frame that decodes.
                if (++emptyLoops > 1) {
                    Fail(path, "no frame decodes");
                    break;
                }
                decoder.Rewind(true);
                continue;
            }
            emptyLoops = 0;
            std::lock_guard<std::mutex> hold(lock);
            // A stop or rewind may arrive while Next runs unlocked; the frame then belongs to the
            // old timeline and is dropped.
            if (!rewind && !stop) {
                frames.push_back(std::move(frame));
                state = State::Ready;
            }
            frame = Frame();
        }
        std::lock_guard<std::mutex> hold(lock);
        finished = true;
    }

    void Fail(const std::string& path, const std::string& why) {
        // Logged from the main loop; the line is captured by value, so it does not depend on the
        // worker still existing.
        MainLoop::Post([line = "video " + path + ": " + why] { Log::Info(line); });
        std::lock_guard<std::mutex> hold(lock);
        // After a frame has been delivered the player stays prepared, and the frames still queued
        // can be shown.
        if (state != State::Ready) {
            state = State::Failed;
        }
        finished = true;
    }

    void Stop() {
        {
            std::lock_guard<std::mutex> hold(lock);
            stop = true;
        }
        wake.notify_all();
    }

    bool Finished() {
        std::lock_guard<std::mutex> hold(lock);
        return finished;
    }
};

FfmpegVideoPlayer::FfmpegVideoPlayer() = default;

// Waits for each thread to finish the step it is in, opening a file included: destroying a
// std::thread that is still joinable would terminate the program.
FfmpegVideoPlayer::~FfmpegVideoPlayer() {
    Close();
    for (const auto& worker : retired_) {
        worker->thread.join();
    }
}

// Asks the thread to stop but does not wait for it, so Prepare can replace a video without
// stalling the frame. The move leaves worker_ null, which makes a second call harmless.
void FfmpegVideoPlayer::Close() {
    if (worker_) {
        worker_->Stop();
        retired_.push_back(std::move(worker_));
    }
    prepared_ = false;
    playing_ = false;
}

void FfmpegVideoPlayer::JoinRetired() {
    std::erase_if(retired_, [](const std::shared_ptr<Worker>& worker) {
        if (!worker->Finished()) {
            return false;
        }
        worker->thread.join();
        return true;
    });
}

void FfmpegVideoPlayer::Prepare() {
    Close();
    JoinRetired();
    failed_ = false;
    length_ = 0;
    clock_ = 0;
    MainLoop::EnsurePump();
    worker_ = std::make_shared<Worker>();
    Worker* worker = worker_.get();
    // The path is copied into the thread, so `url` may change while the file is being opened.
    worker_->thread = std::thread([worker, path = url] { worker->Run(path); });
}

void FfmpegVideoPlayer::Play() {
    if (prepared_) {
        playing_ = true;
    }
}

// The clock and the decoder's times must return to 0 together, as Update compares one with the
// other. The texture keeps its last picture, and the video stays prepared.
void FfmpegVideoPlayer::Stop() {
    playing_ = false;
    clock_ = 0;
    if (worker_) {
        {
            std::lock_guard<std::mutex> hold(worker_->lock);
            worker_->rewind = true;
        }
        worker_->wake.notify_all();
    }
}

void FfmpegVideoPlayer::Update(double realSeconds) {
    if (!worker_) {
        return;
    }
    Frame due;
    bool taken = false;
    {
        std::lock_guard<std::mutex> hold(worker_->lock);
        if (worker_->state == Worker::State::Failed) {
            failed_ = true;
            return;
        }
        // Returns before the clock moves, so playback pauses while the decoder is behind.
        if (worker_->frames.empty()) {
            return;
        }
        if (!prepared_) {
            // The first frame shows as soon as it is there, so a prepared video has a picture.
            length_ = worker_->length;
            prepared_ = true;
            taken = true;
        } else if (playing_) {
            clock_ += realSeconds;
            // Frames a slow decoder delivered too late are skipped, never shown in a burst.
            while (worker_->frames.size() >= 2 && worker_->frames[1].time <= clock_) {
                worker_->frames.pop_front();
            }
            taken = worker_->frames.front().time <= clock_;
        }
        if (taken) {
            due = std::move(worker_->frames.front());
            worker_->frames.pop_front();
        }
    }
    if (!taken) {
        return;
    }
    worker_->wake.notify_all();
    Texture2D& out = *targetTexture;
    out.width = due.width;
    out.height = due.height;
    // Swapping avoids copying the pixels under way to the texture; the old buffer is freed with
    // `due`, after the lock is released.
    out.rgb.swap(due.rgb);
    ++out.version;
}

}  // namespace zx
