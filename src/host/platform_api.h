/* Visibility of the host platform library's interface. */
#ifndef ORVU_HOST_PLATFORM_API_H
#define ORVU_HOST_PLATFORM_API_H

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
