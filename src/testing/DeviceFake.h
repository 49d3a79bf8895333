// A device for tests whose connectivity the test sets.
#pragma once

#include "platform/device/Device.h"

namespace zx {

class DeviceFake : public Device {
  public:
    NetworkReachability InternetReachability() const override { return reachability; }

    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
};

}  // namespace zx
