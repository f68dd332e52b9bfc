#pragma once
// An expanded entry shared by the server's cache and the answers that send it, released when
// the last of them lets it go. The count is a plain one: the server runs in one thread. (The
// library's shared pointer would bring its thread locks into the viewer stub.)

#include <utility>

#include "package/leafbook_layout.h"

namespace server {

class SharedFile {
 public:
  SharedFile() = default;
  // Takes `file` over as the first holder's.
  explicit SharedFile(package::ExpandedFile file) : held_(new Held{std::move(file), 1}) {}
  SharedFile(const SharedFile& other) : held_(other.held_) {
    if (held_ != nullptr) ++held_->holders;
  }
  SharedFile(SharedFile&& other) noexcept : held_(std::exchange(other.held_, nullptr)) {}
  SharedFile& operator=(SharedFile other) noexcept {
    std::swap(held_, other.held_);
    return *this;
  }
  ~SharedFile() {
    if (held_ != nullptr && --held_->holders == 0) delete held_;
  }

  bool IsSet() const { return held_ != nullptr; }
  const package::ExpandedFile& File() const { return held_->file; }

 private:
  struct Held {
    package::ExpandedFile file;
    int holders;
  };
  Held* held_ = nullptr;
};

}  // namespace server
