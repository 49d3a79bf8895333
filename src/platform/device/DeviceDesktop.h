// The desktop machine as a device: connectivity from its network interfaces, or fixed by a setting.
#pragma once

#include <optional>
#include <string>

#include "platform/device/Device.h"

namespace zx {

class DeviceDesktop : public Device {
  public:
    // "auto" asks the network interfaces; "none", "carrier" or "lan" fix the answer.
    explicit DeviceDesktop(const std::string& connectivity);

    NetworkReachability InternetReachability() const override;

  private:
    std::optional<NetworkReachability> fixed_;
};

}  // namespace zx
