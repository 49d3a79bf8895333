/*
 * Keeps a borrowed pointer to the one installed tap, which is never deleted here, and the request
 * counter.
 */
#include "platform/net/WebTap.h"

namespace zx {
namespace {

WebTap* installed = nullptr;
uint64_t lastRequestId = 0;

}  // namespace

void WebTap::Install(WebTap* tap) {
    installed = tap;
}

WebTap* WebTap::Installed() {
    return installed;
}

uint64_t WebTap::NextRequestId() {
    return ++lastRequestId;
}

void WebTap::ResetRequestIds() {
    lastRequestId = 0;
}

}  // namespace zx
