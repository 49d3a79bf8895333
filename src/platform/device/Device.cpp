#include "platform/device/Device.h"

#include "testing/DeviceFake.h"

namespace zx {
namespace {

std::unique_ptr<Device>& Installed() {
    static std::unique_ptr<Device> device = std::make_unique<DeviceFake>();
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
    return "NotReachable";
}

Device& Device::Get() {
    return *Installed();
}

void Device::Install(std::unique_ptr<Device> device) {
    Installed() = device ? std::move(device) : std::make_unique<DeviceFake>();
}

}  // namespace zx
