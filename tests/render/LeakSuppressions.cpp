// The render tests load Mesa, X11 and SDL, whose one-off allocations live
// until the process ends; leak checking skips those libraries, and our code
// is still checked. Mesa unloads its driver at exit, after which its
// allocations would show as leaks of an unknown module that no suppression
// can name, so the tests pin the loaded driver.

#include "tests/render/LeakSuppressions.h"

#include <cstring>

#include <dlfcn.h>
#include <link.h>

extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() {
  return "leak:_dri.so\nleak:libgallium\nleak:libLLVM\nleak:libGLX\nleak:libGL.so\nleak:libEGL\nleak:libglapi\n"
         "leak:libX11\nleak:libxcb\nleak:libSDL2\nleak:libdbus\n";
}

void PinGraphicsDrivers() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void*) {
        if (info->dlpi_name && std::strstr(info->dlpi_name, "_dri.so"))
          dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
}
