// One copy of the store as it stood at its last checkpoint, kept beside it to restore a damaged store from.
#pragma once

#include <optional>
#include <string>

namespace zx {

std::string LastGoodPath(const std::string& store);

// Copies the store file, which holds every commit after a checkpoint, to its last-good name; synced, so that
// a power cut leaves the old copy or the new one.
bool SaveLastGoodCopy(const std::string& store, std::string& error);

// Puts the last-good copy in the place of a store already moved aside. The UTC time the copy was made, or
// nothing when there is no copy or it cannot be put in place.
std::optional<std::string> RestoreLastGoodCopy(const std::string& store);

}  // namespace zx
