#pragma once
// How a plug-in module marks its exports: plain C names, undecorated, and
// nothing else leaves the module. The program binds them by name.
#if defined(_WIN32)
#define KESTREL_PLUGIN_EXPORT extern "C" __declspec(dllexport)
#else
#define KESTREL_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))
#endif
