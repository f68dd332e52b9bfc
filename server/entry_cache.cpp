#include "server/entry_cache.h"

#include <utility>

namespace server {

SharedFile EntryCache::Find(std::size_t entry) {
  for (Slot& slot : slots_) {
    if (slot.entry == entry) {
      slot.lastUse = ++useCount_;
      return slot.file;
    }
  }
  return {};
}

void EntryCache::Keep(std::size_t entry, const SharedFile& file) {
  if (!file.IsSet() || file.File().size > limitBytes_ || Find(entry).IsSet()) return;
  while (heldBytes_ + file.File().size > limitBytes_ && !slots_.empty()) {
    std::size_t oldest = 0;
    for (std::size_t index = 1; index < slots_.size(); ++index)
      if (slots_[index].lastUse < slots_[oldest].lastUse) oldest = index;
    heldBytes_ -= slots_[oldest].file.File().size;
    slots_[oldest] = std::move(slots_.back());
    slots_.pop_back();
  }
  heldBytes_ += file.File().size;
  slots_.push_back(Slot{entry, file, ++useCount_});
}

}  // namespace server
