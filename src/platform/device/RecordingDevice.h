// A device for headless runs and tests: asks the device it wraps about connectivity and installed games,
// but only records the addresses opened and the texts shared.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/device/DesktopAddress.h"
#include "platform/device/Device.h"

namespace zx {

class RecordingDevice : public Device {
  public:
    explicit RecordingDevice(std::unique_ptr<Device> inner) : inner_(std::move(inner)) {}

    NetworkReachability InternetReachability() const override { return inner_->InternetReachability(); }
    void OpenURL(const std::string& url, OpenDone done = {}) override {
        bool openable = DesktopAddress::IsOpenable(url);
        (openable ? opened : refused).push_back(url);
        if (done) {
            done(openable);
        }
    }
    bool Share(const std::string& text) override {
        shared.push_back(text);
        return true;
    }
    bool IsAppInstalled(const std::string& packageId) const override {
        return inner_->IsAppInstalled(packageId);
    }

    std::vector<std::string> opened;
    std::vector<std::string> refused;
    std::vector<std::string> shared;

  private:
    std::unique_ptr<Device> inner_;
};

}  // namespace zx
