// The desktop machine as a device: connectivity from its network interfaces, or fixed by a setting;
// addresses open in the browser, a shared text goes to the clipboard, and the installed games are a list in
// the settings file.
#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>

#include "platform/device/Device.h"

namespace zx {

class DeviceDesktop : public Device {
  public:
    // "auto" asks the network interfaces; "none", "carrier" or "lan" fix the answer.
    explicit DeviceDesktop(const std::string& connectivity);

    NetworkReachability InternetReachability() const override;
    void OpenURL(const std::string& url, OpenDone done = {}) override;
    bool Share(const std::string& text) override;
    bool IsAppInstalled(const std::string& packageId) const override;

    std::set<std::string> installedApps;
    // Puts a text on the clipboard; set by the window front end, none without a window.
    std::function<bool(const std::string&)> clipboard;

  private:
    std::optional<NetworkReachability> fixed_;
};

}  // namespace zx
