#pragma once
// The exceptions that carry a message to the author. Every error that the program can show
// derives from platform::Exception; its message is exactly the text the author sees.

#include <exception>
#include <string>

namespace platform {

class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }
  const std::string& Message() const noexcept { return message_; }

 private:
  std::string message_;
};

// Replaces the first "%s" of pattern by argument ("Cannot open file %s" and the like).
std::string Format(const std::string& pattern, const std::string& argument);

// Stream errors, with the framework's messages.
class EStreamError : public Exception {
 public:
  using Exception::Exception;
};

class EFOpenError : public EStreamError {
 public:
  explicit EFOpenError(const std::string& path) : EStreamError(Format("Cannot open file %s", path)) {}
};

class EFCreateError : public EStreamError {
 public:
  explicit EFCreateError(const std::string& path) : EStreamError(Format("Cannot create file %s", path)) {}
};

class EReadError : public EStreamError {
 public:
  EReadError() : EStreamError("Stream read error") {}
};

class EWriteError : public EStreamError {
 public:
  EWriteError() : EStreamError("Stream write error") {}
};

// A memory stream that cannot grow to the size asked of it.
class EMemoryStreamError : public EStreamError {
 public:
  EMemoryStreamError() : EStreamError("Out of memory while expanding memory stream") {}
};

}  // namespace platform
