/*
 * The library is opened once, in the constructor. RTLD_NOW resolves all its references at load
 * time, not at a first call. A failed load is logged with dlerror's text. Symbol logs only a name
 * missing from a library that did load.
 */
#include "SystemLibrary.h"

#include <dlfcn.h>

#include "LogCategories.h"

namespace olvane {

SystemLibrary::SystemLibrary(const char* soname, bool global)
    : soname_(soname), handle_(::dlopen(soname, RTLD_NOW | (global ? RTLD_GLOBAL : RTLD_LOCAL))) {
    if (!handle_) qCWarning(lcModules, "%s cannot be loaded: %s", soname, ::dlerror());
}

void* SystemLibrary::Symbol(const char* name) const {
    void* symbol = handle_ ? ::dlsym(handle_, name) : nullptr;
    if (handle_ && !symbol) qCWarning(lcModules, "%s has no %s", soname_, name);
    return symbol;
}

}  // namespace olvane
