/*
 * Answers reachability from a fixed setting when there is one, else by probing the machine on
 * every call, so a cable pulled during play shows at the next question. Addresses, shared texts
 * and installed games are passed on to the opener, the clipboard function and the settings list.
 */
#include "platform/device/DeviceDesktop.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include "core/Log.h"
#include "platform/device/DesktopAddress.h"

namespace zx {
namespace {

// Any interface that is up, not the loopback, and has an IP address counts as a local network. A page
// sees no interfaces at all; there the browser says whether it is online.
bool HasNetworkInterface() {
#ifdef __EMSCRIPTEN__
    return EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) != 0;
#else
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        return false;
    }
    bool found = false;
    for (ifaddrs* at = list; at && !found; at = at->ifa_next) {
        // An interface can be listed without an address, so the pointer is tested before its
        // family is read below.
        if (!at->ifa_addr || (at->ifa_flags & IFF_UP) == 0 || (at->ifa_flags & IFF_LOOPBACK) != 0) {
            continue;
        }
        int family = at->ifa_addr->sa_family;
        // An interface has one entry per address: its link-layer entry does not count, but its
        // IPv4 or IPv6 entry does.
        found = family == AF_INET || family == AF_INET6;
    }
    freeifaddrs(list);
    return found;
#endif
}

}  // namespace

DeviceDesktop::DeviceDesktop(const std::string& connectivity) {
    if (connectivity == "none") {
        fixed_ = NetworkReachability::NotReachable;
    } else if (connectivity == "carrier") {
        fixed_ = NetworkReachability::ReachableViaCarrierDataNetwork;
    } else if (connectivity == "lan") {
        fixed_ = NetworkReachability::ReachableViaLocalAreaNetwork;
    } else if (connectivity != "auto") {
        // fixed_ stays empty here, which is just what "auto" leaves.
        Log::Info("settings: connectivity '" + connectivity +
                  "' is not auto, none, carrier or lan; auto used");
    }
}

NetworkReachability DeviceDesktop::InternetReachability() const {
    if (fixed_) {
        return *fixed_;
    }
    // Probing cannot tell a carrier network apart; only the setting reports one.
    return HasNetworkInterface() ? NetworkReachability::ReachableViaLocalAreaNetwork
                                 : NetworkReachability::NotReachable;
}

}  // namespace zx

namespace zx {

void DeviceDesktop::OpenURL(const std::string& url, OpenDone done) {
    DesktopAddress::Open(url, std::move(done));
}

bool DeviceDesktop::Share(const std::string& text) {
    // Calling an empty function would throw, so without a clipboard the answer is false.
    return clipboard && clipboard(text);
}

bool DeviceDesktop::IsAppInstalled(const std::string& packageId) const {
    return installedApps.count(packageId) > 0;
}

}  // namespace zx
