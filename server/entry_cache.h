#pragma once
// The expanded entries that the server keeps between requests, so that a page with many
// pictures, or a reload, expands no entry twice while it is in use. The bytes kept are bounded:
// the entries used longest ago give way to new ones. An entry that is handed out stays alive
// for the answer that sends it, even when the cache lets it go meanwhile.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "server/shared_file.h"

namespace server {

// The expanded bytes the server keeps by default.
inline constexpr std::int64_t kDefaultCacheBytes = 64 << 20;

class EntryCache {
 public:
  explicit EntryCache(std::int64_t limitBytes) : limitBytes_(limitBytes) {}

  // The kept file of entry `entry`, or an unset one; a file found counts as just used.
  SharedFile Find(std::size_t entry);
  // Keeps `file` as entry `entry`'s, letting go of the files used longest ago until the kept
  // bytes fit the limit; a file larger than the limit is not kept.
  void Keep(std::size_t entry, const SharedFile& file);
  // The bytes of the files kept.
  std::int64_t HeldBytes() const { return heldBytes_; }

 private:
  struct Slot {
    std::size_t entry;
    SharedFile file;
    std::uint64_t lastUse;
  };
  std::int64_t limitBytes_;
  std::int64_t heldBytes_ = 0;
  std::uint64_t useCount_ = 0;
  std::vector<Slot> slots_;
};

}  // namespace server
