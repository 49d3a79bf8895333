// The device as the game sees it: whether and how it reaches the internet.
#pragma once

#include <memory>
#include <string>

namespace zx {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class Device {
  public:
    virtual ~Device() = default;

    virtual NetworkReachability InternetReachability() const = 0;

    static std::string ReachabilityName(NetworkReachability reachability);
    // The installed device; a plain device on the local network until something is installed.
    static Device& Get();
    static void Install(std::unique_ptr<Device> device);
};

}  // namespace zx
