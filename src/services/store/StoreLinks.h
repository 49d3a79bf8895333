// The store's addresses: the rating page in the store's own market:// form, and the https pages that the
// desktop opens in its place.
#pragma once

#include <string>

namespace zx::StoreLinks {

std::string RatingAddress(const std::string& packageId);
// "https://" + host + "/store/apps/details?id=" + package id.
std::string AppPageAddress(const std::string& storeHost, const std::string& packageId);
// A market://details?id= address becomes the store's https app page; any other address is kept.
std::string WebAddress(const std::string& address, const std::string& storeHost);

}  // namespace zx::StoreLinks
