/* Visibility of the host platform library's interface: exported while the
 * library itself is built, imported (Windows) or default (elsewhere) by its
 * users. */
#ifndef ORVU_PLATFORM_API_H
#define ORVU_PLATFORM_API_H

#if defined(_WIN32)
#  if defined(ORVU_BUILDING_PLATFORM)
#    define ORVU_PLATFORM_API __declspec(dllexport)
#  else
#    define ORVU_PLATFORM_API __declspec(dllimport)
#  endif
#else
#  define ORVU_PLATFORM_API __attribute__((visibility("default")))
#endif

#endif
