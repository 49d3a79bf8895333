// Script commands of the cross-promotion and the store: `promo full LOCATION`, `promo click small|full`,
// `promo close small|full`, `promo load`, `promo wait loaded|full|media|small:N SECONDS`, `store
// rate|more|share`, `review request|rate|dismiss`.
#pragma once

#include "app/automation/CommandSet.h"

namespace zx {

void AddPromoCommands(CommandSet& commands);

}  // namespace zx
