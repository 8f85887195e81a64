#pragma once
// A system library that the program needs only for one rare task (printing,
// starting the PDF viewer): it is loaded at its first use instead of at every
// start, where loading it and what it pulls in costs time and memory.
#include <dlfcn.h>

#include <mutex>
#include <string>

class TLazyLibrary {
public:
    explicit TLazyLibrary(const char* soname) : soname_(soname) {}
    ~TLazyLibrary() = default; // stays loaded: its functions may have left state behind
    TLazyLibrary(const TLazyLibrary&) = delete;
    TLazyLibrary& operator=(const TLazyLibrary&) = delete;

    // The function Name of the library, loading the library at the first
    // call; null when the library or the function cannot be found. Safe on
    // any thread (print jobs are handed over on threads of their own).
    template <class F> F* Function(const char* name)
    {
        std::call_once(loaded_, [this] { handle_ = ::dlopen(soname_, RTLD_NOW | RTLD_LOCAL); });
        return handle_ ? reinterpret_cast<F*>(::dlsym(handle_, name)) : nullptr;
    }
    const char* Name() const { return soname_; }

private:
    const char* soname_;
    std::once_flag loaded_;
    void* handle_ = nullptr;
};
