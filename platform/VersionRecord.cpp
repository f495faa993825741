// The version record of the module this file is built into. The build adds
// this file, with the version numbers defined, to the program and to every
// plug-in module; elsewhere it compiles to nothing.
#include "platform/VersionRecord.h"

#ifdef KESTREL_VERSION_MAJOR

#ifndef KESTREL_VERSION_MINOR
#define KESTREL_VERSION_MINOR 0
#endif
#ifndef KESTREL_VERSION_PATCH
#define KESTREL_VERSION_PATCH 0
#endif
#ifndef KESTREL_VERSION_TWEAK
#define KESTREL_VERSION_TWEAK 0
#endif

__attribute__((section(".kestrel_version"), used)) extern const VersionRecord::Bytes g_kestrelModuleVersion =
    VersionRecord::Make(KESTREL_VERSION_MAJOR, KESTREL_VERSION_MINOR, KESTREL_VERSION_PATCH,
                        KESTREL_VERSION_TWEAK);

#endif
