// The parts of the C++ runtime that the viewer stub supplies itself, to stay small: memory
// from the process heap, and the library's error hooks (which would otherwise raise
// exceptions, and pull the whole exception machinery into the stub) ending the process with
// a message. The stub is built without exceptions; these hooks are reached only when memory
// runs out or a library precondition is broken.
#include <windows.h>

#include <cstddef>
#include <new>

namespace {

[[noreturn]] void Fail(const char* what) {
  FatalAppExitA(0, what);
  ExitProcess(3);
}

void* Allocate(std::size_t size) { return HeapAlloc(GetProcessHeap(), 0, size == 0 ? 1 : size); }

void* AllocateOrFail(std::size_t size) {
  void* memory = Allocate(size);
  if (memory == nullptr) Fail("This Leafbook has run out of memory.");
  return memory;
}

void Free(void* memory) {
  if (memory != nullptr) HeapFree(GetProcessHeap(), 0, memory);
}

}  // namespace

void* operator new(std::size_t size) { return AllocateOrFail(size); }
void* operator new[](std::size_t size) { return AllocateOrFail(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* memory) noexcept { Free(memory); }
void operator delete[](void* memory) noexcept { Free(memory); }
void operator delete(void* memory, std::size_t) noexcept { Free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { Free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { Free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { Free(memory); }

namespace std {

// The tag of `new (std::nothrow)`, defined here so that the library's object that defines it
// (with the new-handler functions, which the stub never calls) stays out.
const nothrow_t nothrow{};

void __throw_bad_exception() { Fail("bad exception"); }
void __throw_bad_alloc() { Fail("This Leafbook has run out of memory."); }
void __throw_bad_array_new_length() { Fail("This Leafbook has run out of memory."); }
void __throw_bad_cast() { Fail("bad cast"); }
void __throw_bad_typeid() { Fail("bad typeid"); }
void __throw_logic_error(const char* what) { Fail(what); }
void __throw_domain_error(const char* what) { Fail(what); }
void __throw_invalid_argument(const char* what) { Fail(what); }
void __throw_length_error(const char* what) { Fail(what); }
void __throw_out_of_range(const char* what) { Fail(what); }
void __throw_out_of_range_fmt(const char* what, ...) { Fail(what); }
void __throw_runtime_error(const char* what) { Fail(what); }
void __throw_range_error(const char* what) { Fail(what); }
void __throw_overflow_error(const char* what) { Fail(what); }
void __throw_underflow_error(const char* what) { Fail(what); }
void __throw_bad_function_call() { Fail("bad function call"); }

}  // namespace std
