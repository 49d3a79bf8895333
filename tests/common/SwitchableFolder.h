// A folder that a test makes read-only or fills up: by permissions for an ordinary user, and for root (whom
// permissions do not stop) by remounting a small tmpfs mounted on it. Usable() is false where neither works.
#pragma once

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace zx::test {

class SwitchableFolder {
  public:
    explicit SwitchableFolder(std::string path, size_t bytes = 4 << 20)
        : path_(std::move(path)), options_("size=" + std::to_string(bytes)) {
        std::filesystem::create_directories(path_);
        if (geteuid() == 0) {
            mounted_ = mount("tmpfs", path_.c_str(), "tmpfs", 0, options_.c_str()) == 0;
        }
    }
    ~SwitchableFolder() {
        SetWritable(true);
        if (mounted_) {
            umount2(path_.c_str(), MNT_DETACH);
        }
    }
    SwitchableFolder(const SwitchableFolder&) = delete;
    SwitchableFolder& operator=(const SwitchableFolder&) = delete;

    bool Usable() const { return geteuid() != 0 || mounted_; }
    // Whether filling works here: only a tmpfs of our own can be filled without filling the machine.
    bool CanFill() const { return mounted_; }

    bool SetWritable(bool writable) {
        if (mounted_) {
            unsigned long flags = MS_REMOUNT | (writable ? 0 : MS_RDONLY);
            return mount(nullptr, path_.c_str(), nullptr, flags, options_.c_str()) == 0;
        }
        bool ok = chmod(path_.c_str(), writable ? 0755 : 0555) == 0;
        for (const auto& entry : std::filesystem::directory_iterator(path_)) {
            ok = chmod(entry.path().c_str(), writable ? 0644 : 0444) == 0 && ok;
        }
        return ok;
    }

    // Takes every free byte with a filler file; Empty() gives them back.
    void Fill() {
        std::ofstream filler(path_ + "/filler", std::ios::binary);
        std::string block(64 << 10, 'f');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {
        }
        filler.close();
        std::ofstream small(path_ + "/filler-small", std::ios::binary);
        while (small.put('f') && small.flush()) {
        }
    }
    void Empty() {
        std::filesystem::remove(path_ + "/filler");
        std::filesystem::remove(path_ + "/filler-small");
    }

  private:
    std::string path_;
    std::string options_;
    bool mounted_ = false;
};

}  // namespace zx::test
