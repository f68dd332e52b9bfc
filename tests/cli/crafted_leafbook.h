#pragma once
// Leafbooks written byte by byte for the tool's tests: any entry paths, any header texts, real
// compressed payloads.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "package/leafbook_format.h"
#include "tests/support/bytes.h"

// The bytes of a Leafbook with the stub "MZ", the header texts `texts` (the rest empty) and
// one entry per (path, contents) pair.
Bytes CraftLeafbook(const std::vector<std::pair<std::string, std::string>>& entries,
                    const std::map<package::HeaderText, std::string>& texts = {});
