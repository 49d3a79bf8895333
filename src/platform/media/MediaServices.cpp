#include "platform/media/MediaServices.h"

namespace zx::MediaServices {
namespace {

class NoDecoder : public PictureDecoder {
  public:
    std::shared_ptr<Texture2D> Decode(std::string_view, const PictureLimits&, std::string* why) override {
        if (why) {
            *why = "no picture decoder installed";
        }
        return nullptr;
    }
};

class NoPlayer : public VideoPlayer {
  public:
    // Failing at once lets a caller that polls failed() give up instead of waiting for
    // isPrepared().
    void Prepare() override { failed_ = true; }
    bool isPrepared() const override { return false; }
    bool failed() const override { return failed_; }
    void Play() override {}
    void Stop() override {}
    bool isPlaying() const override { return false; }
    double length() const override { return 0; }
    void Update(double) override {}

  private:
    bool failed_ = false;
};

struct Installed {
    std::unique_ptr<PictureDecoder> decoder = std::make_unique<NoDecoder>();
    PlayerFactory players;
};

Installed& Get() {
    static Installed installed;
    return installed;
}

}  // namespace

// A null decoder becomes the refusing one, which keeps Decoder() valid to dereference. An empty
// factory is stored as it is, since PlaysVideo reads that emptiness. The old decoder is destroyed,
// along with references to it.
void Install(std::unique_ptr<PictureDecoder> decoder, PlayerFactory players) {
    Get().decoder = decoder ? std::move(decoder) : std::make_unique<NoDecoder>();
    Get().players = std::move(players);
}

PictureDecoder& Decoder() {
    return *Get().decoder;
}

std::unique_ptr<VideoPlayer> NewPlayer() {
    auto& players = Get().players;
    std::unique_ptr<VideoPlayer> player = players ? players() : nullptr;
    // Covers both an empty factory and one that returns null.
    return player ? std::move(player) : std::make_unique<NoPlayer>();
}

bool PlaysVideo() {
    return bool(Get().players);
}

}  // namespace zx::MediaServices
