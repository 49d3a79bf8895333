/*
 * Builds the desktop device from the "device" and "store" settings and, for a headless run, wraps
 * it in a recorder. Bad store entries are logged and never stop the build.
 */
#include "app/DeviceSetup.h"

#include "core/Log.h"
#include "core/json/JsonReader.h"
#include "platform/device/DeviceDesktop.h"
#include "platform/device/DeviceSettings.h"
#include "platform/device/RecordingDevice.h"
#include "services/promo/PromoSheet.h"

namespace zx {

std::string DefaultConnectivity(const RunOptions& options) {
    return options.headless ? "lan" : "auto";
}

std::unique_ptr<Device> MakeDevice(const nlohmann::json& settings, const RunOptions& options) {
    using DeviceSettings::Section;
    auto device = std::make_unique<DeviceDesktop>(
        DeviceSettings::GetText(Section(settings, "device"), "connectivity", DefaultConnectivity(options)));
    nlohmann::json store = Section(settings, "store");
    // Each entry stands alone: a bad one is skipped and the rest still count.
    json::JsonReader reader(store);
    // A missing list passes in silence, while one of the wrong kind reaches the else branch and is
    // logged. Within a list, an entry such as 5 has no string value and is skipped.
    if (auto entries = reader.Has("installed") ? reader.Array("installed") : std::nullopt) {
        for (const json::JsonReader& entry : *entries) {
            std::optional<std::string> id = entry.AsString();
            if (id && PromoSheet::IsValidPackageId(*id)) {
                device->installedApps.insert(*id);
            } else {
                Log::Info("settings: store." + entry.Where() + " is not a package id; skipped");
            }
        }
    } else if (reader.Has("installed")) {
        Log::Info("settings: store.installed is not a list; no game counts as installed");
    }
    // The wrapping comes last because it gives the desktop device away: installedApps has to be
    // filled before that.
    if (options.headless) {
        return std::make_unique<RecordingDevice>(std::move(device));
    }
    return device;
}

}  // namespace zx
