/*
 * Holds the one device the game reaches through Get() and the base answers for devices that
 * override only reachability: nothing opens, nothing is shared, no application is installed.
 */
#include "platform/device/Device.h"

namespace zx {
namespace {

class LocalNetworkDevice : public Device {
  public:
    NetworkReachability InternetReachability() const override {
        return NetworkReachability::ReachableViaLocalAreaNetwork;
    }
};

std::unique_ptr<Device>& Installed() {
    static std::unique_ptr<Device> device = std::make_unique<LocalNetworkDevice>();
    return device;
}

}  // namespace

std::string Device::ReachabilityName(NetworkReachability reachability) {
    switch (reachability) {
        case NetworkReachability::NotReachable:
            return "NotReachable";
        case NetworkReachability::ReachableViaCarrierDataNetwork:
            return "ReachableViaCarrierDataNetwork";
        case NetworkReachability::ReachableViaLocalAreaNetwork:
            return "ReachableViaLocalAreaNetwork";
    }
    // Reached only by a value outside the enum, such as a cast integer.
    return "NotReachable";
}

void Device::OpenURL(const std::string&, OpenDone done) {
    if (done) {
        done(false);
    }
}

bool Device::Share(const std::string&) {
    return false;
}

bool Device::IsAppInstalled(const std::string&) const {
    return false;
}

Device& Device::Get() {
    return *Installed();
}

void Device::Install(std::unique_ptr<Device> device) {
    // Null brings back the plain device, so Get() always has an object. The previous device is
    // destroyed here, so references to it must not be kept across Install.
    Installed() = device ? std::move(device) : std::make_unique<LocalNetworkDevice>();
}

}  // namespace zx
