// This run's device from the settings file: the desktop machine, or for a headless run a recorder around
// it that notes the addresses and shares instead of handing them to the system.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>

#include "app/RunOptions.h"
#include "platform/device/Device.h"

namespace zx {

std::unique_ptr<Device> MakeDevice(const nlohmann::json& settings, const RunOptions& options);
// The connectivity the device reports when the settings do not say: fixed headless, else what the machine
// has.
std::string DefaultConnectivity(const RunOptions& options);

}  // namespace zx
