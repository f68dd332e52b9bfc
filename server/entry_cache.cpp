#include "server/entry_cache.h"

#include <utility>

namespace server {

std::shared_ptr<const package::ExpandedFile> EntryCache::Find(std::size_t entry) {
  for (Slot& slot : slots_) {
    if (slot.entry == entry) {
      slot.lastUse = ++useCount_;
      return slot.file;
    }
  }
  return nullptr;
}

void EntryCache::Keep(std::size_t entry, std::shared_ptr<const package::ExpandedFile> file) {
  if (file == nullptr || file->size > limitBytes_ || Find(entry) != nullptr) return;
  while (heldBytes_ + file->size > limitBytes_ && !slots_.empty()) {
    std::size_t oldest = 0;
    for (std::size_t index = 1; index < slots_.size(); ++index)
      if (slots_[index].lastUse < slots_[oldest].lastUse) oldest = index;
    heldBytes_ -= slots_[oldest].file->size;
    slots_[oldest] = std::move(slots_.back());
    slots_.pop_back();
  }
  heldBytes_ += file->size;
  slots_.push_back(Slot{entry, std::move(file), ++useCount_});
}

}  // namespace server
