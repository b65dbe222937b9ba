// WebAssembly has no unwinding in this build (Debian's libc++abi for wasm32 is made without exceptions, and
// the compiler drops every catch block for this target), so a throw ends the call with a trap, which the page
// reports. The only throw the core makes is running out of memory while the bank grows.
#include <cstddef>
#include <cstdlib>

extern "C" {

void* __cxa_allocate_exception(std::size_t /*thrownSize*/) noexcept {
    __builtin_trap();
}

[[noreturn]] void __cxa_throw(void* /*thrown*/, void* /*type*/, void (* /*destructor*/)(void*)) {
    __builtin_trap();
}

} // extern "C"
