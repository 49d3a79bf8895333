/*
 * Builds store addresses by joining text, with one shared market prefix, so that WebAddress
 * recognises exactly what RatingAddress makes.
 */
#include "services/store/StoreLinks.h"

namespace zx::StoreLinks {
namespace {

constexpr const char* kMarketDetails = "market://details?id=";

}  // namespace

std::string RatingAddress(const std::string& packageId) {
    return kMarketDetails + packageId;
}

std::string AppPageAddress(const std::string& storeHost, const std::string& packageId) {
    return "https://" + storeHost + "/store/apps/details?id=" + packageId;
}

std::string WebAddress(const std::string& address, const std::string& storeHost) {
    std::string prefix = kMarketDetails;
    if (address.rfind(prefix, 0) != 0) {
        return address;
    }
    return AppPageAddress(storeHost, address.substr(prefix.size()));
}

}  // namespace zx::StoreLinks
