#include "platform/SharedLibrary.h"

#include <dlfcn.h>

namespace zx {

SharedLibrary::SharedLibrary(const char* fileName) : fileName_(fileName) {
    // Local: the library's symbols are reached only through Bind, never by the rest of the program.
    handle_ = dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* why = dlerror();
        error_ = why ? why : fileName_ + " not found";
    }
}

void* SharedLibrary::Find(const char* name) {
    if (!handle_) {
        return nullptr;
    }
    void* found = dlsym(handle_, name);
    if (!found && error_.empty()) {
        error_ = fileName_ + " lacks " + name;
    }
    return found;
}

}  // namespace zx
