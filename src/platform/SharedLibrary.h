// A shared library opened at run time and its functions looked up by name. Back ends that a run may never
// use (web requests, video, desktop notifications) open theirs on first use, so a run that does not need
// them never loads them or the dozens of libraries behind them.
#pragma once

#include <string>

namespace zx {

class SharedLibrary {
  public:
    // Opens the library by its file name (the soname); never closed, so bound functions stay callable.
    explicit SharedLibrary(const char* fileName);

    // Looks `name` up into `slot`. A miss leaves the slot null and makes Ok() false.
    template <class Function>
    void Bind(const char* name, Function& slot) {
        slot = reinterpret_cast<Function>(Find(name));
    }

    // Whether the library opened and every function asked for so far was found; else Error() says why.
    bool Ok() const { return error_.empty(); }
    const std::string& Error() const { return error_; }

  private:
    void* Find(const char* name);

    std::string fileName_;
    void* handle_ = nullptr;
    std::string error_;
};

}  // namespace zx
