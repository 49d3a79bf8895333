// The device as the game sees it: whether and how it reaches the internet, opening an address in the
// browser or store, sharing a text, and which other applications are installed.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zx {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class Device {
  public:
    virtual ~Device() = default;

    virtual NetworkReachability InternetReachability() const = 0;
    // Hands an https address to the system. `done` runs on the main loop once it is known whether the
    // address was opened: false when it was refused, the opener could not start or it failed.
    using OpenDone = std::function<void(bool opened)>;
    virtual void OpenURL(const std::string& url, OpenDone done = {});
    // Offers a text to other applications; false when this device cannot.
    virtual bool Share(const std::string& text);
    virtual bool IsAppInstalled(const std::string& packageId) const;

    static std::string ReachabilityName(NetworkReachability reachability);
    // The installed device; a plain device on the local network until something is installed.
    static Device& Get();
    static void Install(std::unique_ptr<Device> device);
};

}  // namespace zx
